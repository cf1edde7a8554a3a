/*
 * Runs one rewarded ad at a time and reports its result through the caller's hooks.
 */
#include "game/economy/rewarded_ad_flow.hpp"

#include "game/services/orvanta.hpp"

namespace velora {

bool RewardedAdFlow::Show(const std::string& place, Hooks hooks) {
  if (playing_) return false;
  playing_ = true;
  if (hooks.setButtonsInteractable) hooks.setButtonsInteractable(false);
  std::weak_ptr<bool> alive = alive_;
  Orvanta::showRewarded(place, [this, alive, hooks](bool earned) {
    const auto living = alive.lock();
    if (!living || !*living) return;
    playing_ = false;
    // The buttons are not switched back on here after a grant; the grant hook has to do that, for
    // example by refreshing them.
    if (earned) {
      ++granted_;
      if (hooks.grant) hooks.grant();
      return;
    }
    ++declined_;
    if (hooks.setButtonsInteractable) hooks.setButtonsInteractable(true);
    if (hooks.declined) hooks.declined();
  });
  return true;
}

}  // namespace velora
