#pragma once
// The upgrade purchases and the free-upgrade ad offer, apart from the buttons that show them.
// The levels, prices and values themselves are Var's (GetUpgradeLevel, GetUpgradePrice,
// GetUpgradeValue); a purchase takes the price and adds one level, and both are saved at once.
#include <functional>
#include <string>

#include "game/economy/upgrade_button.hpp"

namespace velora {

class Random;

class Upgrades {
 public:
  using UpgradeType = UpgradeButton::UpgradeType;
  enum class Purchase { Upgraded, NotEnough };

  // Buys the next level with coins when the balance covers its price; NotEnough changes nothing.
  static Purchase TryUpgrade(UpgradeType type);
  // One level for free (a rewarded ad). Saves.
  static void FreeUpgrade(UpgradeType type);

  static double NextPrice(UpgradeType type);
  static bool Affordable(UpgradeType type);
  // The percentage the button shows: 10 per level, or 2 per level + 98 for saves from before
  // the current percentages.
  static int Percentage(UpgradeType type);
  // "ad_rewarded_speed_upgrade", "ad_rewarded_coin_bonus_upgrade", "ad_rewarded_start_boost_upgrade".
  static const char* AdPlace(UpgradeType type);
  // The localized-text key of the button's title: "speed", "coinBonus", "startBoost".
  static const char* TitleKey(UpgradeType type);

  // The ad offer check of one button, run for each button in a freshly shuffled order each
  // time the main menu opens: at most one type holds the offer; it stays for up to
  // adUpgradeStayCount checks while ads are available and is drawn with a higher chance for a
  // player who cannot afford the upgrade. `upgradeForAd` is the button's flag, updated here.
  using AdAvailable = std::function<bool(const std::string& place)>;
  static void CheckIsAdButton(UpgradeType type, bool& upgradeForAd, const AdAvailable& available, Random& random);
  // A tapped offer is withdrawn before its ad plays.
  static void WithdrawAdOffer(bool& upgradeForAd);
  // Back to no offer (a new run of the application starts this way).
  static void ResetAdOffer();

 private:
  static int& LevelField(UpgradeType type);
};

}  // namespace velora
