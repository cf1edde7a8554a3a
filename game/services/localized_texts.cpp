/*
 * Keeps one language's texts in a hash table that every load replaces. LoadFile reads the file and
 * hands its text to LoadJson, which checks and stores the entries; Get then looks a key up and
 * lets TextPlaceholders fill in the values.
 */
#include "game/services/localized_texts.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/storage/storage.hpp"
#include "game/util/text_placeholders.hpp"

namespace velora {

bool LocalizedTexts::LoadFile(const std::string& path) {
  const auto text = Storage::ReadText(path);
  if (!text) {
    texts_.clear();
    Log::Error(path + ": cannot read the localized texts");
    return false;
  }
  return LoadJson(*text, path);
}

bool LocalizedTexts::LoadJson(std::string_view text, const std::string& sourceName) {
  // Cleared before parsing, so a rejected document cannot leave the previous language's texts
  // behind.
  texts_.clear();
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    Log::Error(sourceName + ": localized texts must be one JSON object of key to text");
    return false;
  }
  // A bad entry changes the result but does not stop the loop: {"a": "Hi", "b": 3} stores a, logs
  // b and returns false.
  bool clean = true;
  for (auto it = root.begin(); it != root.end(); ++it) {
    if (!it.value().is_string()) {
      Log::Error(sourceName + ": \"" + it.key() + "\" must be a text");
      clean = false;
      continue;
    }
    texts_[it.key()] = it.value().get<std::string>();
  }
  return clean;
}

std::string LocalizedTexts::Get(const std::string& key, const std::vector<std::string>& values) const {
  const auto found = texts_.find(key);
  if (found == texts_.end()) return key;
  if (values.size() <= MAX_VALUES) return TextPlaceholders::Fill(found->second, values);
  // Values past the limit are dropped: of seven, the first five are passed on.
  return TextPlaceholders::Fill(found->second, std::vector<std::string>(values.begin(), values.begin() + MAX_VALUES));
}

std::string LocalizedTexts::LanguagePath(const std::string& contentFolder, std::string_view language) {
  return contentFolder + "/locale/" + std::string(language) + ".json";
}

}  // namespace velora
