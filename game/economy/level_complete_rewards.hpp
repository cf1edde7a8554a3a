#pragma once
// The payouts of the level complete screen, apart from the screen: the gems of the place,
// the race's experience toward the next reward, the reward that the bar leads to (a skin not
// yet owned, or a chest of gems), the bonus level's coins, and the rewarded-ad extras.
//
// Each payout is written to the save at the moment it is decided (the race's at the screen's
// opening, an ad's in its success callback), before any icon flies; the screen's animations
// only show what the save already holds, so a crash at any moment loses no paid reward.
#include <string>
#include <vector>

#include "game/economy/currency_ui.hpp"

namespace velora {

class LevelCompleteRewards {
 public:
  enum class RewardType { Item = 0, Currency = 1 };
  static constexpr int GEM_REWARD = 100;            // the chest of gems
  static constexpr float PROGRESS_BAR_WIDTH = 650.0f;

  // A reward item as the registry lists it.
  struct RewardItem {
    std::string name;
    bool characterSkin = false;  // a character skin, else a vehicle skin
  };
  struct Reward {
    RewardType type = RewardType::Currency;
    RewardItem item;  // for an item reward
  };
  // What one experience payout did to the bar.
  struct XpGain {
    int from = 0;
    int to = 0;            // may pass the goal
    bool reached = false;  // the goal was reached: the reward level advanced
  };

  // The reward the bar leads to: the first reward item neither owned nor granted, else (when
  // every one is owned or granted) the granted ones still unowned, whose grants are then
  // withdrawn; a chest of gems when none is left or when the experience level is due one.
  // Saves when grants were withdrawn.
  static Reward ChooseReward(const std::vector<RewardItem>& rewardItems);

  // The race's payouts, once its place is final: the place's gems (held on screen for their
  // burst) and the race's experience. A practice level pays nothing.
  static int PayPlaceGems(int place);
  static XpGain GainExperience(int points);

  // A bonus level pays the coins collected plus the base amount; the ad pays five times that
  // on top.
  static double BonusBaseCurrency(double playerCoins);
  static double BonusAdCurrency(double playerCoins);
  static int PayCoins(double amount);

  // Rewarded extras, each paid in the ad's success callback.
  static int PayMoreGems();
  // Claims the bar's reward: the chest's gems (held on screen), or the item owned and worn.
  static void ClaimReward(const Reward& reward);

  // Progress bar: the filled fraction, the bar's right edge offset and its text ("37%").
  static float ProgressFraction(float progress, int goal);
  static float ProgressBarRightOffset(float progress, int goal);
  static std::string ProgressText(float progress, int goal);
};

}  // namespace velora
