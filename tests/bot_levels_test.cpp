// The bot plays the game from a fresh save through the whole level cycle, as the headless
// runner does: main menu, race, level complete, reload, next level.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "engine/platform/headless/headless_platform.hpp"
#include "game/core/game.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/the.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/racing/bot/bot_session.hpp"
#include "support/game_fixture.hpp"

namespace velora::test {
namespace {

class BotLevelsTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    GameLogic::SetLinks(nullptr);  // the real scene's systems, not the recording links
    InitServices();
  }
};

std::string Describe(const BotSession::LevelResult& r) {
  std::ostringstream out;
  out << "level " << r.level << " (env " << r.environment << " stage " << r.stage << (r.bonus ? " bonus" : "")
      << ", " << r.pieces << " pieces): place " << r.place << "/" << r.pawns << " in " << r.time << " s, "
      << r.deaths << " deaths, " << BotSession::OutcomeName(r.outcome);
  return out.str();
}

}  // namespace

TEST_F(BotLevelsTest, WinsMostOfTheFirstTenLevelsFromAFreshSave) {
  constexpr int LEVELS = 10;
  constexpr int FIRST = 10;
  HeadlessPlatform platform(FRAME_TIME);
  BotSession session(*engine_, platform);
  Game::RegisterScenes(*engine_);
  Game::Boot(*engine_);
  ASSERT_TRUE(session.ReachMainMenu(30.0f));

  std::vector<BotSession::LevelResult> results;
  int wonInFirst = 0;
  int previousLevel = 0;
  for (int i = 0; i < LEVELS; ++i) {
    const BotSession::LevelResult r = session.PlayLevel();
    SCOPED_TRACE(Describe(r));
    results.push_back(r);
    // Every race reaches the finish line well within the limit, with the whole field.
    EXPECT_NE(r.outcome, BotSession::Outcome::Stuck);
    EXPECT_LE(r.time, BotSession::RACE_LIMIT_SECONDS);
    EXPECT_GT(r.pieces, 0);
    if (!r.bonus) {
      // The first tutorial is ridden alone; every later race has the player and the field.
      if (r.level > 1) {
        EXPECT_GE(r.pawns, 5);
      }
      EXPECT_GE(r.place, 1);
      EXPECT_LE(r.place, r.pawns);
    } else {
      // Ridden alone: the finished bonus level is first of one.
      EXPECT_EQ(r.pawns, 1);
      EXPECT_EQ(r.place, 1);
    }
    // The level cycle goes on: a won level is followed by the next one, a lost one is raced again.
    if (i > 0) {
      EXPECT_GE(r.level, previousLevel);
    }
    previousLevel = r.level;
    if (i < FIRST && r.outcome == BotSession::Outcome::Won) ++wonInFirst;
    ASSERT_TRUE(The::gameLogic && The::gameLogic->CurrentGameState() == GameLogic::GameState::MainMenu)
        << "the next level's main menu did not open";
  }
  EXPECT_GE(wonInFirst, 7);
  // The wins were saved: the progression stands where the won races took it.
  int won = 0;
  for (const BotSession::LevelResult& r : results) won += r.outcome == BotSession::Outcome::Won ? 1 : 0;
  EXPECT_GT(Var::gameSaveData().levelPack.overallLevel, 0);
  EXPECT_LE(Var::gameSaveData().levelPack.overallLevel, won);
}

}  // namespace velora::test
