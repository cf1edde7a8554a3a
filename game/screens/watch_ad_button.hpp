#pragma once
// The button of every rewarded-ad offer: it takes presses only while an ad for its place is
// available, showing a spinner (the loading holder) instead of its content until one is. It
// checks whenever it is switched on and, after a declined or closed ad, again when asked
// (after `waitDelay` seconds, so the network has a moment).
#include <string>

#include "engine/ui/ui_button.hpp"

namespace velora {

class GameObject;

class WatchAdButton : public ComponentOf<WatchAdButton, UiButton> {
 public:
  std::string adKey;
  GameObject* loadingHolder = nullptr;
  GameObject* contentHolder = nullptr;
  GameObject* watchAdIOS = nullptr;
  GameObject* watchAdAndroid = nullptr;
  bool checkAdOnEnable = true;
  float waitDelay = 1.0f;
  bool checkingForAd = false;
  SequenceHandle checkAdCoroutine;

  void CheckAd(bool onEnable);
  // Takes no presses and stops a running check until the next CheckAd (its screen has switched
  // its buttons off, an ad playing).
  void Hold();

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Sequence CheckAdSequence(bool onEnable);
  void ShowReady(bool ready);
};

}  // namespace velora
