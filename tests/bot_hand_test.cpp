#include <gtest/gtest.h>

#include "engine/input/input_state.hpp"
#include "game/racing/bot/bot_hand.hpp"

using namespace velora;

namespace {

// One frame as a backend runs it, with the hand acting in the input window.
struct Frames {
  InputState input;
  BotHand hand{0.08f, 0.75f};  // the shipped margin and rest height
  Frames() { input.SetScreenSize(540, 960); }
  template <class Act>
  void Frame(Act act) {
    input.BeginFrame();
    hand.BeginFrame(input);
    act();
    input.EndEvents(1.0f / 60.0f);
  }
};

}  // namespace

TEST(BotHand, HoldPressesOnceAtTheRestPointAndLiftReleases) {
  Frames f;
  f.Frame([&] { f.hand.Hold(f.input); });
  EXPECT_TRUE(f.input.PointerPressed());
  EXPECT_TRUE(f.input.PointerHeld());
  EXPECT_EQ(f.input.pointerPosition(), Vec2(270.0f, 720.0f));
  f.Frame([&] { f.hand.Hold(f.input); });
  EXPECT_FALSE(f.input.PointerPressed());  // still the same touch
  EXPECT_TRUE(f.input.PointerHeld());
  f.Frame([&] { f.hand.Lift(f.input); });
  EXPECT_TRUE(f.input.PointerReleased());
  EXPECT_FALSE(f.input.PointerHeld());
  // Never up and down again in one frame: a hold right after a lift waits for the next frame.
  f.Frame([&] {
    f.hand.Hold(f.input);
    f.hand.Lift(f.input);
    f.hand.Hold(f.input);
  });
  EXPECT_TRUE(f.input.PointerPressed());
  EXPECT_TRUE(f.input.PointerReleased());  // pressed then released: the hold after it waited
  EXPECT_FALSE(f.input.PointerHeld());
}

TEST(BotHand, SwipeMovesTheHeldFingerAndRegripsAtTheEdge) {
  Frames f;
  f.Frame([&] { f.hand.Swipe(f.input, 30.0f); });  // not held: nothing
  EXPECT_FALSE(f.input.PointerHeld());
  EXPECT_EQ(f.input.pointerPosition(), Vec2(0.0f, 0.0f));
  f.Frame([&] { f.hand.Hold(f.input); });
  f.Frame([&] { f.hand.Swipe(f.input, 30.0f); });
  EXPECT_FLOAT_EQ(f.input.pointerPosition().x, 300.0f);
  EXPECT_TRUE(f.input.PointerHeld());
  f.Frame([&] { f.hand.Swipe(f.input, -100.0f); });
  EXPECT_FLOAT_EQ(f.input.pointerPosition().x, 200.0f);
  // 200 + 200 = 400 is inside; 400 + 120 = 520 is past the right margin (540 * 0.92).
  f.Frame([&] { f.hand.Swipe(f.input, 200.0f); });
  f.Frame([&] { f.hand.Swipe(f.input, 120.0f); });
  EXPECT_TRUE(f.input.PointerReleased());
  EXPECT_FALSE(f.input.PointerHeld());
  EXPECT_FLOAT_EQ(f.input.pointerPosition().x, 400.0f);  // lifted where it was
  EXPECT_TRUE(f.hand.regripping());
  f.Frame([&] { f.hand.Hold(f.input); });  // comes down by itself at the rest point
  EXPECT_TRUE(f.input.PointerPressed());
  EXPECT_FALSE(f.input.PointerReleased());
  EXPECT_FLOAT_EQ(f.input.pointerPosition().x, 270.0f);
  EXPECT_TRUE(f.hand.held());
}

TEST(BotHand, TapAndKeyLastOneFrame) {
  Frames f;
  f.Frame([&] {
    EXPECT_TRUE(f.hand.Tap(f.input, Vec2(100.0f, 50.0f)));
    f.hand.PressKey(f.input, InputState::Key::Space);
  });
  EXPECT_TRUE(f.input.PointerPressed());
  EXPECT_EQ(f.input.pointerPosition(), Vec2(100.0f, 50.0f));
  EXPECT_TRUE(f.input.KeyPressed(InputState::Key::Space));
  f.Frame([&] { EXPECT_FALSE(f.hand.Tap(f.input, Vec2(1.0f, 1.0f))); });  // the finger just went up
  EXPECT_TRUE(f.input.PointerReleased());
  EXPECT_TRUE(f.input.KeyReleased(InputState::Key::Space));
  EXPECT_FALSE(f.input.KeyHeld(InputState::Key::Space));
  f.Frame([&] { EXPECT_TRUE(f.hand.Tap(f.input, Vec2(1.0f, 1.0f))); });
  EXPECT_TRUE(f.input.PointerPressed());
}
