/*
 * Checks the rules for gems, coins and experience without opening a screen. A test sets the shared
 * save data and game config, calls a reward or wallet function, and compares the result with what
 * was returned, kept in memory or written to the save file. The wallet tracks two amounts: the
 * saved balance, which moves at once, and the shown one, which lags while units are held back for
 * flying icons. The later tests join that with bursts and ad flows, where a grant may happen only
 * after a watched ad.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/storage/json_record.hpp"
#include "game/core/var.hpp"
#include "game/economy/level_complete_rewards.hpp"
#include "game/economy/reward_burst.hpp"
#include "game/economy/rewarded_ad_flow.hpp"
#include "game/economy/wallet.hpp"
#include "game/services/ad_service.hpp"
#include "game/services/orvanta.hpp"
#include "game/services/scripted_ad_presenter.hpp"
#include "support/var_fixture.hpp"

using namespace velora;
using velora::test::VarFixture;
using Type = CurrencyUI::CurrencyType;
using Rewards = LevelCompleteRewards;
using Outcome = AdPresenter::Outcome;

namespace {

// Save data, wallet and Orvanta outlive a single test, so whatever a test leaves in them has to be
// undone here or the next one starts from the wrong state.
class EconomyRewardsTest : public VarFixture {
 protected:
  void SetUp() override {
    VarFixture::SetUp();
    Wallet::ReleaseAll();
  }
  // Units still held back and changes to the config or the ad presenter are dropped before the
  // base fixture takes down what it set up.
  void TearDown() override {
    Wallet::ReleaseAll();
    Orvanta::resetForTests();
    VarFixture::TearDown();
  }
  // Parses the file again on every call, so a change that reached only memory shows up as a
  // mismatch.
  static GameSaveData Saved() { return json_record::FromText<GameSaveData>(ReadFile(SavePath())); }
  static double SavedBalance(Type type) {
    GameSaveData saved = Saved();
    return saved.GetCurrency(type);
  }
};

}  // namespace

TEST_F(EconomyRewardsTest, PlaceGemsFollowTheConfiguredPlacesThenFallToTwo) {
  // Index 0 is a filler that makes the index equal the place. After 20, 15 and 10 each place gets
  // one gem less, reaching 2 at place 11, and places 12 and 13 stay there.
  const int expected[] = {0, 20, 15, 10, 9, 8, 7, 6, 5, 4, 3, 2, 2, 2};
  for (int place = 1; place < 14; ++place) EXPECT_EQ(Var::GetRaceGemReward(place), expected[place]) << place;
  // A third place worth little leaves no room between the bounds: the lower one holds.
  Orvanta::gameConfig().reward3rdPlace = 2;
  EXPECT_EQ(Var::GetRaceGemReward(4), 2);
}

TEST_F(EconomyRewardsTest, RaceExperienceUsesTheDaysFirstMultiplier) {
  struct Case {
    std::vector<float> multipliers;
    int amount;
    int xp;
  };
  // No multiplier counts as 1, and entries after the first are ignored, so {4, 2} with 5 points
  // gives 20. The fractional rows fix the rounding: 2.5 x 5 = 12.5 gives 12, but 2.5 x 3 = 7.5
  // gives 8.
  const Case cases[] = {
      {{}, 5, 5}, {{4.0f, 2.0f}, 5, 20}, {{2.0f}, 5, 10}, {{2.5f}, 5, 12}, {{2.5f}, 3, 8}, {{1.5f}, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.amount) + " x " + (c.multipliers.empty() ? "none" : std::to_string(c.multipliers[0])));
    Var::gameSaveData().rewardProgressMultiplier = c.multipliers;
    Orvanta::gameConfig().progressDefaultRewardAmount = c.amount;
    EXPECT_EQ(Var::GetRaceXPReward(), c.xp);  // halves go to the even neighbour
  }
  Orvanta::gameConfig().rewardGoal = 140;
  EXPECT_EQ(Var::GetNextRewardGoal(), 140);
}

TEST_F(EconomyRewardsTest, ReachingTheGoalGrantsTheFirstFreeRewardItemAndStartsAgain) {
  // Two names are passed over: Skateboard, which a new save already owns, and Ninja, which is
  // unlocked below as a character skin. That leaves Scooter for the first level and Car for the
  // next.
  links_.rewardItemNames = {"Skateboard", "Scooter", "Ninja", "Car"};
  GameSaveData& save = Var::gameSaveData();
  save.unlockedCharSkins.push_back("Ninja");
  // Each level gained uses up the front multiplier: {4, 2} becomes {2} after the first level and
  // is empty after the second.
  save.rewardProgressMultiplier = {4.0f, 2.0f};
  save.experience = 95;
  const Rewards::XpGain gain = Rewards::GainExperience(20);
  EXPECT_TRUE(gain.reached);
  EXPECT_EQ(gain.from, 95);
  // The returned range is not cut at the goal: 95 + 20 reports 115, although the saved points
  // restart at 0.
  EXPECT_EQ(gain.to, 115);
  const GameSaveData saved = Saved();
  EXPECT_EQ(saved.experience, 0) << "points beyond the goal are dropped";
  EXPECT_EQ(saved.xpLevel, 1);
  EXPECT_EQ(saved.unlockedAdSkins, std::vector<std::string>{"Scooter"});
  EXPECT_EQ(saved.rewardProgressMultiplier, std::vector<float>{2.0f});

  // Short of the goal the points are kept.
  const Rewards::XpGain short_ = Rewards::GainExperience(10);
  EXPECT_FALSE(short_.reached);
  EXPECT_EQ(Saved().experience, 10);
  // The next level grants the next item; with none left nothing more is granted.
  Var::AdvanceRewardLevel();
  // This call finds neither a free item nor a multiplier left, yet still raises the level from 2
  // to 3.
  Var::AdvanceRewardLevel();
  EXPECT_EQ(Saved().unlockedAdSkins, (std::vector<std::string>{"Scooter", "Car"}));
  EXPECT_EQ(Saved().xpLevel, 3);
  EXPECT_TRUE(Saved().rewardProgressMultiplier.empty());
}

TEST_F(EconomyRewardsTest, TheBarLeadsToAFreeItemOrAChestOfGems) {
  using Item = Rewards::RewardItem;
  // The flag marks a character skin, which is looked up in unlockedCharSkins; the other items are
  // looked up in unlockedVehicles.
  const std::vector<Item> items = {{"Skateboard", false}, {"Scooter", false}, {"Ninja", true}};
  struct Case {
    const char* name;
    std::vector<std::string> owned;
    std::vector<std::string> granted;
    int xpLevel;
    Rewards::RewardType type;
    const char* item;
    // The grants expected after the choice. Choosing an item does not record it as granted; the
    // list changes only when each item not owned has been granted already, and then it is emptied
    // so the round can begin again with Scooter.
    std::vector<std::string> grantedAfter;
  };
  const Case cases[] = {
      {"first free item", {"Skateboard"}, {}, 0, Rewards::RewardType::Item, "Scooter", {}},
      {"granted items are passed over", {"Skateboard"}, {"Scooter"}, 1, Rewards::RewardType::Item, "Ninja", {"Scooter"}},
      {"every item granted: the grants again", {"Skateboard"}, {"Scooter", "Ninja"}, 1, Rewards::RewardType::Item,
       "Scooter", {}},
      {"a chest is due every 4th level", {"Skateboard"}, {}, 4, Rewards::RewardType::Currency, "", {}},
      {"level 0 is never due", {}, {}, 0, Rewards::RewardType::Item, "Skateboard", {}},
      {"every item owned", {"Skateboard", "Scooter", "Ninja"}, {}, 1, Rewards::RewardType::Currency, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSaveData& save = Var::gameSaveData();
    save = GameSaveData();
    // A new save already owns something, so both lists are emptied to leave exactly what the case
    // names.
    save.unlockedVehicles.clear();
    save.unlockedCharSkins.clear();
    for (const std::string& name : c.owned) (name == "Ninja" ? save.unlockedCharSkins : save.unlockedVehicles).push_back(name);
    save.unlockedAdSkins = c.granted;
    save.xpLevel = c.xpLevel;
    const Rewards::Reward reward = Rewards::ChooseReward(items);
    EXPECT_EQ(reward.type, c.type);
    if (c.type == Rewards::RewardType::Item) EXPECT_EQ(reward.item.name, c.item);
    EXPECT_EQ(Var::gameSaveData().unlockedAdSkins, c.grantedAfter);
  }
  Orvanta::gameConfig().progressRewardChestAppearFrequency = 0;
  Var::gameSaveData() = GameSaveData();
  // Level 4 brings a chest in the table above, so only the frequency can change the answer here.
  Var::gameSaveData().xpLevel = 4;
  EXPECT_EQ(Rewards::ChooseReward(items).type, Rewards::RewardType::Item) << "a frequency of 0 never makes a chest due";
}

TEST_F(EconomyRewardsTest, ProgressBarFillsTo650UnitsAndShowsWholePercents) {
  // The offset is the empty part of the bar: 50 of 100 leaves half of 650, so -325. Progress
  // beyond the goal is capped at 0, or the bar would run past its end.
  EXPECT_FLOAT_EQ(Rewards::ProgressBarRightOffset(0, 100), -650.0f);
  EXPECT_FLOAT_EQ(Rewards::ProgressBarRightOffset(50, 100), -325.0f);
  EXPECT_FLOAT_EQ(Rewards::ProgressBarRightOffset(130, 100), 0.0f);
  // The percentage is cut, not rounded, so the text cannot claim more than was reached.
  EXPECT_EQ(Rewards::ProgressText(37.9f, 100), "37%");
  EXPECT_EQ(Rewards::ProgressText(-5, 100), "0%");
  EXPECT_EQ(Rewards::ProgressText(5, 0), "100%") << "a goal of nothing is full, not a division by zero";
}

TEST_F(EconomyRewardsTest, TheBonusLevelPaysItsCoinsAndTheBaseAndTheAdFiveTimesMore) {
  // The base of 1000 is added to the collected coins, 250 + 1000 = 1250, and the ad amount is five
  // times that sum, 6250.
  EXPECT_DOUBLE_EQ(Rewards::BonusBaseCurrency(250), 1250);
  EXPECT_DOUBLE_EQ(Rewards::BonusAdCurrency(250), 6250);
  // 250.7 coins make 1250.7, and the fraction is dropped on the way into the balance.
  EXPECT_EQ(Rewards::PayCoins(Rewards::BonusBaseCurrency(250.7)), 1250);
  EXPECT_DOUBLE_EQ(SavedBalance(Type::Coins), 1250);
}

TEST_F(EconomyRewardsTest, AChargeTheBalanceCannotCoverIsRefusedAndChangesNothing) {
  Wallet::Pay(Type::Coins, 150, false);
  // Comparing the whole text of the file catches a refused charge that alters any field, not just
  // the balance.
  const std::string before = ReadFile(SavePath());
  EXPECT_FALSE(Wallet::TrySpend(Type::Coins, 200));
  EXPECT_FALSE(Wallet::TrySpend(Type::Coins, -10)) << "a negative price would be a payment";
  EXPECT_EQ(ReadFile(SavePath()), before);
  // A price equal to the balance is accepted; only a higher one is refused.
  EXPECT_TRUE(Wallet::TrySpend(Type::Coins, 150));
  EXPECT_DOUBLE_EQ(SavedBalance(Type::Coins), 0);
  Wallet::Pay(Type::Coins, -40, false);
  EXPECT_DOUBLE_EQ(Wallet::Balance(Type::Coins), 0) << "paying a negative amount takes nothing";
  // Even a caller that skipped the check cannot take the balance below zero.
  Var::gameSaveData().AddCurrency(Type::Coins, -30);
  EXPECT_DOUBLE_EQ(Wallet::Balance(Type::Coins), 0);
}

TEST_F(EconomyRewardsTest, ABurstIsSavedWhenItStartsAndShowsUnitByUnitAsItsIconsLand) {
  struct Case {
    int value;
    int icons;
    int remainder;
  };
  // At most 40 icons fly and each carries one unit; what is left over arrives in one piece. So
  // 1000 gives 40 icons and a remainder of 960, while 40 needs no remainder and 41 leaves 1. Zero
  // and negative values fly nothing and pay nothing.
  const Case cases[] = {{25, 25, 0}, {1000, 40, 960}, {40, 40, 0}, {41, 40, 1}, {0, 0, 0}, {-5, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Var::gameSaveData() = GameSaveData();
    Var::gameSaveData().Save();
    // Units held back by an earlier case would lower the shown balance of this one.
    Wallet::ReleaseAll();
    // With true the constructor itself pays and saves the full value, holding all of it back from
    // the counter. Landings then release it one unit at a time, and RemainderArrived releases the
    // rest.
    RewardBurst burst(Type::Gems, c.value, true);
    EXPECT_EQ(burst.icons(), c.icons);
    EXPECT_EQ(burst.remainder(), c.remainder);
    const double paid = std::max(0, c.value);
    EXPECT_DOUBLE_EQ(SavedBalance(Type::Gems), paid) << "the save holds the reward before any icon lands";
    EXPECT_DOUBLE_EQ(Wallet::Shown(Type::Gems), 0);
    for (int i = 0; i < burst.icons(); ++i) {
      burst.IconLanded();
      EXPECT_DOUBLE_EQ(Wallet::Shown(Type::Gems), i + 1);
    }
    burst.IconLanded();  // a stray landing releases nothing more
    EXPECT_EQ(burst.done(), c.remainder == 0);
    // Also called when the remainder is 0, where it must change nothing.
    burst.RemainderArrived();
    EXPECT_TRUE(burst.done());
    EXPECT_DOUBLE_EQ(Wallet::Shown(Type::Gems), SavedBalance(Type::Gems)) << "screen and save agree once it ends";
  }
}

TEST_F(EconomyRewardsTest, ABurstOfUnitsPaidBeforeOnlyShowsThem) {
  // The last argument of Pay holds the units back, so they are saved but not yet shown. The burst
  // below gets false and only releases them; with true the save would end at 60.
  Wallet::Pay(Type::Coins, 30, true);
  EXPECT_DOUBLE_EQ(Wallet::Shown(Type::Coins), 0);
  RewardBurst burst(Type::Coins, 30, false);
  for (int i = 0; i < 30; ++i) burst.IconLanded();
  EXPECT_DOUBLE_EQ(Wallet::Shown(Type::Coins), 30);
  EXPECT_DOUBLE_EQ(SavedBalance(Type::Coins), 30) << "paid once, not twice";
}

// Every rewarded extra of the level complete screen over every ad outcome: the reward moves
// exactly when the ad was watched, the screen's buttons come back otherwise, and the file
// matches what the counters show once the bursts are over.
TEST_F(EconomyRewardsTest, RewardedExtrasPayOnlyForAWatchedAd) {
  links_.rewardItemNames = {"Scooter"};
  // One row per extra: grant is what the screen would run after a watched ad, and check compares
  // the save read from the file with the amount due or with an untouched save.
  struct Extra {
    const char* name;
    const char* place;
    std::function<void()> grant;
    std::function<void(const GameSaveData&, bool earned)> check;
  };
  const Rewards::Reward skin{Rewards::RewardType::Item, {"Scooter", false}};
  // A default Reward is the chest, worth 100 gems. The x5 row starts from 250 coins, hence 6250.
  const std::vector<Extra> extras = {
      {"more gems", "ad_rewarded_collect_more_normal_level", [] { Rewards::PayMoreGems(); },
       [](const GameSaveData& s, bool earned) { EXPECT_EQ(GameSaveData(s).GetCurrency(Type::Gems), earned ? 40 : 0); }},
      {"bonus x5", "ad_rewarded_collect_more_bonus_level", [] { Rewards::PayCoins(Rewards::BonusAdCurrency(250)); },
       [](const GameSaveData& s, bool earned) { EXPECT_EQ(GameSaveData(s).GetCurrency(Type::Coins), earned ? 6250 : 0); }},
      {"double experience", "ad_rewarded_collect_double_xp", [] { Rewards::GainExperience(Var::GetRaceXPReward()); },
       [](const GameSaveData& s, bool earned) { EXPECT_EQ(s.experience, earned ? 5 : 0); }},
      {"claim the skin", "ad_rewarded_xp_reward_unlock", [skin] { Rewards::ClaimReward(skin); },
       [](const GameSaveData& s, bool earned) {
         // Claiming does two things: it adds the skin to the owned vehicles and also puts it on.
         EXPECT_EQ(s.currentSkinName, earned ? "Scooter" : "Skateboard");
         EXPECT_EQ(s.unlockedVehicles.size(), earned ? 2u : 1u);
       }},
      {"claim the gem chest", "ad_rewarded_xp_reward_unlock",
       [] { Rewards::ClaimReward(Rewards::Reward{}); },
       [](const GameSaveData& s, bool earned) { EXPECT_EQ(GameSaveData(s).GetCurrency(Type::Gems), earned ? 100 : 0); }},
  };
  const Outcome outcomes[] = {Outcome::Earned, Outcome::ClosedEarly, Outcome::Unavailable};
  for (const Extra& extra : extras) {
    for (const Outcome outcome : outcomes) {
      SCOPED_TRACE(std::string(extra.name) + ", " + AdPresenter::OutcomeName(outcome));
      // Each pairing of extra and outcome starts from a new saved file with nothing held back, so
      // one grant cannot make up for another.
      Var::gameSaveData() = GameSaveData();
      Var::gameSaveData().Save();
      Wallet::ReleaseAll();
      Orvanta::adService().SetPresenter(std::make_shared<ScriptedAdPresenter>(std::vector<Outcome>{outcome}));
      std::vector<bool> interactable;
      RewardedAdFlow flow;
      // The scripted presenter answers before Show returns, so the result can be checked straight
      // away without running frames.
      ASSERT_TRUE(flow.Show(extra.place, {[&](bool on) { interactable.push_back(on); }, extra.grant, nullptr}));
      const bool earned = outcome == Outcome::Earned;
      EXPECT_EQ(flow.granted(), earned ? 1 : 0);
      EXPECT_EQ(interactable, earned ? std::vector<bool>{false} : (std::vector<bool>{false, true}))
          << "off while the ad plays; back on only when nothing was granted";
      extra.check(Saved(), earned);
      EXPECT_GE(Saved().GetCurrency(Type::Gems), 0);
      EXPECT_GE(Saved().GetCurrency(Type::Coins), 0);
      // The bursts of the grant land: the counters then show what the file holds.
      Wallet::ReleaseAll();
      EXPECT_EQ(Wallet::Shown(Type::Gems), Saved().GetCurrency(Type::Gems));
      EXPECT_EQ(Wallet::Shown(Type::Coins), Saved().GetCurrency(Type::Coins));
    }
  }
}

TEST_F(EconomyRewardsTest, AnAdCallbackAfterItsScreenIsGoneGrantsNothing) {
  // A presenter that keeps the ad open until told.
  struct Held : AdPresenter {
    bool IsAvailable(Kind, const std::string&) override { return true; }
    // Stores the callback instead of running it, which lets the test end the ad after the flow has
    // been destroyed.
    void Present(Kind, const std::string&, Done done) override { pending = std::move(done); }
    void ShowBanner() override {}
    Done pending;
  };
  auto held = std::make_shared<Held>();
  Orvanta::adService().SetPresenter(held);
  int grants = 0;
  {
    // The flow lives only in this block and dies while its ad is still open, as when a player
    // leaves the screen.
    RewardedAdFlow flow;
    ASSERT_TRUE(flow.Show("ad_rewarded_collect_more_normal_level", {nullptr, [&] { ++grants; }, nullptr}));
    EXPECT_FALSE(flow.Show("ad_rewarded_collect_more_normal_level", {nullptr, [&] { ++grants; }, nullptr}))
        << "a second tap while the ad plays is ignored";
  }
  ASSERT_TRUE(held->pending);
  // The presenter still owns the callback and may call it late. It has to notice that its flow is
  // gone, neither touching the dead object nor running the grant.
  held->pending(Outcome::Earned);
  EXPECT_EQ(grants, 0);
}
