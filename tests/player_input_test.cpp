// The player's keys in the game's own level: a key edge lasts one rendered frame, and a frame
// may run no physics step (a fast display) or several (a slow one); each press still acts once.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/racing/player.hpp"
#include "support/game_fixture.hpp"

namespace velora::test {
namespace {

using Key = InputState::Key;

class PlayerInputTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    GameLogic::SetLinks(nullptr);
    InitServices();
    Input::State().Reset();
  }
  void TearDown() override {
    Input::State().Reset();
    GameFixture::TearDown();
  }

  // One frame of `seconds` with the space key going down in it (or going up, when held).
  void Frame(float seconds, bool pressSpace) {
    InputState& input = Input::State();
    input.BeginFrame();
    if (pressSpace) input.KeyDown(Key::Space);
    else if (input.KeyHeld(Key::Space)) input.KeyUp(Key::Space);
    input.EndEvents(seconds);
    engine_->Frame(seconds);
  }

  // Boots into a race and drives until the player rolls on the floor at speed.
  Player& Racing() {
    EXPECT_TRUE(BootToMainMenu());
    Logic().StartGame();
    for (int i = 0; i < 90; ++i) Frame(FRAME_TIME, false);
    Player* player = The::player;
    EXPECT_NE(player, nullptr);
    EXPECT_TRUE(player && player->grounded && !player->dead);
    return *player;
  }
};

struct PressCase {
  const char* name;
  float pressFrame;  // seconds of the frame the key goes down in
};

void PrintTo(const PressCase& c, std::ostream* out) { *out << c.name; }

class PlayerSpacePressTest : public PlayerInputTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PlayerSpacePressTest, JumpsOnceWhateverTheFramesPhysicsSteps) {
  Player& player = Racing();
  ASSERT_FALSE(HasFailure());
  const double stepTimeBefore = Time::fixedTime();
  Frame(GetParam().pressFrame, true);
  if (GetParam().pressFrame < Time::fixedDeltaTime()) {
    EXPECT_EQ(Time::fixedTime(), stepTimeBefore) << "the short frame ran a physics step";
  }
  // The key is up again; the next frames have their steps.
  for (int i = 0; i < 3; ++i) Frame(FRAME_TIME, false);
  EXPECT_FALSE(player.grounded) << "the press did not jump";
  EXPECT_GT(player.velocity.y, 0.0f);
  EXPECT_FALSE(player.jumpKeyPending);
  // Back on the floor, with no press the player stays there.
  for (int i = 0; i < 180 && !player.grounded; ++i) Frame(FRAME_TIME, false);
  ASSERT_TRUE(player.grounded);
  for (int i = 0; i < 30; ++i) Frame(FRAME_TIME, false);
  EXPECT_TRUE(player.grounded) << "one press jumped twice";
}

// A frame far shorter than the 1/120 s step runs no step; a long frame runs several.
INSTANTIATE_TEST_SUITE_P(Frames, PlayerSpacePressTest,
                         ::testing::Values(PressCase{"ShortFrameWithoutAStep", 0.001f},
                                           PressCase{"DisplayFrame", 1.0f / 60.0f},
                                           PressCase{"SlowFrame", 0.05f}),
                         [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerInputTest, APressWhileTheRaceHasNotStartedIsNotKeptForTheRace) {
  ASSERT_TRUE(BootToMainMenu());
  Frame(FRAME_TIME, true);
  Frame(FRAME_TIME, false);
  Logic().StartGame();
  for (int i = 0; i < 90; ++i) Frame(FRAME_TIME, false);
  ASSERT_NE(The::player, nullptr);
  EXPECT_TRUE(The::player->grounded) << "a press made in the main menu jumped in the race";
}

}  // namespace
}  // namespace velora::test
