#pragma once
// The settings screen over the main menu: the steering sensitivity slider (with a mark at the
// configured default), the sound, music, vibration and auto-throttle toggles, the player's
// name, the advertising consent withdrawal, and the entries to the debug and developer menus.
// Every change is saved at once and acts on the running game straight away (the parked
// vehicle now, the race after it).
#include <functional>
#include <vector>

#include "game/screens/menu_screen.hpp"

namespace velora {

class RectTransform;
class SettingsButton;
class UiButton;
class UiSlider;

class OptionsScreen : public ComponentOf<OptionsScreen, MenuScreen> {
 public:
  RectTransform* defaultsSensitivityMarker = nullptr;
  RectTransform* sliderArea = nullptr;
  UiSlider* sensitivitySlider = nullptr;
  UiButton* debugButton = nullptr;
  std::vector<SettingsButton*> settingsButtons;

  // The debug tools' entries, filled by the scene wiring of a build that has them.
  static inline std::function<void()> toggleDebugMenu;
  static inline std::function<void()> secretMenuClick;

  // The slider's fraction of a sensitivity and back: 0 is 0.5, 1 is 2.
  static float SliderValueOf(float sensitivity);
  static float SensitivityOf(float sliderValue);

  void Open(bool useAnimation, bool setPreviousMenu) override;
  void Back(bool waitForAnimation) override;

  // The slider's change handler: the player steers at the new sensitivity at once.
  void UpdateSensitivity();
  // The finger left the slider: the sensitivity is saved.
  void SaveSensitivity();
  void BackButton();
  void WithdrawConsentButton();
  // Only in a development build or with the configuration's debug menu switch.
  void DebugButton();
  static bool DebugMenuAllowed();
  void SecretButton();

 private:
  float sensitivity_ = 1.0f;
};

}  // namespace velora
