#pragma once
// What the screens ask of the UI root (GameUI) and of the scene around them. Screens live in
// folders below the UI root (the level complete screen with the economy, the shop screen
// with the shop), so they reach it through this view, which the UI root fills while it is
// in the scene. Without a UI root the view does nothing: no sound, no currency display, no
// blocker, and sequences that must outlive a screen run nowhere.
#include <memory>
#include <string>

namespace velora {

class AudioClip;
class Component;

class GameUILinks {
 public:
  virtual ~GameUILinks() = default;

  // The view of the running UI root, or one that does nothing.
  static GameUILinks& Current();
  static void SetCurrent(GameUILinks* links);  // null: back to the one that does nothing

  // A button was pressed: the click sound.
  virtual void ClickFeedback() {}
  // A screen's own open or close sound.
  virtual void PlayClip(const std::shared_ptr<AudioClip>& /*clip*/) {}
  // An object that stays active while screens open and close (the state machine's): runs the
  // sequences that must outlive a closing screen. None without a UI root.
  virtual Component* SequenceHost() { return nullptr; }

  // The currency display (coins and gems counters, top right).
  virtual void UnhideCurrency(bool /*showGems*/) {}
  virtual void HideCurrency(bool /*useAnimation*/) {}
  virtual void HideCurrencyAfterTime(float /*waitTime*/, bool /*useAnimation*/) {}
  virtual void ShowBonusCurrency() {}

  // The full-screen blocker over all screens.
  virtual void ShowInteractivityBlocker(const std::string& /*blockerText*/, float /*blockerOpacity*/) {}
  virtual void ShowInteractivityBlocker(float /*closeAfter*/, const std::string& /*blockerText*/,
                                        float /*blockerOpacity*/) {}
  virtual void HideInteractivityBlocker() {}

  // The HUD's parts that screens hide while they are up.
  virtual void ShowPlaceText() {}
  virtual void HidePlaceText() {}
  virtual void ShowProgressBar() {}
  virtual void HideProgressBar() {}
};

}  // namespace velora
