/*
 * Drives a full game on the headless platform, with a bot supplying the input, from the save to a
 * running race. ReachMainMenu prepares services, save and platform before it boots, and
 * RideIntoRace then needs that platform and engine to run frames. Failed steps use fatal
 * assertions, which only leave the current function, so StartRace checks after each stage.
 */
#include "support/bot_race_fixture.hpp"

#include <string>

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/economy/economy_bot.hpp"
#include "game/scene/bot_session.hpp"
#include "game/scene/game.hpp"
#include "game/world/level_option.hpp"

namespace velora::test {

void BotRaceFixture::TearDown() {
  // The switch is static and would carry over into later tests.
  EconomyBot::shops = true;
  GameFixture::TearDown();
}

void BotRaceFixture::ReachMainMenu(int level, const RaceSetup& setup) {
  GameLogic::SetLinks(nullptr);  // the real scene's systems
  EconomyBot::shops = setup.shopping;
  InitServices(setup.config.empty() ? std::string() : WriteConfigFile(setup.config));
  if (level != FRESH_SAVE) {
    std::string error;
    ASSERT_TRUE(LevelOption::WriteSave(level, error)) << error;
  }
  platform_ = std::make_unique<HeadlessPlatform>(FRAME_TIME);
  ui_.Install(*engine_, *platform_);  // the bot taps the start area through it
  BotSession session(*engine_, *platform_);
  Game::RegisterScenes(*engine_);
  Game::Boot(*engine_);
  ASSERT_TRUE(session.ReachMainMenu(30.0f));
}

void BotRaceFixture::RideIntoRace() {
  using GameState = GameLogic::GameState;
  // None stands in while no state machine is registered, so the loop can keep polling.
  const auto state = [] { return The::gameLogic ? The::gameLogic->CurrentGameState() : GameState::None; };
  // At most 600 frames, which is ten seconds at 60 frames per second.
  for (int i = 0; i < 600 && state() != GameState::Gameplay; ++i) ASSERT_TRUE(Frame());
  ASSERT_EQ(state(), GameState::Gameplay);
  ASSERT_NE(The::player, nullptr);
  player_ = The::player;
}

void BotRaceFixture::StartRace(int level, const RaceSetup& setup) {
  ASSERT_NO_FATAL_FAILURE(ReachMainMenu(level, setup));
  ASSERT_NO_FATAL_FAILURE(RideIntoRace());
}

bool BotRaceFixture::Frame() {
  if (!platform_->BeginFrame()) return false;
  // The bot acts after the platform begins the frame and before the engine runs it, so the engine
  // sees this frame's input.
  bot_.Drive(Input::State(), Time::fixedDeltaTime());
  engine_->Frame(platform_->FrameDelta());
  platform_->EndFrame();
  return true;
}

bool BotRaceFixture::FrameWithoutBot() {
  if (!platform_->BeginFrame()) return false;
  engine_->Frame(platform_->FrameDelta());
  platform_->EndFrame();
  return true;
}

}  // namespace velora::test
