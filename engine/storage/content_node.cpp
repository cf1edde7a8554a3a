#include "engine/storage/content_node.hpp"

#include <algorithm>

#include "engine/storage/content_folder.hpp"
#include "engine/storage/storage.hpp"

namespace velora {

std::string ContentNode::ContentPath(const std::string& relativePath) {
  return ContentFolder::Get() + "/" + relativePath;
}

nlohmann::json ContentNode::LoadFile(const std::string& relativePath) {
  const std::optional<std::string> text = Storage::ReadText(ContentPath(relativePath));
  if (!text) throw ContentError("content/" + relativePath + ": the file cannot be read");
  nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded()) throw ContentError("content/" + relativePath + ": is not valid JSON");
  return json;
}

std::string ContentNode::Field(const char* key) const {
  if (!key) return path_;
  return path_.empty() ? std::string(key) : path_ + "." + key;
}

void ContentNode::Fail(const char* key, const std::string& problem) const {
  throw ContentError(file_, Field(key), problem);
}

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

ContentNode ContentNode::At(size_t index) const {
  if (!value_->is_array() || index >= value_->size()) Fail(nullptr, "has no element " + std::to_string(index));
  return ContentNode(file_, (*value_)[index], path_ + "[" + std::to_string(index) + "]");
}

std::vector<ContentNode> ContentNode::Items(const char* key) const {
  std::vector<ContentNode> items;
  const nlohmann::json* array = Find(key);
  if (!array) return items;
  if (!array->is_array()) Fail(key, "should be an array");
  for (size_t i = 0; i < array->size(); ++i)
    items.emplace_back(file_, (*array)[i], Field(key) + "[" + std::to_string(i) + "]");
  return items;
}

std::string ContentNode::File(const char* key, const char* extension) const {
  const std::string relative = String(key);
  const std::string_view suffix(extension);
  const bool endsWell = relative.size() > suffix.size() && relative.ends_with(suffix);
  bool climbs = false;
  for (size_t start = 0; start <= relative.size();) {
    const size_t end = std::min(relative.find('/', start), relative.size());
    if (relative.compare(start, end - start, "..") == 0) climbs = true;
    start = end + 1;
  }
  if (!endsWell || relative.front() == '/' || relative.find('\\') != std::string::npos || climbs)
    Fail(key, "should be a path inside the content folder ending in " + std::string(suffix) + " (\"world/sky/clouds" +
                  std::string(suffix) + "\")");
  const std::string path = ContentPath(relative);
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
  return Find(key) ? String(key) : fallback;
}

float ContentNode::Float(const char* key, std::optional<float> fallback) const {
  const nlohmann::json* v = Find(key);
  if (!v) {
    if (fallback) return *fallback;
    Fail(key, "is missing");
  }
  if (!v->is_number()) Fail(key, "should be a number");
  return v->get<float>();
}

int ContentNode::Int(const char* key, std::optional<int> fallback) const {
  const nlohmann::json* v = Find(key);
  if (!v) {
    if (fallback) return *fallback;
    Fail(key, "is missing");
  }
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

Vec3 ContentNode::Vector3(const char* key, std::optional<Vec3> fallback) const {
  const nlohmann::json* v = Find(key);
  if (!v) {
    if (fallback) return *fallback;
    Fail(key, "is missing");
  }
  if (!v->is_array() || v->size() != 3) Fail(key, "should be an array of three numbers");
  for (const auto& e : *v)
    if (!e.is_number()) Fail(key, "should be an array of three numbers");
  return Vec3((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>());
}

Vec4 ContentNode::Color(const char* key, std::optional<Vec4> fallback) const {
  const nlohmann::json* v = Find(key);
  if (!v) {
    if (fallback) return *fallback;
    Fail(key, "is missing");
  }
  if (!v->is_array() || (v->size() != 3 && v->size() != 4)) Fail(key, "should be a colour [r, g, b] or [r, g, b, a]");
  for (const auto& e : *v)
    if (!e.is_number() || e.get<float>() < 0.0f || e.get<float>() > 1.0f)
      Fail(key, "should hold colour components from 0 to 1");
  return Vec4((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), v->size() == 4 ? (*v)[3].get<float>() : 1.0f);
}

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
