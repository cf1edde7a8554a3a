/*
 * Checks the progression, reward and currency rules behind Var by setting up the shared save
 * record, calling one operation and comparing the result. The record, the settings and
 * Orvanta::gameConfig() are shared state, while links_ and today_ of the fixture stand in for the
 * scene and the calendar. Many tests also parse the save file again, which shows that the
 * operation itself saved its change. Tables whose cases are independent start each one from a new
 * GameSaveData; the environment cycle and the daily rewards carry state from one step to the next,
 * so there the order of the rows matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/storage/json_record.hpp"
#include "game/core/var.hpp"
#include "game/services/orvanta.hpp"
#include "support/var_fixture.hpp"

using namespace velora;
using velora::test::VarFixture;
namespace jr = velora::json_record;
using Type = Currency::CurrencyType;

namespace {

class VarTest : public VarFixture {
 public:
  // The position in the level cycle, gathered so that one comparison covers it all. It is public
  // because the stream operator outside the class needs it.
  struct Counters {
    int overall, stage, environment;
    bool bonusNext;
    bool operator==(const Counters&) const = default;
  };

 protected:
  // The values are matched to the members of Counters by position, so a change of order has to be
  // made in both places.
  static Counters Now() {
    const GameSaveData& d = Var::gameSaveData();
    return {d.levelPack.overallLevel, d.environmentStageId, d.environmentId, d.transitionLevelActive};
  }
  // Parses the file anew at each call, so a change made only in memory shows up as a difference.
  static GameSaveData Saved() { return jr::FromText<GameSaveData>(ReadFile(SavePath())); }
};

// Stands in the same namespace as VarTest, where googletest finds it by argument-dependent lookup
// and prints the counters when a comparison fails.
std::ostream& operator<<(std::ostream& out, const VarTest::Counters& c) {
  return out << "{overall " << c.overall << ", stage " << c.stage << ", environment " << c.environment
             << (c.bonusNext ? ", bonus next}" : "}");
}

}  // namespace

TEST_F(VarTest, EnvironmentCycleWithBonusLevels) {
  links_.environmentCount = 2;
  // Each row is the state after one more win, starting from a fresh record. Winning stage 2 only
  // sets the bonus flag and leaves the overall counter at 2; winning the bonus level then moves it
  // to 3, clears the flag and enters the next environment at stage 0. Each environment thus takes
  // four wins but adds three levels, which is why eight wins end at 6.
  const std::vector<Counters> afterEachWin = {
      {1, 1, 0, false}, {2, 2, 0, false}, {2, 2, 0, true},  // stage 2 won: the bonus level comes next
      {3, 0, 1, false},                                     // bonus finished: next environment
      {4, 1, 1, false}, {5, 2, 1, false}, {5, 2, 1, true},
      {6, 0, 0, false},                                     // past the last environment: back to 0
  };
  for (size_t i = 0; i < afterEachWin.size(); ++i) {
    Var::AdvanceLevel();
    EXPECT_EQ(Now(), afterEachWin[i]) << "after win " << i + 1;
  }
  // The links hear of bonus wins too, so this counts 8 where the overall counter says 6.
  EXPECT_EQ(links_.levelsCompleted, 8);
  const GameSaveData saved = Saved();
  EXPECT_EQ(saved.levelPack.overallLevel, 6) << "every advance is saved";
  EXPECT_EQ(saved.environmentId, 0);
}

TEST_F(VarTest, EnvironmentCycleWithoutBonusLevels) {
  struct Case {
    int bonusLevelEnabled;
    int stageCount;
    int environments;
    std::vector<Counters> afterEachWin;
  };
  // Without a bonus level, winning the last stage changes the environment at once. With one stage
  // and two environments the index therefore alternates 1, 0, 1. In the last row the bonus level
  // is on with a single stage: the first win only sets the flag, and the second advances the
  // counter and the environment.
  const Case cases[] = {
      {0, 3, 3, {{1, 1, 0, false}, {2, 2, 0, false}, {3, 0, 1, false}, {4, 1, 1, false}}},
      {2, 3, 3, {{1, 1, 0, false}, {2, 2, 0, false}, {3, 0, 1, false}}},  // only 1 switches on
      {0, 1, 2, {{1, 0, 1, false}, {2, 0, 0, false}, {3, 0, 1, false}}},
      {0, 2, 0, {{1, 1, 0, false}, {2, 0, 0, false}}},                    // no registry: index stays 0
      {1, 1, 2, {{0, 0, 0, true}, {1, 0, 1, false}, {1, 0, 1, true}, {2, 0, 0, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("bonus " + std::to_string(c.bonusLevelEnabled) + ", stages " + std::to_string(c.stageCount) +
                 ", environments " + std::to_string(c.environments));
    Var::gameSaveData() = GameSaveData();
    Orvanta::gameConfig().bonusLevelEnabled = c.bonusLevelEnabled;
    Orvanta::gameConfig().environmentStageCount = c.stageCount;
    links_.environmentCount = c.environments;
    for (size_t i = 0; i < c.afterEachWin.size(); ++i) {
      Var::AdvanceLevel();
      EXPECT_EQ(Now(), c.afterEachWin[i]) << "after win " << i + 1;
    }
  }
}

TEST_F(VarTest, TutorialWinsPayCoinsUntilTheLastTutorialThenBasicLevelsCount) {
  // With two tutorials, the first two wins pay 150 coins each. The third win pays nothing and
  // moves basicLevel instead, so the balance stays at 300.
  links_.tutorialLevelCount = 2;
  Var::gameSaveData().levelPack.lostInARow = 4;
  Var::AdvanceLevel();
  LevelPack& pack = Var::gameSaveData().levelPack;
  EXPECT_EQ(pack.tutorialLevel, 1);
  EXPECT_FALSE(pack.allTutorialsFinished);
  EXPECT_EQ(pack.lostInARow, 0);
  EXPECT_EQ(Var::gameSaveData().GetCurrency(Type::Coins), 150);
  Var::AdvanceLevel();
  EXPECT_EQ(pack.tutorialLevel, 2);
  EXPECT_TRUE(pack.allTutorialsFinished);
  EXPECT_EQ(Var::gameSaveData().GetCurrency(Type::Coins), 300);
  Var::AdvanceLevel();  // stage 2: the bonus level is next, but the basic counter moves
  EXPECT_EQ(pack.basicLevel, 1);
  EXPECT_EQ(Var::gameSaveData().GetCurrency(Type::Coins), 300);
  Var::AdvanceLevel();  // the bonus level itself moves neither counter
  EXPECT_EQ(pack.basicLevel, 1);
  EXPECT_EQ(pack.tutorialLevel, 2);
  EXPECT_EQ(Saved().levelPack.basicLevel, 1);
  EXPECT_EQ(Saved().currency[0].amount, 300.0);
}

TEST_F(VarTest, RandomizedContentSetRotationMovesEveryThirdContentLevel) {
  struct Case {
    int contentLevel;
    std::vector<std::string> before, after;
  };
  // An entry leaves the list only when the content level is a multiple of 3 above zero: 3 and 6
  // remove one, 4 does not, and neither does 0. The entry that goes is the first, which here also
  // bears the number of the level. Level 9 meets an empty list and leaves it empty.
  const Case cases[] = {
      {3, {"ContentSet3", "ContentSet6"}, {"ContentSet6"}},
      {6, {"ContentSet6"}, {}},
      {4, {"ContentSet3", "ContentSet6"}, {"ContentSet3", "ContentSet6"}},
      {0, {"ContentSet3"}, {"ContentSet3"}},
      {9, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contentLevel);
    Var::gameSaveData() = GameSaveData();
    Var::gameSaveData().randomizedContentSets = c.before;
    links_.randomizedContentLevel = c.contentLevel;
    Var::AdvanceLevel();
    EXPECT_EQ(Var::gameSaveData().randomizedContentSets, c.after);
    EXPECT_EQ(Saved().randomizedContentSets, c.after);
  }
}

TEST_F(VarTest, RhythmBagsDropThePlayedRhythmAndRefillInListOrder) {
  struct Case {
    const char* name;
    bool bonus;
    std::string played;
    std::vector<std::string> bag, after;
  };
  links_.trackRhythms = {"COOJVcoore", "ccTT", "RRss"};
  links_.bonusTrackRhythms = {"ce", "cc"};
  // One win removes one copy of the played rhythm, so a bag with "ccTT" twice keeps the other. A
  // bag that is empty afterwards is filled with the whole list in its order, whether the win
  // emptied it or it was empty before. A rhythm that is not in the bag changes nothing.
  const Case cases[] = {
      {"first occurrence only", false, "ccTT", {"RRss", "ccTT", "ccTT"}, {"RRss", "ccTT"}},
      {"last one refills", false, "ccTT", {"ccTT"}, {"COOJVcoore", "ccTT", "RRss"}},
      {"rhythm not in the bag", false, "xx", {"RRss"}, {"RRss"}},
      {"hand-made level", false, "", {"RRss"}, {"RRss"}},
      {"an empty bag refills", false, "", {}, {"COOJVcoore", "ccTT", "RRss"}},
      {"bonus bag", true, "ce", {"cc", "ce"}, {"cc"}},
      {"bonus bag refills", true, "ce", {"ce"}, {"ce", "cc"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Var::gameSaveData() = GameSaveData();
    Var::gameSaveData().transitionLevelActive = c.bonus;
    Var::gameSaveData().environmentStageId = c.bonus ? 2 : 0;
    // The bag of the other kind gets a marker, which would vanish if the win touched or refilled
    // the wrong bag.
    const std::vector<std::string> untouched = {"keep"};
    (c.bonus ? Var::gameSaveData().bonusRhythmShuffleBag : Var::gameSaveData().trackRhythmShuffleBag) = c.bag;
    (c.bonus ? Var::gameSaveData().trackRhythmShuffleBag : Var::gameSaveData().bonusRhythmShuffleBag) = untouched;
    links_.rhythmString = c.played;
    Var::AdvanceLevel();
    const GameSaveData saved = Saved();
    EXPECT_EQ(c.bonus ? saved.bonusRhythmShuffleBag : saved.trackRhythmShuffleBag, c.after);
    EXPECT_EQ(c.bonus ? saved.trackRhythmShuffleBag : saved.bonusRhythmShuffleBag, untouched);
  }
}

TEST_F(VarTest, PlayerSkillMovesInStepsWithinItsBounds) {
  struct Case {
    float before;
    bool won;
    float after;
  };
  // A win adds 0.025 and a loss takes 0.05, and the result is held within 0.5 and 1. So 0.98 won
  // gives 1.005 and ends at 1, and 0.52 lost gives 0.47 and ends at 0.5. Values that start
  // outside, such as 1.7, are pulled back by the same step.
  const Case cases[] = {{1.0f, true, 1.0f},     {0.98f, true, 1.0f},   {0.9f, true, 0.925f},
                        {0.5f, false, 0.5f},    {0.52f, false, 0.5f},  {0.8f, false, 0.75f},
                        {1.7f, false, 1.0f},    {0.1f, true, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + (c.won ? " won" : " lost"));
    Var::gameSaveData().playerSkill = c.before;
    c.won ? Var::IncreasePlayerSkill() : Var::DecreasePlayerSkill();
    EXPECT_FLOAT_EQ(Var::gameSaveData().playerSkill, c.after);
    EXPECT_FLOAT_EQ(Saved().playerSkill, c.after);
  }
}

TEST_F(VarTest, DailyMultipliersRefillOnANewDayOnly) {
  GameSaveData& d = Var::gameSaveData();
  Var::CheckNextDayRewards();  // first day ever
  EXPECT_EQ(d.lastDayPlayed, "05/12/2021 00:00:00");
  EXPECT_EQ(d.rewardProgressMultiplier, (std::vector<float>{4.0f, 2.0f}));
  EXPECT_EQ(Saved().rewardProgressMultiplier, (std::vector<float>{4.0f, 2.0f}));

  d.rewardProgressMultiplier = {2.0f};  // one level-up consumed the first multiplier
  Var::CheckNextDayRewards();           // same day
  EXPECT_EQ(d.rewardProgressMultiplier, std::vector<float>{2.0f});
  EXPECT_EQ(d.lastDayPlayed, "05/12/2021 00:00:00");

  struct Case {
    const char* name;
    DateTime today;
    bool refill;
  };
  // The rows build on each other, as each compares its day with the one the row before stored. The
  // clock set back to 30 December 2021 is measured against 1 January 2022: it gives no refill and
  // leaves the later date in place.
  const Case cases[] = {
      {"next day", {2021, 5, 13}, true},
      {"same day again", {2021, 5, 13}, false},
      {"over a month end", {2021, 6, 1}, true},
      {"over a year end", {2022, 1, 1}, true},
      {"clock set back", {2021, 12, 30}, false},
      {"leap day", {2024, 2, 29}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = d.lastDayPlayed;
    d.rewardProgressMultiplier.clear();
    today_ = c.today;
    Var::CheckNextDayRewards();
    EXPECT_EQ(d.rewardProgressMultiplier.size(), c.refill ? 2u : 0u);
    EXPECT_EQ(d.lastDayPlayed, c.refill ? c.today.ToInvariantString() : before);
    EXPECT_EQ(Saved().lastDayPlayed, d.lastDayPlayed);
  }
  // A reference with a time of day counts a full day from that moment.
  d.lastDayPlayed = "03/01/2024 12:00:00";
  // From noon on 1 March to midnight at the start of 2 March is only 12 hours, so no refill is due
  // although the calendar day has changed.
  today_ = {2024, 3, 2};
  d.rewardProgressMultiplier.clear();
  Var::CheckNextDayRewards();
  EXPECT_TRUE(d.rewardProgressMultiplier.empty());
}

TEST_F(VarTest, RefilledMultipliersAreNeverBelowOne) {
  struct Case {
    float first, second;
    std::vector<float> expected;
  };
  const Case cases[] = {{4, 2, {4, 2}}, {1, 0.5f, {1, 1}}, {0, 3, {1, 3}}, {1.5f, -2, {1.5f, 1}}};
  for (const auto& c : cases) {
    // A fresh record has no last day played, so the check below refills in every case.
    Var::gameSaveData() = GameSaveData();
    Orvanta::gameConfig().progressFirstRewardMultiplier = c.first;
    Orvanta::gameConfig().progressSecondRewardMultiplier = c.second;
    Var::CheckNextDayRewards();
    EXPECT_EQ(Var::gameSaveData().rewardProgressMultiplier, c.expected) << c.first << ", " << c.second;
  }
}

TEST_F(VarTest, CurrencyBalancesRoundDownThroughSinglePrecision) {
  struct Case {
    double amount;
    double shown;
  };
  // The amount is first converted to float and then rounded down. 10.99999999 has 11 as its
  // nearest float and so shows 11, while 16777217 is 2^24 + 1, which a float cannot hold, and
  // shows 16777216. Rounding goes down and not towards zero, so -0.5 shows -1.
  const Case cases[] = {{10.9, 10}, {10.0, 10}, {0.999, 0}, {10.99999999, 11},  // single precision rounds up first
                        {16777217.0, 16777216}, {-0.5, -1}};
  GameSaveData& d = Var::gameSaveData();
  for (const auto& c : cases) {
    d.currency[0].amount = c.amount;
    EXPECT_EQ(d.GetCurrency(Type::Coins), c.shown) << c.amount;
  }
  EXPECT_EQ(d.GetCurrency(Type::Gems), 0);
  ASSERT_EQ(d.currency.size(), 2u) << "asking for a missing balance appends it";
  EXPECT_EQ(d.currency[1].currencyType, Type::Gems);
  // AddCurrency returns the new balance exactly, without the rounding of GetCurrency.
  EXPECT_EQ(d.AddCurrency(Type::Gems, 2.5), 2.5);
  EXPECT_EQ(d.AddCurrency(Type::Gems, 2.5), 5.0);
  d.currency = {};
  EXPECT_EQ(d.AddCurrency(Type::Coins, 7.25), 7.25);
  EXPECT_EQ(d.currency.size(), 1u);
  d.currency.emplace_back(Type::Coins, 100.0);  // a second entry of the same type is never used
  // The first entry of a type is the one in use: 7.25 + 1 gives 8.25, and the 100 behind it is
  // left out.
  EXPECT_EQ(d.AddCurrency(Type::Coins, 1), 8.25);
  EXPECT_EQ(d.GetCurrency(Type::Coins), 8);
}

TEST_F(VarTest, DefaultSkinsGiveTheStartVehicle) {
  struct Case {
    const char* name;
    bool freshInstall;
    bool skinKnown;
    bool rewardItem;
    std::vector<std::string> vehicles, adSkins;
    std::string equipped;
    std::vector<std::string> vehiclesAfter, adSkinsAfter;
  };
  const Case cases[] = {
      {"fresh install: the start vehicle alone, equipped", true, true, false, {"Skateboard"}, {}, "Wheel",
       {"Wheel"}, {}},
      {"later start: added to what is owned", false, true, false, {"Skateboard"}, {}, "Skateboard",
       {"Skateboard", "Wheel"}, {}},
      {"already owned: not twice", false, true, false, {"Wheel", "Skateboard"}, {}, "Skateboard",
       {"Wheel", "Skateboard"}, {}},
      {"granted as a reward item: moved out of the ad skins", false, true, true, {"Skateboard"}, {"Wheel", "Zap"},
       "Skateboard", {"Skateboard", "Wheel"}, {"Zap"}},
      {"not a reward item: ad skins untouched", false, true, false, {"Skateboard"}, {"Wheel"}, "Skateboard",
       {"Skateboard", "Wheel"}, {"Wheel"}},
      {"unknown skin: nothing given", true, false, false, {"Skateboard"}, {}, "Skateboard", {"Skateboard"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    links_.vehicleSkins.clear();
    if (c.skinKnown) links_.vehicleSkins = {{"Wheel", {"Wheel", c.rewardItem}}};
    GameSaveData& d = Var::gameSaveData();
    d = GameSaveData();
    d.freshInstall = c.freshInstall;
    d.unlockedVehicles = c.vehicles;
    d.unlockedAdSkins = c.adSkins;
    Var::AddDefaultsSkinToList();
    // The flag is cleared even when the skin is unknown and nothing was given, so a later start no
    // longer counts as a fresh install.
    EXPECT_FALSE(d.freshInstall);
    EXPECT_EQ(d.currentSkinName, c.equipped);
    EXPECT_EQ(d.unlockedVehicles, c.vehiclesAfter);
    EXPECT_EQ(d.unlockedAdSkins, c.adSkinsAfter);
    EXPECT_EQ(Saved().unlockedVehicles, c.vehiclesAfter);
  }
  Orvanta::gameConfig().startVehicle = "Rocket";
  links_.vehicleSkins = {{"Wheel", {"Wheel", false}}, {"Rocket", {"Rocket", false}}};
  Var::gameSaveData() = GameSaveData();
  Var::AddDefaultsSkinToList();
  EXPECT_EQ(Var::gameSaveData().currentSkinName, "Rocket");
}

TEST_F(VarTest, SmallAnswers) {
  struct RateCase {
    bool showed;
    int overallLevel;
    int afterLevel;
    bool show;
  };
  // The question is due once the overall level has reached the configured one and it has not been
  // shown: 1 against 1 asks, 4 against 5 does not, and a limit of 0 asks at once.
  for (const RateCase c : {RateCase{false, 1, 1, true}, RateCase{false, 0, 1, false}, RateCase{true, 5, 1, false},
                           RateCase{false, 4, 5, false}, RateCase{false, 0, 0, true}}) {
    Var::gameSaveData().showedRateUs = c.showed;
    Var::gameSaveData().levelPack.overallLevel = c.overallLevel;
    Orvanta::gameConfig().rate_us_after_level = c.afterLevel;
    EXPECT_EQ(Var::ShouldShowRateUs(), c.show) << c.showed << " " << c.overallLevel << " " << c.afterLevel;
  }

  EXPECT_FALSE(Var::WithinEffectsRange(Vec3(0))) << "no camera, no effects";
  // The range ends just below 300 units. From z = 100, the point at 399.9 is 299.9 away and
  // counts, while 400 is exactly 300 away and does not. The last point shows that height matters:
  // it is only 100 away on the ground but about 316 in all.
  links_.cameraPosition = Vec3(10, 0, 100);
  EXPECT_TRUE(Var::WithinEffectsRange(Vec3(10, 0, 100)));
  EXPECT_TRUE(Var::WithinEffectsRange(Vec3(10, 0, 399.9f)));
  EXPECT_FALSE(Var::WithinEffectsRange(Vec3(10, 0, 400)));
  EXPECT_FALSE(Var::WithinEffectsRange(Vec3(10, 300, 0)));

  Var::settingsSaveData().audioEnabled = false;
  Var::settingsSaveData().steerSensitivity = 1.9f;
  Var::RefreshSettingsValues();
  ASSERT_EQ(links_.appliedSettings.size(), 1u);
  EXPECT_FALSE(links_.appliedSettings[0].audioEnabled);
  EXPECT_FLOAT_EQ(links_.appliedSettings[0].steerSensitivity, 1.9f);
}

TEST_F(VarTest, WithoutSceneLinksTheCountersStillMoveByTheirRules) {
  Var::SetLinks(nullptr);
  Var::gameSaveData().Load();
  EXPECT_EQ(Var::gameSaveData().unlockedVehicles, std::vector<std::string>{"Skateboard"}) << "no skin registry";
  Var::AdvanceLevel();  // no tutorial list: the first win finishes the tutorials
  EXPECT_TRUE(Var::gameSaveData().levelPack.allTutorialsFinished);
  EXPECT_FALSE(Var::WithinEffectsRange(Vec3(0)));
  Var::settingsSaveData().Save();
  EXPECT_EQ(Log::ErrorCount(), 0);
}

#include "game/scene/game_var_links.hpp"
#include "game/world/track_content.hpp"

// The game's own links must report the authored environments, or the cycle would never leave
// the first one.
TEST_F(VarTest, GameLinksCountTheAuthoredEnvironments) {
  GameVarLinks gameLinks;
  const int authored = static_cast<int>(TrackContent::Get().environments.size());
  ASSERT_GE(authored, 2);
  EXPECT_EQ(gameLinks.EnvironmentCount(), authored);
  Var::SetLinks(&gameLinks);
  // Puts the record straight into a bonus level after stage 2, with the tutorials done, so that a
  // single win must change the environment.
  const auto winBonusLevelOf = [](int environment) {
    GameSaveData& d = Var::gameSaveData();
    d.levelPack.allTutorialsFinished = true;
    d.environmentId = environment;
    d.environmentStageId = 2;
    d.transitionLevelActive = true;  // the bonus level is being played
    Var::AdvanceLevel();
    return d.environmentId;
  };
  EXPECT_EQ(winBonusLevelOf(0), 1);
  EXPECT_EQ(winBonusLevelOf(authored - 1), 0);
  // gameLinks is a local object, so Var must be pointed back at the fixture's links before it is
  // destroyed.
  Var::SetLinks(&links_);
}
