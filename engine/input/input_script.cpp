/*
 * Turns a text or JSON script into a list of events sorted by frame, and feeds those events into
 * an InputState one frame at a time. Both parsers, like the builder methods, go through Add, which
 * keeps the order that Apply's binary search relies on. Parsing stops at the first bad line or
 * entry and drops what was read before it. Replay keeps no position of its own, so frames can be
 * asked for in any order. ToText writes the text form back out.
 */
#include "engine/input/input_script.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include <nlohmann/json.hpp>

namespace velora {
namespace {
using Type = InputScript::Event::Type;
// Indexed by the numeric value of Event::Type, so the order here must follow the enum; TypeName
// and TypeFromName both cast between the two.
constexpr std::string_view TYPE_NAMES[] = {"move", "press", "release", "keydown", "keyup", "screen"};

bool HasPosition(Type type) { return type == Type::PointerMove || type == Type::ScreenSize; }
bool HasKey(Type type) { return type == Type::KeyDown || type == Type::KeyUp; }

// The whole token must be a number: strtod stops at the first character it can't use, so "12px"
// leaves end short of the token's end and is refused. The errno check drops values out of range
// for a double, and isfinite drops "inf" and "nan", which strtod accepts.
std::optional<double> ParseNumber(const std::string& token) {
  if (token.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(token.c_str(), &end);
  if (errno != 0 || end != token.c_str() + token.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Digits are checked first because strtoull would take a sign and turn "-1" into a huge frame
// number. A value too big for 64 bits sets errno and is refused.
std::optional<uint64_t> ParseFrame(const std::string& token) {
  if (token.empty() || token.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  errno = 0;
  const unsigned long long value = std::strtoull(token.c_str(), nullptr, 10);
  if (errno != 0) return std::nullopt;
  return static_cast<uint64_t>(value);
}

// Splits on spaces, tabs and '\r', so lines ending in "\r\n" read the same as plain ones. Trailing
// blanks leave j equal to i and add no token.
std::vector<std::string> Tokens(std::string_view line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    if (j > i) out.emplace_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// Nine significant digits are enough for a float to read back as the same value, which the round
// trip through ToText and Parse needs.
std::string FormatNumber(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
  return buffer;
}

std::optional<InputScript> ParseText(std::string_view text, const std::string& where, std::string* error) {
  InputScript script;
  size_t lineNumber = 0;
  size_t start = 0;
  // With <= the text after the last newline is looked at too, and setting start to end + 1 there
  // ends the loop. An empty text gives an empty script, not an error.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const auto tokens = Tokens(line);
    if (tokens.empty()) continue;
    const std::string at = where + " line " + std::to_string(lineNumber) + ": ";
    auto fail = [&](const std::string& what) {
      if (error) *error = at + what;
      return std::optional<InputScript>{};
    };
    if (tokens.size() < 2) return fail("expected \"<frame> <event> ...\"");
    InputScript::Event event;
    const auto frame = ParseFrame(tokens[0]);
    if (!frame) return fail("frame \"" + tokens[0] + "\" is not a whole number");
    event.frame = *frame;
    const auto type = InputScript::TypeFromName(tokens[1]);
    if (!type) return fail("unknown event \"" + tokens[1] + "\" (move, press, release, keydown, keyup, screen)");
    event.type = *type;
    // Token count with frame and event name included: "3 move 10 20" has 4, "3 keydown Space" 3,
    // "3 press" 2. Extra tokens are refused as well as absent ones.
    const size_t expected = HasPosition(*type) ? 4 : HasKey(*type) ? 3 : 2;
    if (tokens.size() != expected)
      return fail("\"" + tokens[1] + "\" takes " + std::to_string(expected - 2) + " value(s), got " +
                  std::to_string(tokens.size() - 2));
    if (HasPosition(*type)) {
      const auto x = ParseNumber(tokens[2]);
      const auto y = ParseNumber(tokens[3]);
      if (!x || !y) return fail("\"" + tokens[1] + "\" needs two numbers");
      event.x = static_cast<float>(*x);
      event.y = static_cast<float>(*y);
    }
    if (HasKey(*type)) {
      const auto key = InputState::KeyFromName(tokens[2]);
      if (!key) return fail("unknown key \"" + tokens[2] + "\"");
      event.key = *key;
    }
    script.Add(event);
  }
  return script;
}

std::optional<InputScript> ParseJson(std::string_view text, const std::string& where, std::string* error) {
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  auto fail = [&](const std::string& what) {
    if (error) *error = where + ": " + what;
    return std::optional<InputScript>{};
  };
  if (root.is_discarded()) return fail("not valid JSON");
  const nlohmann::json* list = &root;
  if (root.is_object()) {
    if (!root.contains("Items")) return fail("expected an array or an object with \"Items\"");
    list = &root["Items"];
  }
  if (!list->is_array()) return fail("expected an array of events");
  InputScript script;
  for (size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& entry = (*list)[i];
    const std::string at = "event " + std::to_string(i) + ": ";
    if (!entry.is_object()) return fail(at + "not an object");
    InputScript::Event event;
    // nlohmann::json stores a parsed -1 as a signed integer and 3.0 as a float, so both fail this
    // test.
    if (!entry.contains("frame") || !entry["frame"].is_number_unsigned())
      return fail(at + "field \"frame\" must be a whole number >= 0");
    event.frame = entry["frame"].get<uint64_t>();
    if (!entry.contains("type") || !entry["type"].is_string()) return fail(at + "field \"type\" must be a string");
    const std::string typeName = entry["type"].get<std::string>();
    const auto type = InputScript::TypeFromName(typeName);
    if (!type) return fail(at + "field \"type\": unknown event \"" + typeName + "\"");
    event.type = *type;
    if (HasPosition(*type)) {
      for (const char* field : {"x", "y"})
        if (!entry.contains(field) || !entry[field].is_number())
          return fail(at + "field \"" + field + "\" must be a number");
      event.x = entry["x"].get<float>();
      event.y = entry["y"].get<float>();
    }
    if (HasKey(*type)) {
      if (!entry.contains("key") || !entry["key"].is_string()) return fail(at + "field \"key\" must be a string");
      const std::string keyName = entry["key"].get<std::string>();
      const auto key = InputState::KeyFromName(keyName);
      if (!key) return fail(at + "field \"key\": unknown key \"" + keyName + "\"");
      event.key = *key;
    }
    script.Add(event);
  }
  return script;
}
}  // namespace

// upper_bound finds the spot after the last event of the same frame, so ties keep the order they
// were added in. With frames 1, 3, 3, 5, a new event for frame 3 goes in at index 3, before the 5.
InputScript& InputScript::Add(const Event& event) {
  const auto at = std::upper_bound(events_.begin(), events_.end(), event.frame,
                                   [](uint64_t frame, const Event& e) { return frame < e.frame; });
  events_.insert(at, event);
  return *this;
}

InputScript& InputScript::Move(uint64_t frame, float x, float y) {
  // Key::Space only fills the field here; Apply and ToText read the key for key events alone.
  return Add({frame, Event::Type::PointerMove, x, y, Key::Space});
}
InputScript& InputScript::Press(uint64_t frame) { return Add({frame, Event::Type::PointerDown, 0, 0, Key::Space}); }
InputScript& InputScript::Release(uint64_t frame) { return Add({frame, Event::Type::PointerUp, 0, 0, Key::Space}); }
InputScript& InputScript::KeyDown(uint64_t frame, Key key) { return Add({frame, Event::Type::KeyDown, 0, 0, key}); }
InputScript& InputScript::KeyUp(uint64_t frame, Key key) { return Add({frame, Event::Type::KeyUp, 0, 0, key}); }
InputScript& InputScript::ScreenSize(uint64_t frame, int width, int height) {
  return Add({frame, Event::Type::ScreenSize, static_cast<float>(width), static_cast<float>(height), Key::Space});
}
// The release waits for the next frame so that the pointer reads as held on the first; a press and
// release in one frame would set both edges but leave it not held.
InputScript& InputScript::Tap(uint64_t frame, float x, float y) { return Move(frame, x, y).Press(frame).Release(frame + 1); }
// HoldKey(key, 3, 6) has the key held on frames 3, 4 and 5 and released on 6.
InputScript& InputScript::HoldKey(Key key, uint64_t firstFrame, uint64_t releaseFrame) {
  return KeyDown(firstFrame, key).KeyUp(releaseFrame, key);
}

// Finds the first event not before the frame, then applies events until the frame changes; a frame
// with none leaves the state alone.
void InputScript::Apply(uint64_t frame, InputState& state) const {
  auto it = std::lower_bound(events_.begin(), events_.end(), frame,
                             [](const Event& e, uint64_t f) { return e.frame < f; });
  for (; it != events_.end() && it->frame == frame; ++it) {
    switch (it->type) {
      case Event::Type::PointerMove: state.PointerMove(it->x, it->y); break;
      case Event::Type::PointerDown: state.PointerDown(); break;
      case Event::Type::PointerUp: state.PointerUp(); break;
      case Event::Type::KeyDown: state.KeyDown(it->key); break;
      case Event::Type::KeyUp: state.KeyUp(it->key); break;
      case Event::Type::ScreenSize:
        state.SetScreenSize(static_cast<int>(std::lround(it->x)), static_cast<int>(std::lround(it->y)));
        break;
    }
  }
}

void InputScript::PlayFrame(uint64_t frame, InputState& state, float unscaledDeltaTime) const {
  state.BeginFrame();
  Apply(frame, state);
  state.EndEvents(unscaledDeltaTime);
}

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view sourceName, std::string* error) {
  const std::string where = sourceName.empty() ? std::string("input script") : std::string(sourceName);
  const size_t first = text.find_first_not_of(" \t\r\n");
  // A text line that holds an event starts with a digit, and a comment with '#', so a leading
  // bracket can only mean JSON.
  if (first != std::string_view::npos && (text[first] == '[' || text[first] == '{')) return ParseJson(text, where, error);
  return ParseText(text, where, error);
}

std::string InputScript::ToText() const {
  std::string out;
  for (const Event& e : events_) {
    out += std::to_string(e.frame);
    out += ' ';
    out += TypeName(e.type);
    if (HasPosition(e.type)) out += " " + FormatNumber(e.x) + " " + FormatNumber(e.y);
    if (HasKey(e.type)) {
      out += ' ';
      out += InputState::KeyName(e.key);
    }
    out += '\n';
  }
  return out;
}

std::string_view InputScript::TypeName(Event::Type type) { return TYPE_NAMES[static_cast<size_t>(type)]; }

std::optional<InputScript::Event::Type> InputScript::TypeFromName(std::string_view name) {
  for (size_t i = 0; i < std::size(TYPE_NAMES); ++i)
    if (TYPE_NAMES[i] == name) return static_cast<Event::Type>(i);
  return std::nullopt;
}

}  // namespace velora
