#pragma once
// The UI's part of the game's scenes: the UI root with its screens and HUD in the game scene,
// wired to the race (HUD set-up and refresh, place changes, the environment progress), and the
// loading screen's picture in the start-up scene. Registered as setup steps.
namespace velora {

class Scene;

class GameUIScene {
 public:
  static constexpr int ORDER_OFFSET = 100;  // after the world and the race logic
  static void AddSetupSteps();
  static void BuildGame(Scene& scene);
  static void BuildLoading(Scene& scene);
};

}  // namespace velora
