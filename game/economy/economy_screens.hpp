#pragma once
// Puts the economy's screens and displays under the game scene's UI root: the currency
// display, the keys display, the level complete screen, the chest game, the reward pop-up and
// the main menu's upgrade buttons; and lets the bot play them.
namespace velora {

class EconomyScreens {
 public:
  static constexpr int ORDER = 100;  // after the UI root's own screens
  // Call before the UI root's own steps, so the level complete screen takes the place of the
  // root's stand-in.
  static void Register();
};

}  // namespace velora
