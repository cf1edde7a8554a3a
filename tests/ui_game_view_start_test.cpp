/*
 * Feeds pointer presses into the shared input state, steps the game frame by frame and checks
 * which presses start the race or load a scene. Each test first calls InitServices and boots to
 * the main menu, then sets the game state it needs. Outcomes are read from the game state, the
 * recorded link entries or the scene manager's load count.
 */
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "game/core/the.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/ui/game_view_start.hpp"
#include "support/game_fixture.hpp"

using namespace velora;

namespace {

using State = GameLogic::GameState;

struct GameViewStartTest : test::GameFixture {
  void TearDown() override {
    // Input::State() is shared between tests, so a press left down here would reach the next one.
    Input::State().Reset();
    GameFixture::TearDown();
  }
  // One frame in which the primary button goes down (and, when `release`, up again).
  void Tap(bool release = true) {
    InputState& input = Input::State();
    input.BeginFrame();
    input.PointerMove(270.0f, 480.0f);
    input.PointerDown();
    input.EndEvents(FRAME_TIME);
    RunFrames(1);
    // The release comes in a second input frame, so the game runs once with the button down before
    // it goes up.
    input.BeginFrame();
    if (release) input.PointerUp();
    input.EndEvents(FRAME_TIME);
    RunFrames(1);
  }
};

TEST_F(GameViewStartTest, ATapInTheMainMenuStartsTheRaceOnce) {
  InitServices();
  ASSERT_TRUE(BootToMainMenu());
  RunFrames(5);
  EXPECT_EQ(Logic().CurrentGameState(), State::MainMenu) << "nothing starts without a tap";
  Tap();
  EXPECT_EQ(Logic().CurrentGameState(), State::Gameplay);
  EXPECT_EQ(links_.Entries("StartPlayer"), std::vector<std::string>{"StartPlayer"});
  // Taps during the race steer; they do not start it again.
  Tap();
  EXPECT_EQ(links_.Entries("StartPlayer").size(), 1u);
}

TEST_F(GameViewStartTest, HoldingThePointerIsNotATapOutsideTheMainMenu) {
  InitServices();
  ASSERT_TRUE(BootToMainMenu());
  Logic().SetCurrentGameState(State::Shop);
  Tap();
  EXPECT_EQ(Logic().CurrentGameState(), State::Shop);
  Logic().SetCurrentGameState(State::MainMenu);
  // Still held from before: only a new press starts.
  InputState& input = Input::State();
  input.BeginFrame();
  input.PointerDown();
  input.EndEvents(FRAME_TIME);
  // An input frame without events follows the press before the game runs, so the game meets a held
  // button, not a new press.
  input.BeginFrame();
  input.EndEvents(FRAME_TIME);
  RunFrames(3);
  EXPECT_EQ(Logic().CurrentGameState(), State::MainMenu);
  input.BeginFrame();
  input.PointerUp();
  input.EndEvents(FRAME_TIME);
  RunFrames(1);
  Tap();
  EXPECT_EQ(Logic().CurrentGameState(), State::Gameplay);
}

}  // namespace

namespace {

TEST_F(GameViewStartTest, ATapAfterTheFinishGoesOnOnlyWhereTheWindowAsksForIt) {
  InitServices();
  ASSERT_TRUE(BootToMainMenu());
  SceneManager& scenes = SceneManager::Current();
  for (const bool enabled : {false, true}) {
    SCOPED_TRACE(enabled);
    GameViewStart::continueOnTapAfterFinish = enabled;
    Logic().SetCurrentGameState(State::LevelComplete);
    const int loads = scenes.loadCount();
    Tap();  // too soon: the finish stays on screen for a moment
    RunFrames(3);
    EXPECT_EQ(scenes.loadCount(), loads);
    // The cast drops the fraction and the added frame makes up for it: a quotient of 30.5 gives 31
    // frames.
    RunFrames(static_cast<int>(GameViewStart::CONTINUE_DELAY / FRAME_TIME) + 1);
    Tap();
    RunFrames(3);
    EXPECT_EQ(scenes.loadCount(), enabled ? loads + 1 : loads);
    if (enabled) {
      // The continue loaded a scene, so the main menu is booted again.
      ASSERT_TRUE(BootToMainMenu());
    }
  }
  // The flag is static and outlives the test.
  GameViewStart::continueOnTapAfterFinish = false;
}

}  // namespace
