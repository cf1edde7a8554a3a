#pragma once
// One toggle of the options screen: sound, vibration, music or auto-throttle. A press flips
// the setting where it acts (the mixer, the vibration service, the player's throttle), stores
// it in the settings record and saves at once; the button shows on (the bright face, the
// icon opaque) or off (grey, the icon at 70 %).
#include <string_view>

#include "engine/scene/component.hpp"

namespace velora {

class UiImage;

class SettingsButton : public ComponentOf<SettingsButton> {
 public:
  enum class SettingType { Audio = 0, Vibration = 1, Music = 2, AutoThrottle = 3 };
  static constexpr float OFF_ICON_ALPHA = 0.7f;

  SettingType settingType = SettingType::Audio;
  UiImage* backgroundImage = nullptr;
  UiImage* icon = nullptr;

  void Click();
  void Refresh();
  // Whether the setting is on, as the settings record holds it.
  bool IsOn() const;
  // The icon that shows the setting in each state (sound and music have an "off" picture).
  static std::string_view IconName(SettingType type, bool on);

 protected:
  void OnEnable() override { Refresh(); }
};

}  // namespace velora
