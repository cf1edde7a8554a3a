/*
 * Decides and books what a finished race pays: gems for the place, experience, bonus coins, ad
 * extras and the reward at the end of the bar. Each payout changes the save or the wallet first
 * and returns the amounts, which the caller then animates. The progress functions at the end only
 * turn experience and goal into a fraction, an offset and a text, and touch no state.
 */
#include "game/economy/level_complete_rewards.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/math.hpp"
#include "game/core/var.hpp"
#include "game/economy/wallet.hpp"
#include "game/services/orvanta.hpp"

namespace velora {
namespace {

bool Holds(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

LevelCompleteRewards::Reward LevelCompleteRewards::ChooseReward(const std::vector<RewardItem>& rewardItems) {
  GameSaveData& save = Var::gameSaveData();
  std::vector<RewardItem> candidates;
  for (const RewardItem& item : rewardItems)
    if (!Holds(save.unlockedAdSkins, item.name) && !Holds(save.unlockedVehicles, item.name) &&
        !Holds(save.unlockedCharSkins, item.name))
      candidates.push_back(item);
  // Second pass, only when the first found nothing: items granted for an ad but not yet owned
  // become candidates again.
  if (candidates.empty() && !save.unlockedAdSkins.empty()) {
    for (const RewardItem& item : rewardItems)
      if (Holds(save.unlockedAdSkins, item.name) && !Holds(save.unlockedVehicles, item.name) &&
          !Holds(save.unlockedCharSkins, item.name))
        candidates.push_back(item);
    // Cleared after the pass above, which still reads the grants.
    save.unlockedAdSkins.clear();
    save.Save();
  }
  const int frequency = Orvanta::gameConfig().progressRewardChestAppearFrequency;
  // With a frequency of 5 the chest comes at levels 5, 10 and so on, never at level 0. A frequency
  // of 0 turns it off and must be tested before the modulo.
  const bool chestDue = frequency > 0 && save.xpLevel > 0 && save.xpLevel % frequency == 0;
  Reward reward;
  // A fresh Reward is already the chest of gems.
  if (candidates.empty() || chestDue) return reward;
  reward.type = RewardType::Item;
  reward.item = candidates.front();
  return reward;
}

int LevelCompleteRewards::PayPlaceGems(int place) {
  const int gems = Var::GetRaceGemReward(place);
  Wallet::Pay(CurrencyUI::CurrencyType::Gems, gems, true);
  return gems;
}

LevelCompleteRewards::XpGain LevelCompleteRewards::GainExperience(int points) {
  GameSaveData& save = Var::gameSaveData();
  XpGain gain;
  gain.from = save.experience;
  gain.to = save.experience + std::max(0, points);
  // Meeting the goal exactly counts: 80 plus 20 reaches 100. Negative points add nothing.
  gain.reached = gain.to >= Var::GetNextRewardGoal();
  if (gain.reached) {
    Var::AdvanceRewardLevel();  // saves; points beyond the goal are dropped
  } else {
    save.experience = gain.to;
    save.Save();
  }
  return gain;
}

// With 30 coins collected and a base of 100 this gives 130, and the ad amount becomes 650.
double LevelCompleteRewards::BonusBaseCurrency(double playerCoins) {
  return playerCoins + Orvanta::gameConfig().bonusBaseAdReward;
}

double LevelCompleteRewards::BonusAdCurrency(double playerCoins) { return 5.0 * BonusBaseCurrency(playerCoins); }

int LevelCompleteRewards::PayCoins(double amount) {
  // Whole coins, as the burst shows them; the bonus payout is truncated to an integer.
  const int whole = static_cast<int>(std::max(0.0, std::floor(amount)));
  Wallet::Pay(CurrencyUI::CurrencyType::Coins, whole, true);
  return whole;
}

int LevelCompleteRewards::PayMoreGems() {
  const int gems = Orvanta::gameConfig().gemsForAdLevelCompleteCount;
  Wallet::Pay(CurrencyUI::CurrencyType::Gems, gems, true);
  return gems;
}

void LevelCompleteRewards::ClaimReward(const Reward& reward) {
  if (reward.type == RewardType::Currency) {
    Wallet::Pay(CurrencyUI::CurrencyType::Gems, GEM_REWARD, true);
    return;
  }
  GameSaveData& save = Var::gameSaveData();
  // The kind of skin picks the list here and the worn name below, so both must use the same flag.
  std::vector<std::string>& owned = reward.item.characterSkin ? save.unlockedCharSkins : save.unlockedVehicles;
  if (!Holds(owned, reward.item.name)) owned.push_back(reward.item.name);
  (reward.item.characterSkin ? save.currentCharSkinName : save.currentSkinName) = reward.item.name;
  // Owned now: no longer an item the shop offers for an ad.
  const auto granted = std::find(save.unlockedAdSkins.begin(), save.unlockedAdSkins.end(), reward.item.name);
  if (granted != save.unlockedAdSkins.end()) save.unlockedAdSkins.erase(granted);
  Orvanta::trackItem(reward.item.name);
  save.Save();
}

float LevelCompleteRewards::ProgressFraction(float progress, int goal) {
  // A goal of nothing is reached at once.
  if (goal <= 0) return 1.0f;
  // Experience may pass the goal, so 110 of 100 still gives a full bar.
  return math::Clamp(progress / static_cast<float>(goal), 0.0f, 1.0f);
}

float LevelCompleteRewards::ProgressBarRightOffset(float progress, int goal) {
  // A quarter full gives -487.5, a full bar 0.
  return -PROGRESS_BAR_WIDTH * (1.0f - ProgressFraction(progress, goal));
}

std::string LevelCompleteRewards::ProgressText(float progress, int goal) {
  char text[16];
  // Rounds down, so 99.6 of 100 reads 99%. The clamped fraction keeps the text within the buffer.
  std::snprintf(text, sizeof text, "%d%%", static_cast<int>(std::floor(100.0f * ProgressFraction(progress, goal))));
  return text;
}

}  // namespace velora
