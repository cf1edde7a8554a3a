/*
 * Edits a UTF-8 string by whole characters while the field has focus, and reports changes through
 * callbacks. Type handles a batch of input in order, and RefreshDisplay copies the result to the
 * text objects when called.
 */
#include "engine/ui/ui_input_field.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/ui/ui_text.hpp"

namespace velora {
namespace {
// Characters, not bytes: a UTF-8 continuation byte does not start one.
size_t CharacterCount(const std::string& s) {
  size_t n = 0;
  for (const char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}
// Removes trailing bytes up to and including the one that starts the character; an empty string
// stays as it is.
void PopCharacter(std::string& s) {
  while (!s.empty()) {
    const auto c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}
}  // namespace

void UiInputField::Type(const std::string& typed) {
  if (!focused_ || !interactable) return;
  const std::string before = text;
  size_t i = 0;
  while (i < typed.size()) {
    const char c = typed[i];
    if (c == '\b') {
      PopCharacter(text);
      ++i;
    } else if (c == '\n' || c == '\r') {
      // The change is reported before the submit, and the submit before the end of the edit. Input
      // after the Return is dropped.
      if (text != before && onValueChanged) onValueChanged(text);
      if (onSubmit) onSubmit(text);
      EndEdit();
      return;
    } else {
      size_t len = 1;
      while (i + len < typed.size() && (static_cast<unsigned char>(typed[i + len]) & 0xC0) == 0x80) ++len;
      // A character over the limit is skipped whole, but the loop goes on, so a later Backspace
      // still works.
      if (characterLimit <= 0 || CharacterCount(text) < static_cast<size_t>(characterLimit)) text.append(typed, i, len);
      i += len;
    }
  }
  // Compared once for the whole batch: typing a letter and deleting it again reports nothing.
  if (text != before && onValueChanged) onValueChanged(text);
}

void UiInputField::EndEdit() {
  if (!focused_) return;
  // Cleared before the callback, so calling EndEdit from inside it does nothing.
  focused_ = false;
  if (onEndEdit) onEndEdit(text);
}

void UiInputField::RefreshDisplay() const {
  if (textComponent) textComponent->text = focused_ ? text + "|" : text;
  if (placeholder) placeholder->gameObject().SetActive(text.empty() && !focused_);
}

}  // namespace velora
