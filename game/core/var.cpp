/*
 * Moves the player's progression between levels and races and works out prices and rewards from
 * it. The level, skill, day and reward operations change one shared progress record in memory and
 * finish with a save, while the getters only compute from that record and the configuration. Facts
 * about the running game come through the current links, which give empty answers until SetLinks
 * is called. The reward multipliers tie three operations together: the daily check fills the list,
 * the race experience reads its front, and a reached goal removes that front.
 */
#include "game/core/var.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "game/services/orvanta.hpp"
#include "game/util/vibration.hpp"

namespace velora {
namespace {

NoVarLinks& NoLinks() {
  static NoVarLinks none;
  return none;
}
// Returns a reference to the pointer so that SetLinks can assign through it. The pointer does not
// own its target, so an object passed to SetLinks must outlive its use here.
VarLinks*& CurrentLinks() {
  static VarLinks* links = &NoLinks();
  return links;
}
std::function<DateTime()>& TodayOverride() {
  static std::function<DateTime()> today;
  return today;
}

constexpr long long SECONDS_PER_DAY = 24LL * 60 * 60;

}  // namespace

bool Var::loggedIn = false;

Var::GameSaveData& Var::gameSaveData() {
  static GameSaveData data;
  return data;
}

Var::SettingsSaveData& Var::settingsSaveData() {
  static SettingsSaveData data;
  return data;
}

void Var::SetLinks(VarLinks* links) { CurrentLinks() = links ? links : &NoLinks(); }
VarLinks& Var::links() { return *CurrentLinks(); }

void Var::SetTodayForTests(std::function<DateTime()> today) { TodayOverride() = std::move(today); }
DateTime Var::Today() { return TodayOverride() ? TodayOverride()() : DateTime::TodayLocal(); }

void Var::AdvanceLevel() {
  links().CountLevelCompleted();
  GameSaveData& data = gameSaveData();
  const int contentLevel = links().RandomizedContentLevel();
  // The test for a positive level matters because 0 is also divisible by the period. Levels 3, 6
  // and 9 each drop the front content set.
  if (contentLevel > 0 && contentLevel % RANDOMIZED_CONTENT_SET_CHANGE_PERIOD == 0 &&
      !data.randomizedContentSets.empty()) {
    data.randomizedContentSets.erase(data.randomizedContentSets.begin());
    data.Save();
  }
  // The flag still describes the level just played, so it picks which rhythm bag loses an entry
  // before anything below changes it.
  if (data.transitionLevelActive) {
    RefreshBonusRhythms();
    FinishEnvironment();
  } else {
    RefreshTrackRhythms();
    const OrvantaGameConfig& config = Orvanta::gameConfig();
    // Stage ids run from 0 to the count minus 1. With 5 stages, stage 3 moves on to 4, and stage 4
    // leads to the bonus level or ends the environment.
    if (data.environmentStageId <= config.environmentStageCount - 2) {
      data.levelPack.overallLevel += 1;
      data.environmentStageId += 1;
    } else if (config.bonusLevelEnabled == 1) {
      // overallLevel stays put here; FinishEnvironment raises it after the bonus level, so the
      // last stage and its bonus level count as one.
      data.transitionLevelActive = true;
    } else {
      FinishEnvironment();
    }
    LevelPack& pack = data.levelPack;
    if (pack.allTutorialsFinished) {
      pack.basicLevel += 1;
    } else {
      pack.tutorialLevel += 1;
      data.AddCurrency(Currency::CurrencyType::Coins, config.tutorialCoins);
      // The level that completes the tutorials does not raise basicLevel; that starts with the
      // next normal level.
      if (pack.tutorialLevel >= links().TutorialLevelCount()) pack.allTutorialsFinished = true;
    }
  }
  data.levelPack.lostInARow = 0;
  data.Save();
}

// Changes memory only, so the caller has to save. With 4 environments, id 3 becomes 4 and wraps to
// 0; with none, the id also returns to 0.
void Var::FinishEnvironment() {
  GameSaveData& data = gameSaveData();
  data.levelPack.overallLevel += 1;
  data.environmentId += 1;
  if (data.environmentId > links().EnvironmentCount() - 1) data.environmentId = 0;
  data.environmentStageId = 0;
  data.transitionLevelActive = false;
}

// Erases one matching entry, so a rhythm listed twice keeps its other copy. An empty rhythm
// removes nothing, but an empty bag is still refilled, and stays empty if the start-up list is
// empty too.
void Var::RefreshRhythmBag(std::vector<std::string>& bag, const std::vector<std::string>& startUpList) {
  const std::string rhythm = links().CurrentRhythmString();
  if (!rhythm.empty()) {
    const auto played = std::find(bag.begin(), bag.end(), rhythm);
    if (played != bag.end()) bag.erase(played);
  }
  if (bag.empty()) bag = startUpList;
}

void Var::RefreshTrackRhythms() { RefreshRhythmBag(gameSaveData().trackRhythmShuffleBag, links().TrackRhythms()); }

void Var::RefreshBonusRhythms() {
  RefreshRhythmBag(gameSaveData().bonusRhythmShuffleBag, links().BonusTrackRhythms());
}

void Var::IncreasePlayerSkill() {
  GameSaveData& data = gameSaveData();
  // One loss outweighs a win two to one. A skill of 0.99 would rise to 1.015 and is held at 1.0.
  data.playerSkill = math::Clamp(data.playerSkill + PLAYER_SKILL_INCREASE_VALUE, MIN_PLAYER_SKILL, MAX_PLAYER_SKILL);
  data.Save();
}

void Var::DecreasePlayerSkill() {
  GameSaveData& data = gameSaveData();
  data.playerSkill = math::Clamp(data.playerSkill - PLAYER_SKILL_DECREASE_VALUE, MIN_PLAYER_SKILL, MAX_PLAYER_SKILL);
  data.Save();
}

// Leaves exactly two entries, whatever was left over from before. A configured multiplier of 1 or
// less becomes 1, so it never lowers the experience.
void Var::RefillRewardMultipliers(GameSaveData& data) {
  const OrvantaGameConfig& config = Orvanta::gameConfig();
  data.rewardProgressMultiplier.clear();
  data.rewardProgressMultiplier.push_back(config.progressFirstRewardMultiplier > 1 ? config.progressFirstRewardMultiplier
                                                                                   : 1.0f);
  data.rewardProgressMultiplier.push_back(
      config.progressSecondRewardMultiplier > 1 ? config.progressSecondRewardMultiplier : 1.0f);
}

void Var::CheckNextDayRewards() {
  GameSaveData& data = gameSaveData();
  const DateTime today = Today();
  // Starting from today makes the difference below zero when the date was missing or unreadable,
  // so those branches do not refill twice.
  DateTime reference = today;
  if (data.lastDayPlayed.empty()) {
    data.lastDayPlayed = today.ToInvariantString();
    RefillRewardMultipliers(data);
  } else if (const auto parsed = DateTime::ParseInvariant(data.lastDayPlayed)) {
    reference = *parsed;
  } else {
    // A loaded file with such a date is already rejected as unreadable; a record changed in
    // memory starts its day afresh rather than stopping start-up.
    Log::Error("lastDayPlayed \"" + data.lastDayPlayed + "\" is not a date; starting the day afresh");
    data.lastDayPlayed = today.ToInvariantString();
    RefillRewardMultipliers(data);
  }
  if (today.SecondsSinceEpoch() - reference.SecondsSinceEpoch() >= SECONDS_PER_DAY) {
    data.lastDayPlayed = today.ToInvariantString();
    RefillRewardMultipliers(data);
  }
  data.Save();
}

void Var::AddDefaultsSkinToList() { gameSaveData().AddDefaultsSkinToList(); }

// Only reads the record: the answer stays true until something else sets showedRateUs.
bool Var::ShouldShowRateUs() {
  const GameSaveData& data = gameSaveData();
  return !data.showedRateUs && data.levelPack.overallLevel >= Orvanta::gameConfig().rate_us_after_level;
}

namespace {

// The nearest integer, a half going to the even neighbour.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

bool Holds(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

int Var::GetUpgradeLevel(UpgradeType type) {
  const GameSaveData& data = gameSaveData();
  switch (type) {
    case UpgradeType::Speed: return data.speedUpgradeLevel;
    // The coin bonus level lives in flipRewardUpgradeLevel, the same field the chest game's coin
    // amounts read.
    case UpgradeType::CoinBonus: return data.flipRewardUpgradeLevel;
    case UpgradeType::StartBoost: return data.startBoostUpgradeLevel;
  }
  return 0;
}

double Var::GetUpgradePrice(int lvl) { return 5.0 * RoundHalfEven(lvl * 200.0 / 5.0); }

float Var::GetUpgradeValue(UpgradeType type) {
  const OrvantaGameConfig& config = Orvanta::gameConfig();
  // Levels 0 and 1 both give 0, and growth slows toward max. With max 20 and multiplier 10, level
  // 11 gives 20 * 10 / 20 = 10. The check on the sum avoids dividing by zero at level 1 with a
  // zero multiplier.
  auto saturating = [](int level, float max, float multiplier) {
    const float l = static_cast<float>(std::max(level, 1) - 1);
    return l + multiplier > 0.0f ? max * l / (l + multiplier) : 0.0f;
  };
  const int level = GetUpgradeLevel(type);
  switch (type) {
    case UpgradeType::Speed:
      return saturating(level, config.playerSpeedUpgradeMax, config.playerSpeedUpgradeMultiplier);
    case UpgradeType::CoinBonus:
      return 0.9f + 0.1f * static_cast<float>(level);
    case UpgradeType::StartBoost:
      return saturating(level, config.playerSpeedStartBoostMax, config.playerSpeedStartBoostMultiplier);
  }
  return 1.0f;
}

int Var::GetTrackUpgradeValue() {
  const double l = std::max(GetUpgradeLevel(UpgradeType::Speed), 1) - 1;
  // Level 7 gives 24 / 16 = 1.5, which rounds to 2 pieces; from level 71 the value reaches 3.5 and
  // rounds to 4.
  return RoundHalfEven(4.0 * l / (l + 10.0));
}

int Var::GetRaceGemReward(int place) {
  const OrvantaGameConfig& config = Orvanta::gameConfig();
  switch (place) {
    case 1: return config.reward1stPlace;
    case 2: return config.reward2ndPlace;
    case 3: return config.reward3rdPlace;
    default: break;
  }
  // The lower bound wins when the configuration leaves no room between the bounds.
  int gems = config.reward3rdPlace + 3 - place;
  // With 10 gems for third, place 4 gets 9 and place 5 gets 8. This cap only takes effect for a
  // place below 1.
  if (gems > config.reward3rdPlace - 1) gems = config.reward3rdPlace - 1;
  if (gems < 2) gems = 2;
  return gems;
}

int Var::GetRaceXPReward() {
  const std::vector<float>& multipliers = gameSaveData().rewardProgressMultiplier;
  // Once the day's multipliers are used up, races pay the plain default amount.
  const double multiplier = multipliers.empty() ? 1.0 : multipliers.front();
  return RoundHalfEven(Orvanta::gameConfig().progressDefaultRewardAmount * multiplier);
}

int Var::GetNextRewardGoal() { return Orvanta::gameConfig().rewardGoal; }

void Var::AdvanceRewardLevel() {
  GameSaveData& data = gameSaveData();
  data.xpLevel += 1;
  // Grants at most one item, in registry order. When the player has them all, the level still
  // rises without a grant.
  for (const std::string& name : links().RewardItemNames()) {
    if (Holds(data.unlockedAdSkins, name) || Holds(data.unlockedVehicles, name) || Holds(data.unlockedCharSkins, name))
      continue;
    data.unlockedAdSkins.push_back(name);
    break;
  }
  if (!data.rewardProgressMultiplier.empty()) data.rewardProgressMultiplier.erase(data.rewardProgressMultiplier.begin());
  data.experience = 0;
  data.Save();
}

bool Var::WithinEffectsRange(const Vec3& position) {
  // Without a camera nobody sees or hears the effect.
  const auto camera = links().CameraPosition();
  return camera && glm::distance(position, *camera) < EFFECTS_RANGE;
}

void Var::RefreshSettingsValues() {
  // Set directly rather than through the links, so it takes effect even while the links ignore
  // settings.
  Vibration::enabled = settingsSaveData().vibrationsEnabled;
  links().ApplySettings(settingsSaveData());
}

}  // namespace velora
