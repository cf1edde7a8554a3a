#pragma once
// Builds the game scene's UI: one canvas on the 1080x1920 reference holding, bottom to top,
// the HUD, the environment progress, the screens (main menu, in-race screen, game over and
// every part other systems add through UiRootParts), the currency and keys displays, the
// in-race hint, the interactivity blocker and the full-screen fade; then the UI root (GameUI)
// that registers the screens. Everything is anchored: it holds from 9:16 to 9:21 portrait and
// in a landscape window, and nothing tappable lies in the top and bottom safe margins.
namespace velora {

class GameUI;
class RectTransform;
class Scene;

class GameUIBuilder {
 public:
  static constexpr int SORTING_ORDER = 10;
  static GameUI& Build(Scene& scene);

  static void BuildHud(RectTransform& root, GameUI& ui);
  static void BuildMainMenu(RectTransform& screens);
  static void BuildInGameScreen(RectTransform& screens);
  static void BuildGameOverScreen(RectTransform& screens);
};

}  // namespace velora
