#pragma once
// The game on the headless platform with the game's own wiring, the bot tapping from the main
// menu into the race of a played level and driving it, as the headless runner plays.
#include <memory>
#include <string>

#include "engine/platform/headless/headless_platform.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/racing/bot/bot.hpp"
#include "game/racing/player.hpp"
#include "support/game_fixture.hpp"

namespace velora::test {

// How BotRaceFixture sets the game up.
struct RaceSetup {
  // Configuration keys (a JSON object) over the bundled configuration; empty: the bundled one.
  std::string config;
  // Whether the economy bot may buy an upgrade in the main menu before it taps the start
  // (off: the race is the level as its save has it).
  bool shopping = false;
};

class BotRaceFixture : public GameFixture {
 protected:
  // For ReachMainMenu: the data folder's fresh save instead of a played level's.
  static constexpr int FRESH_SAVE = -1;

  void TearDown() override;

  // The save of a player who won every race up to `level` (or FRESH_SAVE), the services up with
  // `setup`, and the game booted through its loading scene to the main menu; a failed step fails
  // the test (check with ASSERT_NO_FATAL_FAILURE).
  void ReachMainMenu(int level, const RaceSetup& setup = {});
  // Frames with the bot's hand on the input until the race runs; sets player_.
  void RideIntoRace();
  // Both of the above.
  void StartRace(int level, const RaceSetup& setup = {});
  // One frame with the bot driving; false once the platform has stopped.
  bool Frame();
  // One frame with nobody touching the screen (the main menu waits).
  bool FrameWithoutBot();

  std::unique_ptr<HeadlessPlatform> platform_;
  UiSystem ui_;
  Bot bot_;
  Player* player_ = nullptr;
};

}  // namespace velora::test
