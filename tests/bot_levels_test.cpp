// The bot plays the game from a fresh save through the whole level cycle, as the headless
// runner does: main menu, race, level complete, reload, next level.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/scene/bot_session.hpp"
#include "game/scene/game.hpp"
#include "support/game_fixture.hpp"

namespace velora::test {
namespace {

// The cycle is played until the save stands past this level (bonus levels and retries included).
constexpr int LAST_LEVEL = 30;
// A bound on the races of the whole cycle, should the bot lose one level again and again.
constexpr int RACE_LIMIT = 90;
constexpr int FIRST = 10;
constexpr int WON_IN_FIRST = 7;

class BotLevelsTest : public GameFixture, public ::testing::WithParamInterface<uint32_t> {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    GameLogic::SetLinks(nullptr);  // the real scene's systems, not the recording links
    InitServices();
    // The game's generator drives the opponents' wandering and their drag: another seed, other races.
    Random::Global().Seed(GetParam());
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

TEST_P(BotLevelsTest, FinishesEveryRaceOfTheFirstThirtyLevelsAndWinsMostOfTheFirstTen) {
  HeadlessPlatform platform(FRAME_TIME);
  BotSession session(*engine_, platform);
  Game::RegisterScenes(*engine_);
  Game::Boot(*engine_);
  ASSERT_TRUE(session.ReachMainMenu(30.0f));

  std::vector<BotSession::LevelResult> results;
  int previousLevel = 0;
  while (Var::gameSaveData().levelPack.overallLevel + 1 <= LAST_LEVEL) {
    ASSERT_LT(static_cast<int>(results.size()), RACE_LIMIT) << "the cycle did not pass level " << LAST_LEVEL;
    const BotSession::LevelResult r = session.PlayLevel();
    SCOPED_TRACE(Describe(r));
    results.push_back(r);
    // Every race reaches the finish line within the limit, with the whole field.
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
    EXPECT_GE(r.level, previousLevel);
    previousLevel = r.level;
    ASSERT_TRUE(The::gameLogic && The::gameLogic->CurrentGameState() == GameLogic::GameState::MainMenu)
        << "the next level's main menu did not open";
  }
  // Each of the first ten levels counts by its first race; bonus levels, which cannot be lost,
  // and the retries of a lost level do not count toward the wins.
  std::set<int> firstTries;
  int wonInFirst = 0;
  for (const BotSession::LevelResult& r : results) {
    if (r.bonus || r.level > FIRST || !firstTries.insert(r.level).second) continue;
    wonInFirst += r.outcome == BotSession::Outcome::Won ? 1 : 0;
  }
  EXPECT_EQ(static_cast<int>(firstTries.size()), FIRST);
  EXPECT_GE(wonInFirst, WON_IN_FIRST);
  // The wins were saved: the progression stands where the won races took it.
  int won = 0;
  for (const BotSession::LevelResult& r : results) won += r.outcome == BotSession::Outcome::Won ? 1 : 0;
  EXPECT_EQ(Var::gameSaveData().levelPack.overallLevel, LAST_LEVEL);
  EXPECT_LE(Var::gameSaveData().levelPack.overallLevel, won);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BotLevelsTest, ::testing::Values(1234u, 20261223u));

}  // namespace velora::test
