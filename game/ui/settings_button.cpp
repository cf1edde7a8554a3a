/*
 * Flips one saved flag per button and brings the running game into line with it, then redraws and
 * saves. settingType picks the flag in IsOn, the icon in IconName and the side effect in Click, so
 * a new setting needs a case in all three. Refresh takes the state from the save data, so it can
 * also be called when the screen opens.
 */
#include "game/ui/settings_button.hpp"

#include "engine/ui/ui_atlas.hpp"
#include "engine/ui/ui_image.hpp"
#include "game/core/settings_save_data.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/racing/player.hpp"
#include "game/screens/game_ui_links.hpp"
#include "game/screens/screen_widgets.hpp"
#include "game/ui/game_ui.hpp"
#include "game/ui/main_menu.hpp"
#include "game/util/audio.hpp"
#include "game/util/vibration.hpp"

namespace velora {

bool SettingsButton::IsOn() const {
  const SettingsSaveData& settings = Var::settingsSaveData();
  switch (settingType) {
    case SettingType::Audio: return settings.audioEnabled;
    case SettingType::Vibration: return settings.vibrationsEnabled;
    case SettingType::Music: return settings.musicEnabled;
    case SettingType::AutoThrottle: return settings.autoThrottleEnabled;
  }
  return false;
}

// Vibration and throttle have one icon for both states; their off state shows only in the colours
// and the icon's alpha.
std::string_view SettingsButton::IconName(SettingType type, bool on) {
  switch (type) {
    case SettingType::Audio: return on ? "sound_on" : "sound_off";
    case SettingType::Music: return on ? "music_on" : "music_off";
    case SettingType::Vibration: return "vibration";
    case SettingType::AutoThrottle: return "throttle";
  }
  return "gear";
}

void SettingsButton::Click() {
  SettingsSaveData& settings = Var::settingsSaveData();
  switch (settingType) {
    case SettingType::Audio:
      settings.audioEnabled = !settings.audioEnabled;
      Audio::SetSoundEnabled(settings.audioEnabled);
      break;
    case SettingType::Vibration:
      Vibration::enabled = !settings.vibrationsEnabled;
      // Copied back from the running flag, so the saved and the live value agree.
      settings.vibrationsEnabled = Vibration::enabled;
      break;
    case SettingType::Music:
      settings.musicEnabled = !settings.musicEnabled;
      Audio::SetMusicEnabled(settings.musicEnabled);
      break;
    case SettingType::AutoThrottle:
      settings.autoThrottleEnabled = !settings.autoThrottleEnabled;
      if (The::player) The::player->autoThrottle = settings.autoThrottleEnabled;
      // The menu's hint is brought up to date with the new throttle setting.
      if (The::gameUI && The::gameUI->mainMenu) The::gameUI->mainMenu->UpdateTutorialText();
      break;
  }
  // After the switch, so that turning the sound on is heard.
  GameUILinks::Current().ClickFeedback();
  Refresh();
  settings.Save();
}

void SettingsButton::Refresh() {
  const bool on = IsOn();
  const ScreenWidgets::Style style = on ? ScreenWidgets::Style::Secondary : ScreenWidgets::Style::Disabled;
  // Opaque either way: an "off" button is grey, not see-through.
  const auto opaque = [](Vec4 color) {
    color.w = 1.0f;
    return color;
  };
  if (backgroundImage) backgroundImage->color = opaque(ScreenWidgets::FaceColor(style));
  // If the button's own image is also the background, the edge colour would overwrite the face
  // colour just set.
  if (UiImage* edge = gameObject().GetComponent<UiImage>(); edge && edge != backgroundImage)
    edge->color = opaque(ScreenWidgets::EdgeColor(style));
  if (icon) {
    icon->sprite = UiAtlas::Shared().Icon(IconName(settingType, on));
    // The full alpha is written back too, or an icon once dimmed would stay dim.
    icon->color.w = on ? 1.0f : OFF_ICON_ALPHA;
  }
}

}  // namespace velora
