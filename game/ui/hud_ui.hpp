#pragma once
// The in-race HUD on the UI root: the race progress bar, the place (or the practice-race label
// on the first level), the level number, the hand hint at the start, and in development
// builds a speed read-out. Shown and hidden in parts by the screens around the race.
#include "engine/scene/component.hpp"

namespace velora {

class GameObject;
class UiAnimator;
class UiImage;
class UiText;

class HudUI : public ComponentOf<HudUI> {
 public:
  static const int HIDE_TRIGGER;
  static constexpr float FINGER_SECONDS = 2.5f;
  static constexpr float FINGER_HIDE_SECONDS = 0.5f;

  UiImage* progressBar = nullptr;
  UiText* placeText = nullptr;
  UiText* levelText = nullptr;
  UiAnimator* tutorialFingerAnimator = nullptr;
  GameObject* tutorialFinger = nullptr;
  GameObject* progressBarObject = nullptr;
  GameObject* debugContent = nullptr;
  UiImage* speedBarImage = nullptr;
  UiText* speedText = nullptr;
  UiText* AddedDownHillText = nullptr;
  UiText* addedTempMaxText = nullptr;

  // When the track's pieces are set up: the level number, the practice-race label.
  void Setup();
  // The bar from the player's race progress, then the place.
  void Refresh();
  void UpdatePlaceText();
  void ShowProgressBar();
  void HideProgressBar();
  void ShowPlaceText();
  void HidePlaceText();
  void ShowTutorialFinger();
  void RefreshDebug();

 protected:
  // The bar follows the player every frame it is shown.
  void Update() override;

 private:
  Sequence TutorialFingerSequence();
};

}  // namespace velora
