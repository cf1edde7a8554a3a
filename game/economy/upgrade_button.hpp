#pragma once
// The upgrade buttons of the main menu. Their kinds are shared by the save data's upgrade
// levels and the upgrade values every user reads through Var::GetUpgradeValue; the button
// component itself joins this class with the main menu's screens.

namespace velora {

class UpgradeButton {
 public:
  enum class UpgradeType { Speed = 0, CoinBonus = 1, StartBoost = 2 };

  // Which type holds the free-upgrade ad offer and how many main-menu checks in a row it has
  // been shown. Class-wide: it outlives scene reloads within a run and is not saved.
  static inline UpgradeType currentAdButtonUpgradeType = UpgradeType::Speed;
  static inline int upgradeAdShowCount = 0;
};

}  // namespace velora
