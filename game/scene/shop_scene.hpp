#pragma once
// The shop in the game scene: its screen under the UI root, the game camera's link to the
// current tab's framing, and the run's offer state reset at boot.
namespace velora {

struct ShopScene {
  static constexpr int UI_ORDER = 300;
  static void AddSetupSteps();
  // A new run of the application: the offer rotation starts over.
  static void ResetRunState();
};

}  // namespace velora
