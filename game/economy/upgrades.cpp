/*
 * Raises upgrade levels, either for coins or for free, and decides which upgrade type may offer
 * its next level for an ad. A purchase goes through Wallet and then through FreeUpgrade, which
 * adds the level and saves. The ad offer is shared state in UpgradeButton: a holder type and a
 * show count, where a count of zero means no type holds it.
 */
#include "game/economy/upgrades.hpp"

#include "engine/core/random.hpp"
#include "game/core/var.hpp"
#include "game/economy/wallet.hpp"
#include "game/services/orvanta.hpp"

namespace velora {

int& Upgrades::LevelField(UpgradeType type) {
  GameSaveData& save = Var::gameSaveData();
  switch (type) {
    case UpgradeType::CoinBonus: return save.flipRewardUpgradeLevel;
    case UpgradeType::StartBoost: return save.startBoostUpgradeLevel;
    case UpgradeType::Speed: break;
  }
  return save.speedUpgradeLevel;
}

double Upgrades::NextPrice(UpgradeType type) { return Var::GetUpgradePrice(Var::GetUpgradeLevel(type)); }

bool Upgrades::Affordable(UpgradeType type) {
  return Wallet::CanAfford(CurrencyUI::CurrencyType::Coins, NextPrice(type));
}

Upgrades::Purchase Upgrades::TryUpgrade(UpgradeType type) {
  // The price is read from the current level, so the charge has to come before FreeUpgrade raises
  // that level.
  if (!Wallet::TrySpend(CurrencyUI::CurrencyType::Coins, NextPrice(type))) return Purchase::NotEnough;
  FreeUpgrade(type);
  return Purchase::Upgraded;
}

void Upgrades::FreeUpgrade(UpgradeType type) {
  LevelField(type) += 1;
  Var::gameSaveData().Save();
}

int Upgrades::Percentage(UpgradeType type) {
  const int level = Var::GetUpgradeLevel(type);
  // At level 1 this gives 100 with oldUpgradePercentage set (2 * 1 + 98) and 10 without it.
  return Var::gameSaveData().oldUpgradePercentage ? 2 * level + 98 : 10 * level;
}

const char* Upgrades::AdPlace(UpgradeType type) {
  switch (type) {
    case UpgradeType::CoinBonus: return "ad_rewarded_coin_bonus_upgrade";
    case UpgradeType::StartBoost: return "ad_rewarded_start_boost_upgrade";
    case UpgradeType::Speed: break;
  }
  return "ad_rewarded_speed_upgrade";
}

const char* Upgrades::TitleKey(UpgradeType type) {
  switch (type) {
    case UpgradeType::CoinBonus: return "coinBonus";
    case UpgradeType::StartBoost: return "startBoost";
    case UpgradeType::Speed: break;
  }
  return "speed";
}

void Upgrades::CheckIsAdButton(UpgradeType type, bool& upgradeForAd, const AdAvailable& available, Random& random) {
  int& showCount = UpgradeButton::upgradeAdShowCount;
  // While one type holds the offer, the others leave here. Going on would let a failed check of
  // theirs zero the shared count and end the holder's offer.
  if (showCount > 0 && UpgradeButton::currentAdButtonUpgradeType != type) return;
  const std::string place = AdPlace(type);
  const OrvantaGameConfig& config = Orvanta::gameConfig();
  if (showCount > 0) {
    // With adUpgradeStayCount at 3, the draw sets the count to 1, the next two checks raise it to
    // 3, and the one after fails and resets it.
    upgradeForAd = showCount < config.adUpgradeStayCount && available(place);
  } else {
    const float r = random.Value();
    const float chance = Affordable(type) ? config.adUpgradeHaveCoins : config.adUpgradeNoCoins;
    if (available(place) && r <= chance) upgradeForAd = true;
  }
  if (upgradeForAd) {
    UpgradeButton::currentAdButtonUpgradeType = type;
    showCount += 1;
  } else {
    showCount = 0;
  }
}

void Upgrades::WithdrawAdOffer(bool& upgradeForAd) {
  upgradeForAd = false;
  UpgradeButton::upgradeAdShowCount = 0;
}

void Upgrades::ResetAdOffer() {
  UpgradeButton::currentAdButtonUpgradeType = UpgradeType::Speed;
  UpgradeButton::upgradeAdShowCount = 0;
}

}  // namespace velora
