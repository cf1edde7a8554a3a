/*
 * Runs typed text through two passes over the same decoder: a loose one while the player types,
 * and a strict one once the edit ends. The loose pass must leave spaces alone, since trimming at
 * that stage would swallow the space in "Ann " before "Lee" could follow. Lengths count code
 * points rather than bytes, so an accented letter uses up one place of the limit.
 */
#include "game/ui/name_input_field.hpp"

#include <vector>

#include "engine/ui/ui_input_field.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/var.hpp"

namespace velora {
namespace {

// UTF-8 into code points; a broken sequence comes out as U+FFFD, which no name allows.
std::vector<char32_t> Decode(const std::string& text) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the length, and 0 marks a byte that cannot start a sequence.
    // For C3 A9 the length is 2 and the lead leaves 3, then (3 << 6) | 0x29 gives 0xE9.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    char32_t cp = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    bool good = length > 0 && i + static_cast<size_t>(length) <= text.size();
    for (int k = 1; good && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) good = false;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!good) {
      out.push_back(0xFFFD);
      // Only one byte is skipped, so a valid character right after a broken sequence still gets
      // through.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(length);
  }
  return out;
}

// Callers pass only what Allowed accepts, at most U+024F, which takes one or two bytes.
void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

bool NameInputField::Allowed(char32_t cp) {
  if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9')) return true;
  if (cp == ' ' || cp == '-' || cp == '_' || cp == '.' || cp == '\'') return true;
  // Latin letters with accents (Latin-1 and Extended-A/B), not the two signs among them.
  return cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7;
}

std::string NameInputField::Filter(const std::string& typed) {
  std::string out;
  int count = 0;
  for (const char32_t cp : Decode(typed)) {
    if (!Allowed(cp) || count >= MAX_LENGTH) continue;
    Append(out, cp);
    ++count;
  }
  return out;
}

std::string NameInputField::Clean(const std::string& typed) {
  std::string out;
  int count = 0;
  bool pendingSpace = false;
  for (const char32_t cp : Decode(typed)) {
    if (!Allowed(cp)) continue;
    if (cp == ' ') {
      // Held back until another character follows, which trims both ends; at count 0 a space is
      // dropped.
      pendingSpace = count > 0;
      continue;
    }
    if (pendingSpace) {
      // The space and the character after it need two places: at 15 the name ends here instead of
      // with a space.
      if (count + 2 > MAX_LENGTH) break;
      out.push_back(' ');
      ++count;
      pendingSpace = false;
    }
    if (count >= MAX_LENGTH) break;
    Append(out, cp);
    ++count;
  }
  return out;
}

void NameInputField::OnEnable() {
  // A field being edited keeps its text instead of falling back to the saved name.
  if (!inputField || inputField->focused()) return;
  inputField->characterLimit = MAX_LENGTH;
  inputField->text = Var::gameSaveData().playerName;
  inputField->onValueChanged = [this](const std::string& text) {
    const std::string filtered = Filter(text);
    if (filtered != text && inputField) inputField->text = filtered;
  };
  inputField->onEndEdit = [this](const std::string&) { SavePlayerName(); };
  inputField->RefreshDisplay();  // the UI refreshes only the field being edited
}

void NameInputField::SavePlayerName() {
  if (!inputField) return;
  GameSaveData& save = Var::gameSaveData();
  const std::string name = Clean(inputField->text);
  inputField->text = name.empty() ? save.playerName : name;
  inputField->RefreshDisplay();
  if (name.empty() || name == save.playerName) return;
  save.playerName = name;
  save.Save();
}

}  // namespace velora
