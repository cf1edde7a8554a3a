#pragma once
// The loading screen of the start-up scene. Its loading sequence fills the bar while the
// publisher services initialise, runs the start-up step before the game scene is loaded in
// the background, and after the close fade runs the second step and lets the scene activate.
#include <memory>

#include "engine/scene/component.hpp"
#include "engine/scene/scene_manager.hpp"

namespace velora {

class Animator;
class UiImage;

class LoadingUI : public ComponentOf<LoadingUI> {
 public:
  static constexpr const char* GAME_SCENE_NAME = "Game";
  // The bar's share of the services' initialisation; the scene load fills the rest.
  static constexpr float INITIALISATION_SHARE = 0.85f;
  static constexpr float FADE_SECONDS = 0.5f;
  static constexpr float FULL_BAR_SECONDS = 0.2f;

  // Scene data. The full-screen fade (triggers "OpenGame", "CloseGame"); none: no fade shows.
  Animator* fadeAnimator = nullptr;
  // The loading bar's fill amount, 0 to 1, and the bar image that draws it (none: not drawn).
  float loadingBarFill = 0.0f;
  UiImage* loadingBar = nullptr;

  // The background load of the game scene once it has begun; null before.
  const std::shared_ptr<AsyncOperation>& gameSceneLoad() const { return load_; }

  Sequence LoadingSequence();

 protected:
  void Start() override;

 private:
  void SetBarFill(float fill);  // the number and the bar image together
  std::shared_ptr<AsyncOperation> load_;
};

}  // namespace velora
