#pragma once
// The one reader of authored content files: typed accessors that reject bad data with one
// error type naming the file and the field ("content/contents/coins_line.json: field
// 'props[2].at' should be ..."). Every loader of content/ reads through it or throws its error.
#include <nlohmann/json.hpp>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"

namespace velora {

class ContentError : public std::runtime_error {
 public:
  // A message that already says where (or a problem of the file as a whole).
  explicit ContentError(const std::string& what) : std::runtime_error(what) {}
  // "<file>: field '<field>' <problem>"; `field` is the path from the file's root ("a.b[2].c").
  ContentError(std::string file, std::string field, const std::string& problem)
      : std::runtime_error(file + ": field '" + field + "' " + problem), file_(std::move(file)), field_(std::move(field)) {}

  const std::string& file() const { return file_; }    // empty when the message alone says where
  const std::string& field() const { return field_; }  // empty for a problem of the whole file

 private:
  std::string file_;
  std::string field_;
};

// A JSON value with the file and the path that lead to it.
class ContentNode {
 public:
  ContentNode(std::string file, const nlohmann::json& value, std::string path = "")
      : file_(std::move(file)), value_(&value), path_(std::move(path)) {}

  // Reads and parses a content file (path relative to the content folder in use, or to
  // `folder`); errors name it "content/<relativePath>".
  static nlohmann::json LoadFile(const std::string& relativePath);
  static nlohmann::json LoadFile(const std::string& folder, const std::string& relativePath);
  static std::string ContentPath(const std::string& relativePath);
  // Parses `text`, read from `file`, as one JSON object; ContentError naming the file otherwise.
  static nlohmann::json ParseObject(std::string_view text, const std::string& file);

  bool Has(const char* key) const { return value_->is_object() && value_->contains(key); }
  ContentNode Child(const char* key) const;        // required
  ContentNode Object(const char* key) const;       // required, and an object
  ContentNode At(size_t index) const;
  size_t Size() const { return value_->is_array() ? value_->size() : 0; }
  std::vector<ContentNode> Items(const char* key) const;  // an optional array: empty when missing

  std::string String(const char* key) const;
  std::string String(const char* key, const std::string& fallback) const;
  float Float(const char* key, std::optional<float> fallback = std::nullopt) const;  // finite
  int Int(const char* key, std::optional<int> fallback = std::nullopt) const;
  bool Bool(const char* key, std::optional<bool> fallback = std::nullopt) const;
  Vec2 Vector2(const char* key, std::optional<Vec2> fallback = std::nullopt) const;
  Vec3 Vector3(const char* key, std::optional<Vec3> fallback = std::nullopt) const;
  // This value itself: a finite number; [x, y, z].
  float AsFloat() const;
  Vec3 Vector3() const;
  // [r, g, b] or [r, g, b, a] with components 0..1, or "#rrggbb" / "#rrggbbaa".
  Vec4 Color(const char* key, std::optional<Vec4> fallback = std::nullopt) const;
  std::vector<std::string> Strings(const char* key) const;
  // A file the content refers to, by a path relative to the content folder ending in
  // `extension` (".png"): its full path. Fails for a path that is absolute, climbs out of the
  // folder ("..") or names no file.
  std::string File(const char* key, const char* extension) const;
  // The same inside `folder` instead of the content folder in use.
  std::string File(const char* key, const char* extension, const std::string& folder) const;

  // Fails on the first member whose key is not among `known` ("is not a render setting"), so
  // a misspelt key cannot pass unnoticed.
  void RefuseUnknownKeys(std::initializer_list<std::string_view> known, const std::string& problem) const;
  // The members in the file's order (an object's keys and values).
  std::vector<std::pair<std::string, ContentNode>> Members() const;

  [[noreturn]] void Fail(const char* key, const std::string& problem) const;
  const std::string& file() const { return file_; }
  const std::string& path() const { return path_; }
  const nlohmann::json& value() const { return *value_; }

 private:
  std::string Field(const char* key) const;
  const nlohmann::json* Find(const char* key) const;
  std::string file_;
  const nlohmann::json* value_;
  std::string path_;
};

}  // namespace velora
