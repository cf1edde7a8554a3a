#pragma once
// The player's name on the options screen: shows the saved name, takes typed text through the
// platform's text input (the keyboard, a phone's on-screen one), and saves the name once the
// edit ends. A name is 1 to MAX_LENGTH characters of letters (Latin, with accents), digits,
// spaces and - _ . ' ; anything else is dropped as it is typed, runs of spaces become one,
// and a name that ends up empty leaves the saved one as it was.
#include <string>

#include "engine/scene/component.hpp"

namespace velora {

class UiInputField;

class NameInputField : public ComponentOf<NameInputField> {
 public:
  static constexpr int MAX_LENGTH = 16;

  UiInputField* inputField = nullptr;

  // The name as it may be saved: allowed characters only, spaces trimmed and single, at most
  // MAX_LENGTH characters. Empty when nothing of `typed` is allowed.
  static std::string Clean(const std::string& typed);
  // Drops what is not allowed but keeps the spaces where they are, for the text while typing.
  static std::string Filter(const std::string& typed);
  static bool Allowed(char32_t codePoint);

  // The edit ended: the cleaned name is saved (an empty one shows the saved name again).
  void SavePlayerName();

 protected:
  // Each time the field shows: the saved name, and the field's handlers.
  void OnEnable() override;
};

}  // namespace velora
