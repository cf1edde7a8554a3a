#pragma once
// The game on the headless platform with the game's own wiring, the bot tapping from the main
// menu into the race of a played level and driving it, as the headless runner plays.
#include <memory>

#include "engine/platform/headless/headless_platform.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/racing/bot/bot.hpp"
#include "game/racing/player.hpp"
#include "support/game_fixture.hpp"

namespace velora::test {

class BotRaceFixture : public GameFixture {
 protected:
  void TearDown() override;

  // The save of a player who won every race up to `level`, the economy bot's shopping off, and
  // the race started by the bot; a failed step fails the test (check with ASSERT_NO_FATAL_FAILURE).
  void StartRace(int level);
  // One frame with the bot driving; false once the platform has stopped.
  bool Frame();

  std::unique_ptr<HeadlessPlatform> platform_;
  UiSystem ui_;
  Bot bot_;
  Player* player_ = nullptr;
};

}  // namespace velora::test
