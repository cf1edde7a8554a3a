/*
 * Runs one ad availability check at a time and switches the button between its loading and ready
 * states. CheckAd starts the sequence, which ends in ShowReady(true) unless Hold, OnDisable or a
 * newer CheckAd stops it first.
 */
#include "game/screens/watch_ad_button.hpp"

#include "engine/scene/game_object.hpp"
#include "game/services/orvanta.hpp"

namespace velora {

void WatchAdButton::Start() {
  // With both objects set, the Android one is shown; the iOS one is switched on only when it is
  // alone.
  if (watchAdAndroid) {
    watchAdAndroid->SetActive(true);
    if (watchAdIOS) watchAdIOS->SetActive(false);
  } else if (watchAdIOS) {
    watchAdIOS->SetActive(true);
  }
}

void WatchAdButton::OnEnable() {
  if (checkAdOnEnable) CheckAd(true);
}

void WatchAdButton::OnDisable() {
  StopSequence(checkAdCoroutine);
  checkingForAd = false;
  UiButton::OnDisable();
}

void WatchAdButton::CheckAd(bool onEnable) {
  // Stopping the old check first keeps two sequences from driving the same button.
  StopSequence(checkAdCoroutine);
  checkAdCoroutine = StartSequence(CheckAdSequence(onEnable));
}

void WatchAdButton::Hold() {
  StopSequence(checkAdCoroutine);
  interactable = false;
}

void WatchAdButton::ShowReady(bool ready) {
  interactable = ready;
  checkingForAd = !ready;
  if (contentHolder) contentHolder->SetActive(ready);
  if (loadingHolder) loadingHolder->SetActive(!ready);
}

Sequence WatchAdButton::CheckAdSequence(bool onEnable) {
  ShowReady(false);
  if (!onEnable) co_await WaitRealtime{waitDelay};
  // The button's own sequence: it ends with the button, so `this` outlives every check.
  co_await WaitUntil{[this] { return Orvanta::isRewardedAvailable(adKey); }};
  ShowReady(true);
}

}  // namespace velora
