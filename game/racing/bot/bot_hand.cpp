/*
 * Turns holds, swipes, taps and key presses into pointer and key calls on the InputState. A
 * gesture that needs a second frame leaves a pending flag, which BeginFrame settles, so BeginFrame
 * has to run once per frame before the others. Only BeginFrame clears the two per-frame flags;
 * without it, one lift would block Hold and Tap from then on.
 */
#include "game/racing/bot/bot_hand.hpp"

namespace velora {

Vec2 BotHand::RestPoint(const InputState& input) const {
  return Vec2(0.5f * static_cast<float>(input.screenWidth()), restHeight_ * static_cast<float>(input.screenHeight()));
}

void BotHand::BeginFrame(InputState& input) {
  liftedThisFrame_ = false;
  pressedThisFrame_ = false;
  if (tapPending_) {
    tapPending_ = false;
    input.PointerUp();
    held_ = false;
    liftedThisFrame_ = true;
  }
  if (keyPending_) {
    keyPending_ = false;
    input.KeyUp(pendingKey_);
  }
  if (regrip_) {
    regrip_ = false;
    input.PointerMove(RestPoint(input).x, RestPoint(input).y);
    input.PointerDown();
    held_ = true;
    pressedThisFrame_ = true;
  }
}

void BotHand::Hold(InputState& input) {
  if (held_ || regrip_ || liftedThisFrame_) return;
  const Vec2 rest = RestPoint(input);
  input.PointerMove(rest.x, rest.y);
  input.PointerDown();
  held_ = true;
  pressedThisFrame_ = true;
}

void BotHand::Lift(InputState& input) {
  regrip_ = false;
  if (!held_) return;
  input.PointerUp();
  held_ = false;
  liftedThisFrame_ = true;
}

void BotHand::Swipe(InputState& input, float pixels) {
  if (!held_ || pixels == 0.0f) return;
  const float width = static_cast<float>(input.screenWidth());
  const Vec2 at = input.pointerPosition();
  const float x = at.x + pixels;
  // With a width of 1000 and a margin of 0.08, a finger at 900 swiped by 30 would reach 930, past
  // 920, so it lifts where it is and the move is dropped.
  if (x < edgeMargin_ * width || x > (1.0f - edgeMargin_) * width) {
    input.PointerUp();
    held_ = false;
    regrip_ = true;
    liftedThisFrame_ = true;
    return;
  }
  input.PointerMove(x, at.y);
}

bool BotHand::Tap(InputState& input, const Vec2& position) {
  if (held_ || liftedThisFrame_) return false;  // a tap needs the finger up first
  input.PointerMove(position.x, position.y);
  input.PointerDown();
  held_ = true;
  regrip_ = false;
  tapPending_ = true;
  return true;
}

void BotHand::PressKey(InputState& input, Key key) {
  // There is room for one pending key, so a second press in the same frame is dropped, not queued.
  if (keyPending_) return;
  input.KeyDown(key);
  keyPending_ = true;
  pendingKey_ = key;
}

}  // namespace velora
