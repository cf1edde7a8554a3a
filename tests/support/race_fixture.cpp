/*
 * Boots the game with its services for race tests and enters gameplay on a chosen level through a
 * written save.
 */
#include "support/race_fixture.hpp"

#include <string>

#include "engine/input/input.hpp"
#include "game/core/the.hpp"
#include "game/world/level_option.hpp"

namespace velora::test {

void RaceFixture::SetUp() {
  GameFixture::SetUp();
  GameLogic::SetLinks(nullptr);
  InitServices();
}

void RaceFixture::TearDown() {
  // Input state is global, so keys left held would leak into the next test.
  Input::State().Reset();
  GameFixture::TearDown();
}

void RaceFixture::StartRaceOnLevel(int overallLevel) {
  std::string error;
  ASSERT_TRUE(LevelOption::WriteSave(overallLevel, error)) << error;
  ASSERT_TRUE(BootToMainMenu());
  ASSERT_NE(The::player, nullptr);
  Logic().StartGame();
  ASSERT_EQ(Logic().CurrentGameState(), GameLogic::GameState::Gameplay);
}

}  // namespace velora::test
