/*
 * Turns parsed JSON into checked values and throws ContentError at the first mismatch. Keyed
 * accessors look their key up through Find, which tells an absent key from a present one, then
 * test the type and report through Fail. Child, At, Items and Members extend the path as they
 * descend, so a failure deep in the document can still name its place. Nodes only point into the
 * document that LoadFile or ParseObject returned, so it must outlive them and stay unchanged.
 */
#include "engine/storage/content_node.hpp"

#include <algorithm>
#include <cmath>

#include "engine/storage/content_folder.hpp"
#include "engine/storage/storage.hpp"

namespace velora {

std::string ContentNode::ContentPath(const std::string& relativePath) {
  return ContentFolder::Get() + "/" + relativePath;
}

nlohmann::json ContentNode::LoadFile(const std::string& relativePath) { return LoadFile(ContentFolder::Get(), relativePath); }

nlohmann::json ContentNode::LoadFile(const std::string& folder, const std::string& relativePath) {
  const std::optional<std::string> text = Storage::ReadText(folder + "/" + relativePath);
  if (!text) throw ContentError("content/" + relativePath + ": the file cannot be read");
  // With exceptions turned off the parser returns a discarded value for bad text, which the next
  // line turns into a ContentError naming the file.
  nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded()) throw ContentError("content/" + relativePath + ": is not valid JSON");
  return json;
}

// Stricter than LoadFile, which accepts any JSON value as the root and leaves the object check to
// the first keyed lookup.
nlohmann::json ContentNode::ParseObject(std::string_view text, const std::string& file) {
  nlohmann::json json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (json.is_discarded()) throw ContentError(file + ": is not valid JSON");
  if (!json.is_object()) throw ContentError(file + ": should hold one JSON object");
  return json;
}

// Within the node "props[2]", the key "at" gives "props[2].at". A null key names the node itself,
// and at the root a key stands without a leading dot.
std::string ContentNode::Field(const char* key) const {
  if (!key) return path_;
  return path_.empty() ? std::string(key) : path_ + "." + key;
}

// Does not return, so accessors can dereference a looked-up pointer right after testing it.
void ContentNode::Fail(const char* key, const std::string& problem) const {
  throw ContentError(file_, Field(key), problem);
}

// Null means the key is absent. A key holding JSON null is present, so typed accessors reject it
// instead of using their fallback.
const nlohmann::json* ContentNode::Find(const char* key) const {
  if (!value_->is_object()) Fail(nullptr, "should be an object");
  const auto it = value_->find(key);
  return it == value_->end() ? nullptr : &*it;
}

ContentNode ContentNode::Child(const char* key) const {
  const nlohmann::json* child = Find(key);
  if (!child) Fail(key, "is missing");
  return ContentNode(file_, *child, Field(key));
}

ContentNode ContentNode::Object(const char* key) const {
  ContentNode child = Child(key);
  if (!child.value().is_object()) Fail(key, "should be an object");
  return child;
}

void ContentNode::RefuseUnknownKeys(std::initializer_list<std::string_view> known, const std::string& problem) const {
  if (!value_->is_object()) Fail(nullptr, "should be an object");
  for (auto it = value_->begin(); it != value_->end(); ++it)
    if (std::find(known.begin(), known.end(), std::string_view(it.key())) == known.end()) Fail(it.key().c_str(), problem);
}

std::vector<std::pair<std::string, ContentNode>> ContentNode::Members() const {
  if (!value_->is_object()) Fail(nullptr, "should be an object");
  std::vector<std::pair<std::string, ContentNode>> members;
  for (auto it = value_->begin(); it != value_->end(); ++it)
    members.emplace_back(it.key(), ContentNode(file_, it.value(), Field(it.key().c_str())));
  return members;
}

ContentNode ContentNode::At(size_t index) const {
  // The array test comes first because size() also counts an object's members, and the index is
  // tested because the library does not check it on a const array.
  if (!value_->is_array() || index >= value_->size()) Fail(nullptr, "has no element " + std::to_string(index));
  return ContentNode(file_, (*value_)[index], path_ + "[" + std::to_string(index) + "]");
}

std::vector<ContentNode> ContentNode::Items(const char* key) const {
  std::vector<ContentNode> items;
  const nlohmann::json* array = Find(key);
  // Only an absent key counts as an empty list; a value of another type fails.
  if (!array) return items;
  if (!array->is_array()) Fail(key, "should be an array");
  for (size_t i = 0; i < array->size(); ++i)
    items.emplace_back(file_, (*array)[i], Field(key) + "[" + std::to_string(i) + "]");
  return items;
}

std::string ContentNode::File(const char* key, const char* extension) const {
  return File(key, extension, ContentFolder::Get());
}

std::string ContentNode::File(const char* key, const char* extension, const std::string& folder) const {
  const std::string relative = String(key);
  const std::string_view suffix(extension);
  // The path must be longer than the extension, so ".png" alone is refused. It also means front()
  // below is not reached with an empty string.
  const bool endsWell = relative.size() > suffix.size() && relative.ends_with(suffix);
  bool climbs = false;
  // Walks the segments between slashes. "a/../b.png" yields "a", ".." and "b.png", and the second
  // sets climbs; a name such as "a..b.png" passes because only a whole segment counts. min turns
  // "no further slash" into the end of the text, and end + 1 then ends the loop.
  for (size_t start = 0; start <= relative.size();) {
    const size_t end = std::min(relative.find('/', start), relative.size());
    if (relative.compare(start, end - start, "..") == 0) climbs = true;
    start = end + 1;
  }
  // Backslashes are refused outright, since the walk above splits at forward slashes only.
  if (!endsWell || relative.front() == '/' || relative.find('\\') != std::string::npos || climbs)
    Fail(key, "should be a path inside the content folder ending in " + std::string(suffix) + " (\"world/sky/clouds" +
                  std::string(suffix) + "\")");
  const std::string path = folder + "/" + relative;
  if (!Storage::Exists(path)) Fail(key, "names no file: content/" + relative);
  return path;
}

