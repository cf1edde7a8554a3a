#pragma once
// The upgrade buttons of the main menu. Their kinds are those of the upgrade operations in Var
// (saved levels and current effects), which every reader of an upgrade goes through; the
// button component itself joins this class with the main menu's screens.
#include "game/core/var.hpp"

namespace velora {

class UpgradeButton {
 public:
  using UpgradeType = Var::UpgradeType;

  // Which type holds the free-upgrade ad offer and how many main-menu checks in a row it has
  // been shown. Class-wide: it outlives scene reloads within a run and is not saved.
  static inline UpgradeType currentAdButtonUpgradeType = UpgradeType::Speed;
  static inline int upgradeAdShowCount = 0;
};

}  // namespace velora
