/*
 * Turns the text of a content file into named, shared controllers and finds them by name. LoadFile
 * reads the text and hands it to Parse, which builds a new library; Merge then copies entries
 * between libraries, and both refuse a name that is already present.
 */
#include "engine/anim/animator_controller_library.hpp"

#include "engine/anim/animator_controller_reader.hpp"
#include "engine/storage/storage.hpp"

namespace velora {

AnimatorControllerLibrary AnimatorControllerLibrary::Parse(std::string_view text, const std::string& file) {
  // The last argument turns exceptions off, so bad JSON gives a discarded value that can be
  // reported with the file's name.
  const nlohmann::json json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (json.is_discarded()) throw ContentError(file + ": is not valid JSON");
  if (!json.is_object() || !json.contains("Items") || !json["Items"].is_array())
    throw ContentError(file, "Items", "should be the list of controllers");
  AnimatorControllerLibrary library;
  const nlohmann::json& items = json["Items"];
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string path = "Items[" + std::to_string(i) + "]";
    const std::string name = AnimatorControllerReader::NameOf(items[i], file, path);
    // An exception here drops the local library, so the caller gets every controller of the file
    // or none.
    if (library.Find(name)) throw ContentError(file, path + ".name", "is used twice: " + name);
    library.entries_.push_back(
        {name, file, std::make_shared<const AnimatorController>(AnimatorControllerReader::Read(items[i], file, path))});
  }
  return library;
}

AnimatorControllerLibrary AnimatorControllerLibrary::LoadFile(const std::string& path, const std::string& file) {
  const std::optional<std::string> text = Storage::ReadText(path);
  if (!text) throw ContentError(file + ": the file cannot be read");
  return Parse(*text, file);
}

void AnimatorControllerLibrary::Merge(const AnimatorControllerLibrary& other) {
  for (const Entry& e : other.entries_) {
    for (const Entry& mine : entries_)
      if (mine.name == e.name)
        throw ContentError(e.file + ": controller \"" + e.name + "\" is also defined in " + mine.file);
    // The copy shares the controller through its pointer; nothing is read again.
    entries_.push_back(e);
  }
}

// The returned pointer shares ownership, so the controller can outlive this library.
std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::Find(std::string_view name) const {
  for (const Entry& e : entries_)
    if (e.name == name) return e.controller;
  return nullptr;
}

}  // namespace velora
