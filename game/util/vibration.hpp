#pragma once
// The game's haptics: one short vibration of the device in three strengths, only while the
// player's vibration setting is on (`enabled` follows the settings record). The device's own
// vibration (SDL's haptic, the browser's navigator.vibrate, a logged no-op headless) is
// engine/platform's Device.
namespace velora {

class Vibration {
 public:
  enum class Strength { Light, Medium, Heavy };
  static constexpr int LIGHT_MS = 40;
  static constexpr int MEDIUM_MS = 80;
  static constexpr int HEAVY_MS = 150;

  // Class-wide: the settings switch it (Var::RefreshSettingsValues, the options screen).
  static inline bool enabled = false;

  static int Milliseconds(Strength strength);
  // Vibrates for the strength's length when enabled; nothing otherwise.
  static void Impact(Strength strength);
};

}  // namespace velora
