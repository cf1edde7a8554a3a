#pragma once
// Builds the screens around the main menu under the UI root: the options screen, the exit
// dialog, the rating screen and the social screen. Register() adds them as UI root parts;
// the scene wiring calls it once before the game scene is built.
namespace velora {

class SettingsScreens {
 public:
  static constexpr const char* OPTIONS_PART = "options screen";
  static constexpr const char* EXIT_PART = "exit game screen";
  static constexpr const char* RATE_US_PART = "rate us screen";
  static constexpr const char* DUELS_PART = "duels screen";
  static void Register();
};

}  // namespace velora
