// The real player's rewards: the coin streak paid in the physics step, the flip rewards with
// their combo, and the start boost of the upgrade.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/var.hpp"
#include "support/fresh_save.hpp"
#include "support/race_stage.hpp"

using namespace velora;

namespace {

struct PlayerRewardsTest : ::testing::Test {

  // Steps whose time adds up to `seconds`, rounded to whole steps.
  int Steps(float seconds) const { return static_cast<int>(std::lround(seconds / stage.harness.dt())); }

  // A player standing on the track in a race, and its opponents' stage.
  Player& StandingPlayer() {
    Player& player = stage.AddPlayer(Vec3(0, 0, 50));
    stage.Setup();
    stage.Step();
    return player;
  }

  RaceStage stage;
  FreshSave freshSave;
};

}  // namespace

TEST_F(PlayerRewardsTest, CoinsTwoTenthsApartFormOneStreakPaidThreeTenthsAfterTheLast) {
  Player& player = StandingPlayer();
  player.AddCoins(1.0f);
  stage.Step(Steps(0.2f));
  EXPECT_EQ(CoinBalance(), 0.0);  // the streak is still open
  player.AddCoins(1.0f);
  EXPECT_EQ(player.coins, 2.0f);
  stage.Step(Steps(0.3f) - 2);
  EXPECT_EQ(CoinBalance(), 0.0);
  EXPECT_GT(player.currencyStreakTimer, 0.0f);
  stage.Step(3);
  EXPECT_EQ(CoinBalance(), 2.0);  // paid at once, as one streak
  EXPECT_EQ(player.currencyStreak, 0.0);
  EXPECT_EQ(player.currencyStreakTimer, 0.0f);
  stage.Step(Steps(1.0f));
  EXPECT_EQ(CoinBalance(), 2.0);  // and only once
  EXPECT_EQ(player.coins, 2.0f);
}

TEST_F(PlayerRewardsTest, CoinsMoreThanThreeTenthsApartArePaidAsTwoStreaks) {
  Player& player = StandingPlayer();
  player.AddCoins(1.0f);
  stage.Step(Steps(0.4f));
  EXPECT_EQ(CoinBalance(), 1.0);
  player.AddCoins(1.0f);
  stage.Step(Steps(0.4f));
  EXPECT_EQ(CoinBalance(), 2.0);
}

TEST_F(PlayerRewardsTest, OnABonusLevelCoinsAreCountedButNotPaidToTheBalance) {
  Var::gameSaveData().transitionLevelActive = true;
  Player& player = StandingPlayer();
  player.AddCoins(1.0f);
  stage.Step(Steps(0.2f));
  player.AddCoins(1.0f);
  stage.Step(Steps(1.0f));
  EXPECT_EQ(CoinBalance(), 0.0);
  EXPECT_EQ(player.coins, 2.0f);
  EXPECT_EQ(player.currencyStreak, 0.0);  // the streak closed all the same
  EXPECT_EQ(stage.harness.gameLogic->bonusCoinsCollected, 2.0f);
}

TEST(PlayerRewards, FlipsOfOneJumpPayTheBaseRewardTimesTheirComboAtOnce) {
  struct Case {
    int coinBonusLevel;
    int paid[3];
  };
  // Coin bonus 1, then 1.3: 6.5 and 19.5 round to the even neighbour.
  for (const Case& c : {Case{1, {5, 10, 15}}, Case{4, {6, 13, 20}}}) {
    Var::gameSaveData() = GameSaveData();
    Var::gameSaveData().flipRewardUpgradeLevel = c.coinBonusLevel;
    RaceStage stage;
    Player& player = stage.AddPlayer(Vec3(0, 0, 50));
    stage.Setup();
    double balance = 0.0;
    for (int flip = 0; flip < 3; ++flip) {
      player.OnFlipCompleted();
      balance += c.paid[flip];
      EXPECT_EQ(player.comboAmount, flip + 1);
      EXPECT_EQ(CoinBalance(), balance) << c.coinBonusLevel << " flip " << flip;  // no streak: paid at once
      EXPECT_EQ(player.coins, static_cast<float>(balance));
    }
    // A landing ends the combo: the next jump's first flip pays the base reward again.
    player.grounded = false;
    player.Land(Pawn::PhysicsMode::HalfPipe);
    EXPECT_EQ(player.comboAmount, 0);
    player.OnFlipCompleted();
    EXPECT_EQ(CoinBalance(), balance + c.paid[0]);
  }
  Var::gameSaveData() = GameSaveData();
}

TEST(PlayerRewards, StartBoostIsGivenOnceAtTheStartAboveTheFirstUpgradeLevel) {
  struct Case {
    int startBoostLevel;
    float boost;  // playerSpeedStartBoostMax 10 * (level - 1) / (level - 1 + 7)
  };
  float unboosted = 0.0f;  // the speed the start itself gives, measured at the first level
  for (const Case& c : {Case{1, 0.0f}, Case{2, 1.25f}, Case{3, 20.0f / 9.0f}}) {
    Var::gameSaveData() = GameSaveData();
    Var::gameSaveData().startBoostUpgradeLevel = c.startBoostLevel;
    RaceStage stage;
    Player& player = stage.AddPlayer(Vec3(0, 0, 50));
    stage.Setup();
    player.StartGame();
    if (c.startBoostLevel == 1) unboosted = player.velocity.z;
    EXPECT_GT(unboosted, 0.0f);
    EXPECT_NEAR(player.velocity.z - unboosted, c.boost, 1e-4f) << c.startBoostLevel;
    EXPECT_NEAR(player.addedTempMaxSpeed, c.boost, 1e-5f) << c.startBoostLevel;
    EXPECT_EQ(player.startBoostApplied, c.startBoostLevel > 1);
    player.StartBoost();  // once a race
    EXPECT_NEAR(player.velocity.z - unboosted, c.boost, 1e-4f) << c.startBoostLevel;
    EXPECT_NEAR(player.addedTempMaxSpeed, c.boost, 1e-5f) << c.startBoostLevel;
  }
  Var::gameSaveData() = GameSaveData();
}
