/*
 * Parses JSON text into an object and reads typed values out of it by key. The readers look a key
 * up through Member, check the JSON type and convert, and they report a failure as a ContentError
 * carrying the dotted path built by Join. A fallback stands in only for an absent key; a value of
 * the wrong type throws even where a fallback is given.
 */
#include "game/world/world_content_reader.hpp"

#include <cmath>
#include <cstdlib>

#include "engine/storage/storage.hpp"

namespace velora::world_content {

// An empty path marks the top level, so Join("", "sky") is "sky", while Join("sky", "tint") is
// "sky.tint".
std::string Join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }

Json ParseObject(std::string_view text) {
  // The last argument switches off the parser's exceptions, so bad text comes back as a discarded
  // value and can be reported as a ContentError.
  Json json = Json::parse(text.begin(), text.end(), nullptr, false);
  if (json.is_discarded()) throw ContentError("is not valid JSON");
  if (!json.is_object()) throw ContentError("should hold a JSON object");
  return json;
}

Json ReadObjectFile(const std::string& path) {
  const auto text = Storage::ReadText(path);
  if (!text) throw ContentError(path + ": cannot be read");
  try {
    return ParseObject(*text);
  } catch (const ContentError& e) {
    // ParseObject does not know the file, so its message is thrown again with the path in front.
    throw ContentError(path + ": " + e.what());
  }
}

static const Json* Member(const Json& object, const char* key) {
  const auto it = object.find(key);
  // The pointer leads into object and lives no longer than it does. A key present with a JSON null
  // is not absent: it gives a pointer, and the readers' type checks then reject it.
  return it == object.end() ? nullptr : &*it;
}

static float FiniteNumber(const Json& value, const std::string& field) {
  if (!value.is_number()) throw ContentError("field '" + field + "' should be a number");
  const double d = value.get<double>();
  if (!std::isfinite(d)) throw ContentError("field '" + field + "' should be a finite number");
  return static_cast<float>(d);
}

float ReadFloat(const Json& object, const char* key, const std::string& path, float fallback) {
  const Json* value = Member(object, key);
  return value ? FiniteNumber(*value, Join(path, key)) : fallback;
}

float ReadFloat(const Json& object, const char* key, const std::string& path) {
  const Json* value = Member(object, key);
  if (!value) throw ContentError("field '" + Join(path, key) + "' is missing");
  return FiniteNumber(*value, Join(path, key));
}

int ReadInt(const Json& object, const char* key, const std::string& path, int fallback) {
  const Json* value = Member(object, key);
  if (!value) return fallback;
  // The check goes by how the number is written: 3 passes, while 3.0 is a floating-point value to
  // the parser and is refused.
  if (!value->is_number_integer()) throw ContentError("field '" + Join(path, key) + "' should be an integer");
  return value->get<int>();
}

bool ReadBool(const Json& object, const char* key, const std::string& path, bool fallback) {
  const Json* value = Member(object, key);
  if (!value) return fallback;
  if (!value->is_boolean()) throw ContentError("field '" + Join(path, key) + "' should be true or false");
  return value->get<bool>();
}

std::string ReadString(const Json& object, const char* key, const std::string& path) {
  const Json* value = Member(object, key);
  if (!value) throw ContentError("field '" + Join(path, key) + "' is missing");
  if (!value->is_string()) throw ContentError("field '" + Join(path, key) + "' should be a string");
  return value->get<std::string>();
}

Vec3 ReadVec3(const Json& object, const char* key, const std::string& path, const Vec3& fallback) {
  const Json* value = Member(object, key);
  if (!value) return fallback;
  const std::string field = Join(path, key);
  if (!value->is_array() || value->size() != 3) throw ContentError("field '" + field + "' should be [x, y, z]");
  Vec3 out;
  // An element's error carries its index, such as "offset[1]". The fallback replaces the whole
  // vector, never single components.
  for (int i = 0; i < 3; ++i) out[i] = FiniteNumber((*value)[static_cast<size_t>(i)], field + "[" + std::to_string(i) + "]");
  return out;
}

static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

static Vec4 ParseColor(const Json& value, const std::string& field) {
  const std::string problem = "field '" + field + "' should be a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\"";
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') throw ContentError(problem);
    Vec4 out{1.0f};
    // Each step reads the two digits after position i and fills component i / 2. For "#ff8000", i
    // = 2 reads '8' and '0', so green becomes 128 / 255, about 0.5. Seven characters give three
    // steps and leave alpha at 1; nine give a fourth step for alpha.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
      const int hi = HexDigit(text[i + 1]);
      const int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
      if (hi < 0 || lo < 0) throw ContentError(problem);
      out[static_cast<int>(i / 2)] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return out;
  }
  if (!value.is_array() || (value.size() != 3 && value.size() != 4)) throw ContentError(problem);
  Vec4 out{1.0f};
  for (size_t i = 0; i < value.size(); ++i) {
    const float c = FiniteNumber(value[i], field + "[" + std::to_string(i) + "]");
    // Only the array form needs this check, since two hex digits divided by 255 cannot leave 0..1.
    if (c < 0.0f || c > 1.0f) throw ContentError("field '" + field + "' components should be within 0..1");
    out[static_cast<int>(i)] = c;
  }
  return out;
}

Vec4 ReadColor(const Json& object, const char* key, const std::string& path, const Vec4& fallback) {
  const Json* value = Member(object, key);
  return value ? ParseColor(*value, Join(path, key)) : fallback;
}

Vec4 ReadColor(const Json& object, const char* key, const std::string& path) {
  const Json* value = Member(object, key);
  if (!value) throw ContentError("field '" + Join(path, key) + "' is missing");
  return ParseColor(*value, Join(path, key));
}

const Json& ReadObject(const Json& object, const char* key, const std::string& path) {
  const Json* value = Member(object, key);
  if (!value) throw ContentError("field '" + Join(path, key) + "' is missing");
  if (!value->is_object()) throw ContentError("field '" + Join(path, key) + "' should be an object");
  // This is a reference into the caller's JSON, not a copy, so the parent object must outlive it.
  // For reads inside it, pass Join(path, key) as the path to keep error messages complete.
  return *value;
}

}  // namespace velora::world_content
