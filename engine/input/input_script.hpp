#pragma once
// Input written down ahead of time, for the headless backend, tests and bots: a list of
// per-frame events that is replayed into an InputState. The same script on the same frames
// gives the same input, so a headless run is reproducible.
//
// Text form, one event per line ("#" starts a comment):
//   <frame> move <x> <y>        pointer position in pixels, origin top-left
//   <frame> press | release     primary button
//   <frame> keydown <Key> | keyup <Key>   Key: Left Right Up Down W A S D Space Back
//   <frame> screen <w> <h>      screen size in pixels
// JSON form: an array (or {"Items": [...]}) of {"frame": 3, "type": "move", "x": 10, "y": 20},
// {"frame": 4, "type": "keydown", "key": "Space"}, ...
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_state.hpp"

namespace velora {

class InputScript {
 public:
  using Key = InputState::Key;
  struct Event {
    enum class Type : uint8_t { PointerMove, PointerDown, PointerUp, KeyDown, KeyUp, ScreenSize };
    uint64_t frame = 0;
    Type type = Type::PointerMove;
    float x = 0.0f;  // pointer position, or screen size
    float y = 0.0f;
    Key key = Key::Space;
  };

  // Building in code. Events of one frame are applied in the order they were added.
  InputScript& Move(uint64_t frame, float x, float y);
  InputScript& Press(uint64_t frame);
  InputScript& Release(uint64_t frame);
  InputScript& KeyDown(uint64_t frame, Key key);
  InputScript& KeyUp(uint64_t frame, Key key);
  InputScript& ScreenSize(uint64_t frame, int width, int height);
  // Pointer to (x, y) and down on `frame`, up on `frame` + 1.
  InputScript& Tap(uint64_t frame, float x, float y);
  // Key down on `firstFrame`, up on `releaseFrame`.
  InputScript& HoldKey(Key key, uint64_t firstFrame, uint64_t releaseFrame);
  InputScript& Add(const Event& event);

  // Feeds the events of `frame` into `state` (between its BeginFrame and EndEvents).
  void Apply(uint64_t frame, InputState& state) const;
  // A whole frame: BeginFrame, the events of `frame`, EndEvents(dt).
  void PlayFrame(uint64_t frame, InputState& state, float unscaledDeltaTime) const;

  const std::vector<Event>& events() const { return events_; }
  bool empty() const { return events_.empty(); }
  // Frame of the last event (0 when empty).
  uint64_t lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

  // Text or JSON (chosen by the first non-blank character). On failure returns nothing and
  // sets `error` to a message naming `sourceName`, the line or entry, and what is wrong.
  static std::optional<InputScript> Parse(std::string_view text, std::string_view sourceName, std::string* error);
  // The text form; Parse(ToText()) gives the same script.
  std::string ToText() const;

  static std::string_view TypeName(Event::Type type);
  static std::optional<Event::Type> TypeFromName(std::string_view name);

 private:
  std::vector<Event> events_;  // sorted by frame, insertion order within a frame
};

}  // namespace velora
