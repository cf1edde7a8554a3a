#pragma once
// Typed reads of the world's content files. Each read names the field it failed on by its
// path ("orientations.Gameplay.distance"), so a designer sees what to fix.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/math.hpp"
#include "engine/storage/content_node.hpp"

namespace velora::world_content {

using Json = nlohmann::json;

// The content reader's one error type, so a caller catches the world's and the track's alike.
using ContentError = velora::ContentError;

// The parsed text, or ContentError when it is not a JSON object.
Json ParseObject(std::string_view text);
// The whole file parsed, or ContentError when it is missing or not a JSON object.
Json ReadObjectFile(const std::string& path);

float ReadFloat(const Json& object, const char* key, const std::string& path, float fallback);
float ReadFloat(const Json& object, const char* key, const std::string& path);  // required
int ReadInt(const Json& object, const char* key, const std::string& path, int fallback);
bool ReadBool(const Json& object, const char* key, const std::string& path, bool fallback);
std::string ReadString(const Json& object, const char* key, const std::string& path);  // required
Vec3 ReadVec3(const Json& object, const char* key, const std::string& path, const Vec3& fallback);
// A colour: [r, g, b] or [r, g, b, a] with components 0..1, or "#rrggbb" / "#rrggbbaa".
Vec4 ReadColor(const Json& object, const char* key, const std::string& path, const Vec4& fallback);
Vec4 ReadColor(const Json& object, const char* key, const std::string& path);  // required
// The member as an object (required).
const Json& ReadObject(const Json& object, const char* key, const std::string& path);

std::string Join(const std::string& path, const std::string& key);

}  // namespace velora::world_content