std::string ContentNode::String(const char* key) const {
  const nlohmann::json* v = Find(key);
  if (!v) Fail(key, "is missing");
  if (!v->is_string()) Fail(key, "should be a string");
  return v->get<std::string>();
}

std::string ContentNode::String(const char* key, const std::string& fallback) const {
  // The fallback covers absence only; a present value that is not a string still fails.
  return Find(key) ? String(key) : fallback;
}

float ContentNode::Float(const char* key, std::optional<float> fallback) const {
  const nlohmann::json* v = Find(key);
  if (!v) {
    if (fallback) return *fallback;
    Fail(key, "is missing");
  }
  // The child carries the full path, so AsFloat can name this field without being given the key.
  return Child(key).AsFloat();
}

int ContentNode::Int(const char* key, std::optional<int> fallback) const {
  const nlohmann::json* v = Find(key);
  if (!v) {
    if (fallback) return *fallback;
    Fail(key, "is missing");
  }
  // The library stores 2.0 as a floating-point number, so it is refused here although its value is
  // whole.
  if (!v->is_number_integer()) Fail(key, "should be an integer");
  return v->get<int>();
}

bool ContentNode::Bool(const char* key, std::optional<bool> fallback) const {
  const nlohmann::json* v = Find(key);
  if (!v) {
    if (fallback) return *fallback;
    Fail(key, "is missing");
  }
  if (!v->is_boolean()) Fail(key, "should be true or false");
  return v->get<bool>();
}

Vec2 ContentNode::Vector2(const char* key, std::optional<Vec2> fallback) const {
  const nlohmann::json* v = Find(key);
  if (!v) {
    if (fallback) return *fallback;
    Fail(key, "is missing");
  }
  if (!v->is_array() || v->size() != 2) Fail(key, "should be an array of two numbers");
  for (const auto& e : *v)
    if (!e.is_number()) Fail(key, "should be an array of two numbers");
  return Vec2((*v)[0].get<float>(), (*v)[1].get<float>());
}

Vec3 ContentNode::Vector3(const char* key, std::optional<Vec3> fallback) const {
  if (!Find(key)) {
    if (fallback) return *fallback;
    Fail(key, "is missing");
  }
  return Child(key).Vector3();
}

float ContentNode::AsFloat() const {
  if (!value_->is_number()) Fail(nullptr, "should be a number");
  const float f = value_->get<float>();
  // Tested after narrowing to float: 1e39 is finite as a double but too large for a float.
  if (!std::isfinite(f)) Fail(nullptr, "should be a finite number");
  return f;
}

Vec3 ContentNode::Vector3() const {
  if (!value_->is_array() || value_->size() != 3) Fail(nullptr, "should be an array of three numbers");
  // Going through At gives each component its own path, so a bad second one is reported as "[1]"
  // after the field's name.
  return Vec3(At(0).AsFloat(), At(1).AsFloat(), At(2).AsFloat());
}

namespace {
// Returns -1 for a character that is not a hex digit, which Color tests before combining the pair.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

Vec4 ContentNode::Color(const char* key, std::optional<Vec4> fallback) const {
  const nlohmann::json* v = Find(key);
  if (!v) {
    if (fallback) return *fallback;
    Fail(key, "is missing");
  }
  // Starting from ones leaves alpha opaque when only three components are given.
  Vec4 out(1.0f);
  if (v->is_string()) {
    const std::string text = v->get<std::string>();
    const bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#';
    // The accepted lengths, 7 and 9, leave whole pairs after the '#', so i + 1 stays in range. i
    // runs 1, 3, 5, 7 and i / 2 gives components 0 to 3: "#ff8000" becomes 1, 128/255 (about 0.5)
    // and 0.
    for (size_t i = 1; shaped && i < text.size(); i += 2) {
      const int hi = HexDigit(text[i]);
      const int lo = HexDigit(text[i + 1]);
      if (hi < 0 || lo < 0) Fail(key, "should be \"#rrggbb\" or \"#rrggbbaa\", not \"" + text + "\"");
      out[static_cast<int>(i / 2)] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    if (!shaped) Fail(key, "should be \"#rrggbb\" or \"#rrggbbaa\", not \"" + text + "\"");
    return out;
  }
  if (!v->is_array() || (v->size() != 3 && v->size() != 4))
    Fail(key, "should be a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\"");
  for (size_t i = 0; i < v->size(); ++i) {
    const nlohmann::json& e = (*v)[i];
    const std::string element = std::string(key) + "[" + std::to_string(i) + "]";
    if (!e.is_number()) Fail(element.c_str(), "should be a number");
    const float c = e.get<float>();
    // Negating the range test makes NaN fail too, as comparisons with it are false.
    if (!(c >= 0.0f && c <= 1.0f)) Fail(element.c_str(), "should be between 0 and 1");
    out[static_cast<int>(i)] = c;
  }
  return out;
}

// An absent key gives an empty list, but a single element that is not a string fails the whole
// read, and the error names the array.
std::vector<std::string> ContentNode::Strings(const char* key) const {
  std::vector<std::string> out;
  const nlohmann::json* v = Find(key);
  if (!v) return out;
  if (!v->is_array()) Fail(key, "should be an array of strings");
  for (const auto& e : *v) {
    if (!e.is_string()) Fail(key, "should be an array of strings");
    out.push_back(e.get<std::string>());
  }
  return out;
}

}  // namespace velora
