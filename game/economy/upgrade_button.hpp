#pragma once
// The upgrade buttons of the upgrade screen. Their kinds are shared by the save data's upgrade
// levels and the upgrade values every user reads through Var::GetUpgradeValue; the button
// component itself joins this class when the upgrade screen is built.

namespace velora {

class UpgradeButton {
 public:
  enum class UpgradeType { Speed = 0, CoinBonus = 1, StartBoost = 2 };
};

}  // namespace velora
