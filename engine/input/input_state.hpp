#pragma once
// What the player is doing with the pointer and the keys, as the game reads it.
// A backend (SDL, headless, a bot's script) fills it once per frame:
//   BeginFrame(); PointerMove/PointerDown/PointerUp/KeyDown/KeyUp ...; EndEvents(dt);
// Edges (pressed / released this frame) hold from EndEvents until the next BeginFrame.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"

namespace velora {

class InputState {
 public:
  // The keys the game knows. Back is Escape on a keyboard and the device back button on a phone.
  enum class Key : uint8_t { Left, Right, Up, Down, W, A, S, D, Space, Back, COUNT };
  enum class Axis : uint8_t { Horizontal, Vertical, COUNT };

  // A keyboard axis moves toward its raw value at SENSITIVITY per second, falls back to 0 at
  // GRAVITY per second, and snaps through 0 when the direction reverses.
  static constexpr float AXIS_SENSITIVITY = 3.0f;
  static constexpr float AXIS_GRAVITY = 3.0f;

  // Backend side.
  void BeginFrame();
  void SetScreenSize(int width, int height);
  void PointerMove(float x, float y);  // pixels, origin top-left
  void PointerDown();
  void PointerUp();
  void KeyDown(Key key);  // repeats while held are ignored
  void KeyUp(Key key);
  // Text typed this frame, UTF-8; '\b' stands for Backspace and '\n' for Return.
  void TextInput(std::string_view utf8) { typed_.append(utf8); }
  void EndEvents(float unscaledDeltaTime);
  // Whether the game waits for typed text (an input field is being edited): a backend with an
  // on-screen keyboard shows it while this holds. Kept across frames.
  bool textInputWanted() const { return textInputWanted_; }
  // The text of the field being edited, as it stands after the typing applied so far: a
  // backend whose keyboard edits a copy of its own (the page's hidden input) starts from it and
  // is put right when the field dropped what it does not take.
  const std::string& editedText() const { return editedText_; }
  // Back to nothing held, pointer at the origin (screen size kept).
  void Reset();

  // Game side.
  void SetTextInputWanted(bool wanted) { textInputWanted_ = wanted; }
  void SetEditedText(std::string_view text) {
    if (editedText_ != text) editedText_.assign(text);
  }
  Vec2 pointerPosition() const { return pointer_; }
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  bool PointerHeld() const { return pointerHeld_; }
  bool PointerPressed() const { return pointerPressed_; }    // went down this frame
  bool PointerReleased() const { return pointerReleased_; }  // went up this frame
  bool KeyHeld(Key key) const { return keys_[Index(key)].held; }
  bool KeyPressed(Key key) const { return keys_[Index(key)].pressed; }
  bool KeyReleased(Key key) const { return keys_[Index(key)].released; }
  const std::string& typedText() const { return typed_; }
  float AxisRaw(Axis axis) const;              // -1, 0 or 1
  float AxisValue(Axis axis) const { return axes_[static_cast<size_t>(axis)]; }  // smoothed

  static std::string_view KeyName(Key key);
  static std::optional<Key> KeyFromName(std::string_view name);  // "Escape" is accepted for Back
  static std::optional<Axis> AxisFromName(std::string_view name);  // "Horizontal", "Vertical"

 private:
  struct KeyFlags {
    bool held = false;
    bool pressed = false;
    bool released = false;
  };
  static size_t Index(Key key) { return static_cast<size_t>(key); }

  Vec2 pointer_{0.0f, 0.0f};
  int screenWidth_ = 540;
  int screenHeight_ = 960;
  bool pointerHeld_ = false;
  bool pointerPressed_ = false;
  bool pointerReleased_ = false;
  std::array<KeyFlags, static_cast<size_t>(Key::COUNT)> keys_{};
  std::array<float, static_cast<size_t>(Axis::COUNT)> axes_{};
  std::string typed_;
  bool textInputWanted_ = false;
  std::string editedText_;
};

}  // namespace velora
