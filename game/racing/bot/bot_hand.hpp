#pragma once
// The bot's finger and keys. It acts only through the input state a platform backend fills,
// exactly as a person's touches and key presses arrive: press, move while held, lift, tap,
// press a key. Each frame, between the backend's input and the engine's frame: BeginFrame,
// then the operations. A finger that went up in a frame comes down again at the earliest in
// the next one, so the game never sees a release and a new press in the same frame.
//
// A finger cannot leave the screen: a swipe that would carry it past the margin lifts it,
// and the next frame it comes down again at the rest point (the game takes a new touch from
// where it lands, so the re-grip itself does not steer).
#include "engine/core/math.hpp"
#include "engine/input/input_state.hpp"

namespace velora {

class BotHand {
 public:
  using Key = InputState::Key;
  // `edgeMargin` of the screen width: a swipe past it re-grips; `restHeight` of the screen
  // height: where the thumb comes down (the lower thumb area).
  BotHand(float edgeMargin, float restHeight) : edgeMargin_(edgeMargin), restHeight_(restHeight) {}

  // Puts the finger down at the rest point (the screen's lower middle) unless it is down.
  void Hold(InputState& input);
  void Lift(InputState& input);
  // Moves the held finger sideways by `pixels`; nothing when it is up. When the move would
  // cross the margin the finger lifts instead and comes down at the rest point next frame.
  void Swipe(InputState& input, float pixels);
  // Down on this frame at `position` (pixels), up on the next. False (nothing done) while the
  // finger is down or went up this frame.
  bool Tap(InputState& input, const Vec2& position);
  // Down on this frame, up on the next.
  void PressKey(InputState& input, Key key);
  // The ends of last frame's taps and key presses, and a pending re-grip.
  void BeginFrame(InputState& input);

  bool held() const { return held_; }
  bool regripping() const { return regrip_; }
  // The finger came down this frame (a hold or a re-grip): the game takes the touch from there.
  bool pressedThisFrame() const { return pressedThisFrame_; }
  Vec2 RestPoint(const InputState& input) const;

 private:
  float edgeMargin_;
  float restHeight_;
  bool held_ = false;
  bool regrip_ = false;      // lifted at the edge: comes down at the rest point next frame
  bool tapPending_ = false;  // a tap's finger comes up next frame
  bool keyPending_ = false;
  Key pendingKey_ = Key::Space;
  bool liftedThisFrame_ = false;
  bool pressedThisFrame_ = false;
};

}  // namespace velora
