#pragma once
// A one-line text entry: a click focuses it, typed characters go into `text` (shown by
// `textComponent`, the placeholder while empty), Backspace removes the last character,
// Return (which also submits the text) or a click elsewhere ends the edit.
#include <functional>
#include <string>

#include "engine/ui/ui_selectable.hpp"

namespace velora {

class UiText;

class UiInputField : public ComponentOf<UiInputField, UiSelectable> {
 public:
  std::string text;
  int characterLimit = 0;  // 0: none
  UiText* textComponent = nullptr;
  UiText* placeholder = nullptr;
  std::function<void(const std::string&)> onValueChanged;
  std::function<void(const std::string&)> onEndEdit;
  std::function<void(const std::string&)> onSubmit;  // Return was pressed; before onEndEdit

  bool focused() const { return focused_; }
  void OnPointerClick() override { focused_ = true; }
  // Applies typed UTF-8 text; '\b' removes a character, '\n' or '\r' ends the edit.
  void Type(const std::string& typed);
  void EndEdit();
  // Shows the text (with a caret while focused) or the placeholder.
  void RefreshDisplay() const;

 private:
  bool focused_ = false;
};

}  // namespace velora
