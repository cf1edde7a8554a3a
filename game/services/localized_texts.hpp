#pragma once
// The display texts of one language, by key (content/locale/<language>.json: one JSON object
// of key to text). Texts may hold "{0}".."{4}" for the values a caller passes and the plural
// and ordinal markup that LocalizationManager resolves.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velora {

class LocalizedTexts {
 public:
  static constexpr size_t MAX_VALUES = 5;

  // Replaces the table with the file's texts. A file that is missing or not a JSON object
  // leaves the table empty; an entry whose value is not a string is skipped. Both are logged
  // with the file and the key. Returns false when anything was rejected.
  bool LoadFile(const std::string& path);
  bool LoadJson(std::string_view text, const std::string& sourceName);

  // The text for `key` with its placeholders filled from the first MAX_VALUES `values`; the
  // key itself when there is no text for it.
  std::string Get(const std::string& key, const std::vector<std::string>& values = {}) const;
  bool Has(const std::string& key) const { return texts_.count(key) != 0; }
  size_t Count() const { return texts_.size(); }

  // content/locale/<language>.json under `contentFolder`.
  static std::string LanguagePath(const std::string& contentFolder, std::string_view language);

 private:
  std::unordered_map<std::string, std::string> texts_;
};

}  // namespace velora
