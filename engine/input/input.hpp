#pragma once
// The game's view of input: a static facade over the one InputState the platform backend
// fills each frame. Mouse button 0 is the primary button (left mouse button or one finger);
// other buttons are not tracked and read as never pressed.
#include <string_view>

#include "engine/input/input_state.hpp"

namespace velora {

class Input {
 public:
  using Key = InputState::Key;

  // Smoothed (-1..1) and raw (-1, 0, 1) values of "Horizontal" and "Vertical". An unknown
  // axis name is a content fault: it is logged once and reads 0.
  static float GetAxis(std::string_view axisName);
  static float GetAxisRaw(std::string_view axisName);

  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Pointer position in pixels, origin top-left.
  static Vec2 mousePosition() { return state_.pointerPosition(); }
  static int screenWidth() { return state_.screenWidth(); }
  static int screenHeight() { return state_.screenHeight(); }

  static bool GetKey(Key key) { return state_.KeyHeld(key); }
  static bool GetKeyDown(Key key) { return state_.KeyPressed(key); }
  static bool GetKeyUp(Key key) { return state_.KeyReleased(key); }

  // The state the backend writes into (and tests drive directly).
  static InputState& State() { return state_; }

 private:
  static inline InputState state_{};
};

}  // namespace velora
