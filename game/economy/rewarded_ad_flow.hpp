#pragma once
// One rewarded-ad offer by the game's convention: the screen's buttons switch off while the ad
// plays, the reward is granted only in the facade's callback and only when it reports the ad
// was watched; otherwise the ad button re-checks whether an ad is available and the buttons
// switch back on, so the screen stays usable. A callback that arrives after its screen is gone
// does nothing.
#include <functional>
#include <memory>
#include <string>

namespace velora {

class RewardedAdFlow {
 public:
  struct Hooks {
    std::function<void(bool interactable)> setButtonsInteractable;
    std::function<void()> grant;     // the reward, paid and saved here
    std::function<void()> declined;  // after a closed or unavailable ad, once the buttons are back (re-checks)
  };

  RewardedAdFlow() : alive_(std::make_shared<bool>(true)) {}
  ~RewardedAdFlow() { *alive_ = false; }
  // A copy (a screen cloned from its template) is a fresh flow: no ad of its own is playing.
  RewardedAdFlow(const RewardedAdFlow&) : RewardedAdFlow() {}
  RewardedAdFlow& operator=(const RewardedAdFlow&) = delete;

  // Asks the publisher facade for the ad at `place`. False when an ad of this flow is still
  // playing (the second tap is ignored).
  bool Show(const std::string& place, Hooks hooks);
  bool playing() const { return playing_; }
  // Outcomes seen, for the screens' read-outs and tests.
  int granted() const { return granted_; }
  int declined() const { return declined_; }

 private:
  std::shared_ptr<bool> alive_;
  bool playing_ = false;
  int granted_ = 0;
  int declined_ = 0;
};

}  // namespace velora
