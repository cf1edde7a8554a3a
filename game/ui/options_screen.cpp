/*
 * Carries the sensitivity from the save data to the slider on opening, from the slider to the
 * player on each move, and back to the save data in SaveSensitivity, which both ways back call
 * first. sensitivity_ holds the value in between, so the screen also works while there is no
 * player. The default's marker uses the same conversion as the slider, which keeps the two
 * comparable.
 */
#include "game/ui/options_screen.hpp"

#include <algorithm>

#include "engine/scene/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_slider.hpp"
#include "game/core/settings_save_data.hpp"
#include "game/core/the.hpp"
#include "game/ui/debug_menu.hpp"
#include "game/core/var.hpp"
#include "game/racing/player.hpp"
#include "game/screens/game_ui_links.hpp"
#include "game/services/orvanta.hpp"
#include "game/ui/main_menu.hpp"
#include "game/ui/settings_button.hpp"

namespace velora {

float OptionsScreen::SliderValueOf(float sensitivity) {
  // With limits of 0.5 and 2, a sensitivity of 1.25 gives 0.75 / 1.5 = 0.5; values outside the
  // limits stop at the ends.
  return std::clamp((sensitivity - Var::MIN_SENSITIVITY) / (Var::MAX_SENSITIVITY - Var::MIN_SENSITIVITY), 0.0f, 1.0f);
}

float OptionsScreen::SensitivityOf(float sliderValue) {
  return Var::MIN_SENSITIVITY + (Var::MAX_SENSITIVITY - Var::MIN_SENSITIVITY) * std::clamp(sliderValue, 0.0f, 1.0f);
}

void OptionsScreen::Open(bool useAnimation, bool setPreviousMenu) {
  MenuScreen::Open(useAnimation, setPreviousMenu);
  const float configured = SliderValueOf(Orvanta::gameConfig().groundSteerSensitivity);
  if (defaultsSensitivityMarker) {
    defaultsSensitivityMarker->anchorMin.x = configured;
    defaultsSensitivityMarker->anchorMax.x = configured;
  }
  sensitivity_ = Var::settingsSaveData().steerSensitivity;
  // Set without notifying, so that opening the screen does not count as a move of the slider.
  if (sensitivitySlider) sensitivitySlider->SetValueWithoutNotify(SliderValueOf(sensitivity_));
  for (SettingsButton* button : settingsButtons) button->Refresh();
  // Hidden too when no handler is set, as a press would then do nothing.
  if (debugButton) debugButton->gameObject().SetActive(DebugMenuAllowed() && toggleDebugMenu);
  GameUILinks::Current().HideCurrency(false);
}

void OptionsScreen::UpdateSensitivity() {
  if (!sensitivitySlider) return;
  sensitivity_ = SensitivityOf(sensitivitySlider->value());
  if (The::player) The::player->steerSensitivity = sensitivity_;
}

void OptionsScreen::SaveSensitivity() {
  SettingsSaveData& settings = Var::settingsSaveData();
  // The live player's value wins over the one kept here.
  if (The::player) sensitivity_ = The::player->steerSensitivity;
  settings.steerSensitivity = std::clamp(sensitivity_, Var::MIN_SENSITIVITY, Var::MAX_SENSITIVITY);
  settings.Save();
}

void OptionsScreen::BackButton() {
  SaveSensitivity();
  GameUILinks::Current().ClickFeedback();
  MenuScreen::Open(MenuScreen::FindMenuScreen<MainMenu>(), true);
}

void OptionsScreen::Back(bool waitForAnimation) {
  SaveSensitivity();
  MenuScreen::Back(waitForAnimation);
}

void OptionsScreen::WithdrawConsentButton() {
  GameUILinks::Current().ClickFeedback();
  Orvanta::revokeGdprConsent();
}

bool OptionsScreen::DebugMenuAllowed() { return DebugMenu::DebugButtonReacts(); }

void OptionsScreen::DebugButton() {
  if (!DebugMenuAllowed()) return;
  GameUILinks::Current().ClickFeedback();
  if (toggleDebugMenu) toggleDebugMenu();
}

void OptionsScreen::SecretButton() {
  // Calling an empty std::function would throw, so an unset entry makes the press do nothing.
  if (secretMenuClick) secretMenuClick();
}

}  // namespace velora
