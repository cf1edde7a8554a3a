/*
 * Checks the upgrade economy: price and value curves by level, buying with coins, and the
 * rewarded-ad offer that stands on one upgrade button at a time. The tests put levels and coins
 * into the save held by Var, call Upgrades, and read the result from that save, from the file on
 * disk or from the buttons' shared count. That count is class-wide, so the fixture resets the
 * offer before and after a test. Offers are drawn from a Random with a fixed seed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/storage/json_record.hpp"
#include "game/core/var.hpp"
#include "game/economy/upgrades.hpp"
#include "game/economy/wallet.hpp"
#include "game/services/orvanta.hpp"
#include "support/var_fixture.hpp"

using namespace velora;
using velora::test::VarFixture;
using UT = UpgradeButton::UpgradeType;
using Type = CurrencyUI::CurrencyType;

namespace {

class UpgradesTest : public VarFixture {
 protected:
  void SetUp() override {
    VarFixture::SetUp();
    Upgrades::ResetAdOffer();
  }
  void TearDown() override {
    Upgrades::ResetAdOffer();
    VarFixture::TearDown();
  }
  // Parses the file afresh, so a check on it sees what was written and not the save in memory.
  static GameSaveData Saved() { return json_record::FromText<GameSaveData>(ReadFile(SavePath())); }
};

}  // namespace

TEST_F(UpgradesTest, LevelsPricesAndValuesFollowTheCurves) {
  struct Case {
    int level;
    double price;
    float speed, coinBonus, startBoost;
    int track;
  };
  // For level L the rows follow price 200 x L, speed 20 x (L - 1) / (L + 9), coin bonus 1 + 0.1 x
  // (L - 1) and start boost 10 x (L - 1) / (L + 6). At level 8 the boost is 70 / 14 = 5. The track
  // value goes up in steps: 1 at level 3, 2 at level 7.
  const Case cases[] = {
      {1, 200, 0.0f, 1.0f, 0.0f, 0},     {2, 400, 20.0f / 11, 1.1f, 10.0f / 8, 0},
      {3, 600, 40.0f / 12, 1.2f, 20.0f / 9, 1},  {6, 1200, 100.0f / 15, 1.5f, 50.0f / 12, 1},
      {7, 1400, 120.0f / 16, 1.6f, 60.0f / 13, 2},  {8, 1600, 140.0f / 17, 1.7f, 5.0f, 2},
      {10, 2000, 20.0f * 9 / 19, 1.9f, 90.0f / 16, 2}, {1000, 200000, 20.0f * 999 / 1009, 100.9f, 9990.0f / 1006, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    GameSaveData& save = Var::gameSaveData();
    save.speedUpgradeLevel = save.flipRewardUpgradeLevel = save.startBoostUpgradeLevel = c.level;
    EXPECT_EQ(Var::GetUpgradeLevel(UT::CoinBonus), c.level);
    EXPECT_DOUBLE_EQ(Var::GetUpgradePrice(c.level), c.price);
    EXPECT_NEAR(Var::GetUpgradeValue(UT::Speed), c.speed, 1e-4);
    EXPECT_NEAR(Var::GetUpgradeValue(UT::CoinBonus), c.coinBonus, 1e-4);
    EXPECT_NEAR(Var::GetUpgradeValue(UT::StartBoost), c.startBoost, 1e-4);
    EXPECT_EQ(Var::GetTrackUpgradeValue(), c.track);
  }
}

TEST_F(UpgradesTest, ANewSaveShowsTenPercentAndAnOldOneAHundred) {
  EXPECT_EQ(Upgrades::Percentage(UT::Speed), 10);
  EXPECT_DOUBLE_EQ(Upgrades::NextPrice(UT::StartBoost), 200);
  // The flag raises the figure shown at level 1 from 10 to 100; level 2 then adds 2.
  Var::gameSaveData().oldUpgradePercentage = true;
  EXPECT_EQ(Upgrades::Percentage(UT::Speed), 100);
  Var::gameSaveData().speedUpgradeLevel = 2;
  EXPECT_EQ(Upgrades::Percentage(UT::Speed), 102);
  EXPECT_STREQ(Upgrades::TitleKey(UT::CoinBonus), "coinBonus");
  EXPECT_STREQ(Upgrades::AdPlace(UT::StartBoost), "ad_rewarded_start_boost_upgrade");
}

TEST_F(UpgradesTest, BuyingTakesThePriceAndAddsALevelOrIsRefusedWithNothingChanged) {
  struct Case {
    double coins;
    UT type;
    Upgrades::Purchase result;
    double coinsAfter;
    int levelAfter;
  };
  const Case cases[] = {
      {200, UT::Speed, Upgrades::Purchase::Upgraded, 0, 2},
      {199.9, UT::Speed, Upgrades::Purchase::NotEnough, 199.9, 1},  // 199 whole coins
      {1000, UT::CoinBonus, Upgrades::Purchase::Upgraded, 800, 2},
      {0, UT::StartBoost, Upgrades::Purchase::NotEnough, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    Var::gameSaveData() = GameSaveData();
    Var::gameSaveData().currency.front().amount = c.coins;
    // Saved before the purchase, so a refusal that writes nothing still leaves this row's coins in
    // the file to compare with.
    Var::gameSaveData().Save();
    EXPECT_EQ(Upgrades::TryUpgrade(c.type), c.result);
    const GameSaveData saved = Saved();
    EXPECT_DOUBLE_EQ(saved.currency.front().amount, c.coinsAfter);
    EXPECT_EQ(GameSaveData(saved).GetCurrency(Type::Coins), Wallet::Balance(Type::Coins)) << "file and memory agree";
    GameSaveData copy = saved;
    // GetUpgradeLevel reads the save in memory, so the file's copy is put there and the level
    // checked is the one on disk.
    Var::gameSaveData() = copy;
    EXPECT_EQ(Var::GetUpgradeLevel(c.type), c.levelAfter);
  }
  // After the purchase at level 1 the price is 400 and the speed 20 x 1/11.
  EXPECT_DOUBLE_EQ(Var::GetUpgradePrice(2), 400);
}

TEST_F(UpgradesTest, TheAdOfferStaysThreeOpeningsOnOneTypeAtATime) {
  Random random(3);
  Orvanta::gameConfig().adUpgradeNoCoins = 1.0f;  // a player without coins is always offered one
  const auto available = [](const std::string&) { return true; };
  bool speed = false, coin = false, boost = false;
  std::vector<int> counts;
  std::vector<bool> coinOffers;
  // CoinBonus is asked first in each opening, so it takes the offer at the first and holds it
  // through the third; the other two are refused while it stands.
  for (int opening = 0; opening < 4; ++opening) {
    Upgrades::CheckIsAdButton(UT::CoinBonus, coin, available, random);
    Upgrades::CheckIsAdButton(UT::Speed, speed, available, random);
    Upgrades::CheckIsAdButton(UT::StartBoost, boost, available, random);
    counts.push_back(UpgradeButton::upgradeAdShowCount);
    coinOffers.push_back(coin);
    if (opening < 3) EXPECT_FALSE(speed || boost) << "one offer at a time";
  }
  EXPECT_EQ(coinOffers, (std::vector<bool>{true, true, true, false}));
  // The fourth check withdraws it; the next button in that opening may take the offer.
  EXPECT_EQ(std::vector<int>(counts.begin(), counts.begin() + 3), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(speed) << "after the withdrawal the next button is free to be offered";

  // A tapped offer is withdrawn before its ad.
  Upgrades::WithdrawAdOffer(speed);
  EXPECT_FALSE(speed);
  EXPECT_EQ(UpgradeButton::upgradeAdShowCount, 0);
}

TEST_F(UpgradesTest, WithoutARewardedAdNoButtonIsEverAnOffer) {
  Random random(5);
  Orvanta::gameConfig().adUpgradeNoCoins = 1.0f;
  // With both chances at 1, the ad's availability is all that is left to refuse an offer.
  Orvanta::gameConfig().adUpgradeHaveCoins = 1.0f;
  bool offers[3] = {false, false, false};
  for (int opening = 0; opening < 20; ++opening)
    for (int t = 0; t < 3; ++t)
      Upgrades::CheckIsAdButton(static_cast<UT>(t), offers[t], [](const std::string&) { return false; }, random);
  EXPECT_FALSE(offers[0] || offers[1] || offers[2]);
  EXPECT_EQ(UpgradeButton::upgradeAdShowCount, 0);
}

TEST_F(UpgradesTest, APlayerWhoCannotPayIsOfferedMoreOften) {
  Random random(11);
  int offered[2] = {0, 0};
  for (int rich = 0; rich < 2; ++rich) {
    Var::gameSaveData().currency.front().amount = rich ? 1000 : 0;
    for (int i = 0; i < 2000; ++i) {
      // An offer left standing would carry into the next check as a further opening, so each try
      // starts without one.
      Upgrades::ResetAdOffer();
      bool offer = false;
      Upgrades::CheckIsAdButton(UT::Speed, offer, [](const std::string&) { return true; }, random);
      offered[rich] += offer ? 1 : 0;
    }
  }
  // With 2000 tries the standard deviation is about 0.011 for 0.6 and 0.010 for 0.25, so the
  // margin of 0.04 is more than three of them.
  EXPECT_NEAR(offered[0] / 2000.0, 0.6, 0.04);
  EXPECT_NEAR(offered[1] / 2000.0, 0.25, 0.04);
}
