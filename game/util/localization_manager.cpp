/*
 * Turns a text with placeholders and bracketed plural groups into the final wording for given
 * variables. ParseString fills the placeholders first, then walks the groups from left to right
 * and lets ParsePluralization choose a form for each, copying the text between them unchanged.
 * NumberSuffix builds on the same path and strips the number afterwards. No state is kept between
 * calls, so the shared instance carries no data.
 */
#include "game/util/localization_manager.hpp"

#include <charconv>
#include <optional>

#include "engine/core/log.hpp"
#include "game/util/text_placeholders.hpp"

namespace velora {
namespace {

constexpr int NOT_A_NUMBER = -1;  // the markup treats -1 like a failed read

// Empty parts are kept and the result always has at least one entry: "a;;b" gives three parts and
// an empty text gives one empty part. A group with empty rules therefore fails on its missing "=".
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A decimal integer with optional blanks around it and an optional sign; anything else,
// including out-of-range numbers, reads as -1.
int ReadNumber(std::string_view text) {
  text = Trim(text);
  // std::from_chars accepts a minus sign but no plus, so the plus is dropped first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return NOT_A_NUMBER;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing text; "12a" would otherwise read as 12.
  if (error != std::errc() || end != text.data() + text.size()) return NOT_A_NUMBER;
  return value;
}

std::string GroupFailed() {
  Log::Error("Failed to parse suffix!");
  return {};
}

// A markup group as the pattern \[.*?\] finds it: from "[" to the nearest "]", on one line.
struct Group {
  size_t begin;
  size_t end;  // one past the "]"
};

std::optional<Group> NextGroup(std::string_view text, size_t from) {
  while (true) {
    const size_t open = text.find('[', from);
    if (open == std::string_view::npos) return std::nullopt;
    const size_t close = text.find_first_of("]\n", open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    if (text[close] == ']') return Group{open, close + 1};
    from = open + 1;  // a line break ends the search from this bracket; try the next one
  }
}

}  // namespace

LocalizationManager& LocalizationManager::Instance() {
  static LocalizationManager instance;
  return instance;
}

std::string LocalizationManager::ParseString(std::string_view key) { return std::string(key); }

std::string LocalizationManager::ParseString(std::string_view key, const std::vector<std::string>& vars) {
  const std::string text = TextPlaceholders::Fill(key, vars);
  const std::string_view view(text);
  // One pass over the groups: a chosen form is never searched again for markup.
  std::string out;
  size_t copied = 0;
  for (auto group = NextGroup(view, 0); group; group = NextGroup(view, group->end)) {
    out.append(view.substr(copied, group->begin - copied));
    out += ParsePluralization(view.substr(group->begin, group->end - group->begin), vars);
    copied = group->end;
  }
  // A group is at least two characters long, so zero here means that none was found.
  if (copied == 0) return text;
  out.append(view.substr(copied));
  return out;
}

std::string LocalizationManager::ParsePluralization(std::string_view suffix, const std::vector<std::string>& vars) {
  const size_t open = suffix.find('[');
  const size_t bodyBegin = open == std::string_view::npos ? 0 : open + 1;
  const size_t close = suffix.find(']', bodyBegin);
  const std::string_view body =
      suffix.substr(bodyBegin, close == std::string_view::npos ? std::string_view::npos : close - bodyBegin);

  const std::vector<std::string_view> parts = Split(body, ';');
  if (parts.size() != 3) {
    Log::Error("Failed to parse suffix! suffix lenght: " + std::to_string(parts.size()));
    return {};
  }

  const int index = ReadNumber(parts[0]);
  if (index == NOT_A_NUMBER || index < 0 || static_cast<size_t>(index) >= vars.size()) return GroupFailed();
  // Because -1 also marks a failed read, a variable holding "-1" fails the group too.
  const int value = ReadNumber(vars[static_cast<size_t>(index)]);
  if (value == NOT_A_NUMBER) return GroupFailed();

  // The first match wins, and later rules are not even checked for errors. With
  // "11-13=th,*1=st,*2=nd", 12 stops at the range and gives "th", while 22 misses the range and
  // "*1" and gives "nd".
  for (const std::string_view rule : Split(parts[1], ',')) {
    const std::vector<std::string_view> sides = Split(rule, '=');
    if (sides.size() != 2) return GroupFailed();
    std::string_view selector = Trim(sides[0]);
    const bool lastDigit = !selector.empty() && selector.front() == '*';
    if (lastDigit) selector.remove_prefix(1);
    // A dash always separates two bounds, so "-5" splits into an empty bound and 5, and the group
    // fails.
    const std::vector<std::string_view> bounds = Split(selector, '-');
    const int v = lastDigit ? value % 10 : value;
    bool matches = false;
    if (bounds.size() == 2) {
      int lo = ReadNumber(bounds[0]);
      int hi = ReadNumber(bounds[1]);
      if (lo == NOT_A_NUMBER || hi == NOT_A_NUMBER) return GroupFailed();
      // Both bounds shrink to their last digit like the value: "*21-23" compares as 1 to 3, so 42
      // matches through its 2.
      if (lastDigit) {
        lo %= 10;
        hi %= 10;
      }
      matches = lo <= v && v <= hi;
    } else if (bounds.size() == 1) {
      int n = ReadNumber(bounds[0]);
      if (n == NOT_A_NUMBER) return GroupFailed();
      if (lastDigit) n %= 10;
      matches = v == n;
    } else {
      return GroupFailed();
    }
    if (matches) return std::string(sides[1]);
  }
  return std::string(parts[2]);
}

std::string LocalizationManager::NumberSuffix(std::string_view localizedText, int number) {
  const std::string digits = std::to_string(number);
  std::string out = ParseString(localizedText, {digits});
  // The digits may go only after parsing, since the rules contain digits themselves: for 2,
  // removing them earlier would break "2=nd". Searching on from the cut is enough, as the text
  // gets shorter with each removal.
  for (size_t at = out.find(digits); at != std::string::npos; at = out.find(digits, at)) out.erase(at, digits.size());
  return out;
}

}  // namespace velora
