/*
 * Turns the backend's pointer and key events into held states, one-frame edges and smoothed axis
 * values. Each frame BeginFrame drops the old edges and typed text, the event methods then set
 * held states and new edges, and EndEvents moves the axes last because it reads which keys ended
 * up held.
 */
#include "engine/input/input_state.hpp"

#include <iterator>

namespace velora {
namespace {
// Listed in the order of Key, since names and keys are converted by index; the assert checks the
// count, not the order.
constexpr std::string_view KEY_NAMES[] = {"Left", "Right", "Up", "Down", "W", "A", "S", "D", "Space", "Back"};
static_assert(std::size(KEY_NAMES) == static_cast<size_t>(InputState::Key::COUNT));
}  // namespace

void InputState::BeginFrame() {
  typed_.clear();
  pointerPressed_ = false;
  pointerReleased_ = false;
  for (auto& k : keys_) {
    k.pressed = false;
    k.released = false;
  }
}

void InputState::SetScreenSize(int width, int height) {
  screenWidth_ = width > 0 ? width : 1;
  screenHeight_ = height > 0 ? height : 1;
}

void InputState::PointerMove(float x, float y) { pointer_ = Vec2(x, y); }

void InputState::PointerDown() {
  // A repeated down is no new press, so the edge is set only on a real change.
  if (pointerHeld_) return;
  pointerHeld_ = true;
  pointerPressed_ = true;
}

void InputState::PointerUp() {
  if (!pointerHeld_) return;
  pointerHeld_ = false;
  pointerReleased_ = true;
}

void InputState::KeyDown(Key key) {
  if (key >= Key::COUNT) return;
  KeyFlags& k = keys_[Index(key)];
  if (k.held) return;
  k.held = true;
  k.pressed = true;
}

void InputState::KeyUp(Key key) {
  if (key >= Key::COUNT) return;
  KeyFlags& k = keys_[Index(key)];
  if (!k.held) return;
  k.held = false;
  k.released = true;
}

float InputState::AxisRaw(Axis axis) const {
  const bool horizontal = axis == Axis::Horizontal;
  // Right and D together still count as 1, and opposite keys cancel to 0.
  const bool positive = horizontal ? KeyHeld(Key::Right) || KeyHeld(Key::D) : KeyHeld(Key::Up) || KeyHeld(Key::W);
  const bool negative = horizontal ? KeyHeld(Key::Left) || KeyHeld(Key::A) : KeyHeld(Key::Down) || KeyHeld(Key::S);
  return static_cast<float>(positive) - static_cast<float>(negative);
}

void InputState::EndEvents(float unscaledDeltaTime) {
  const float dt = unscaledDeltaTime > 0.0f ? unscaledDeltaTime : 0.0f;
  for (size_t i = 0; i < axes_.size(); ++i) {
    const float raw = AxisRaw(static_cast<Axis>(i));
    float& value = axes_[i];
    if (raw == 0.0f) {
      value = math::MoveTowards(value, 0.0f, AXIS_GRAVITY * dt);
    } else {
      if (value * raw < 0.0f) value = 0.0f;  // reversing: snap through zero instead of crawling back
      // With dt 0.1 a held key takes the value from 0 to 0.3; reversing from 0.8 gives -0.3 in one
      // frame.
      value = math::MoveTowards(value, raw, AXIS_SENSITIVITY * dt);
    }
  }
}

// Typed text, the edited text and the wish for text input are cleared too.
void InputState::Reset() {
  const int w = screenWidth_, h = screenHeight_;
  *this = InputState{};
  screenWidth_ = w;
  screenHeight_ = h;
}

std::string_view InputState::KeyName(Key key) {
  return key < Key::COUNT ? KEY_NAMES[Index(key)] : std::string_view("?");
}

std::optional<InputState::Key> InputState::KeyFromName(std::string_view name) {
  for (size_t i = 0; i < std::size(KEY_NAMES); ++i)
    if (KEY_NAMES[i] == name) return static_cast<Key>(i);
  if (name == "Escape") return Key::Back;
  return std::nullopt;
}

std::optional<InputState::Axis> InputState::AxisFromName(std::string_view name) {
  if (name == "Horizontal") return Axis::Horizontal;
  if (name == "Vertical") return Axis::Vertical;
  return std::nullopt;
}

}  // namespace velora
