#pragma once
// The shop in the game scene: its screen and the main menu's skin offer under the UI root, the
// bot's shop visits, and the run's offer state reset at boot. (The game camera's link to the
// current tab's framing is the world scene's.)
namespace velora {

struct ShopScene {
  static constexpr int UI_ORDER = 300;
  static void AddSetupSteps();
  // A new run of the application: the offer rotation and the skin offer start over.
  static void ResetRunState();
};

}  // namespace velora
