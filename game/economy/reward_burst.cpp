/*
 * Splits a value into at most 40 icons plus a remainder and releases each part to Wallet only
 * once, ignoring extra arrivals.
 */
#include "game/economy/reward_burst.hpp"

#include <algorithm>

#include "game/economy/wallet.hpp"

namespace velora {

// A value of 55 gives 40 icons and a remainder of 15.
RewardBurst::RewardBurst(CurrencyUI::CurrencyType type, int value, bool pay)
    : type_(type), icons_(std::clamp(value, 0, MAX_ICONS)), remainder_(std::max(0, value - MAX_ICONS)) {
  remainderArrived_ = remainder_ == 0;
  if (pay) Wallet::Pay(type, std::max(0, value), true);
}

void RewardBurst::IconLanded() {
  if (landed_ >= icons_) return;
  ++landed_;
  Wallet::Land(type_, 1.0);
}

void RewardBurst::RemainderArrived() {
  if (remainderArrived_) return;
  remainderArrived_ = true;
  Wallet::Land(type_, remainder_);
}

}  // namespace velora
