/*
 * Runs the whole start-up as one sequence: opening fade, service initialisation, first start-up
 * step, background load, closing fade, second step, activation. The order matters, as the first
 * step must precede the load and the second must precede activation.
 */
#include "game/ui/loading_ui.hpp"

#include <algorithm>

#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/ui_image.hpp"
#include "game/core/game_initializer.hpp"
#include "game/services/orvanta.hpp"
#include "game/ui/game_fade.hpp"

namespace velora {

void LoadingUI::Start() { StartSequence(LoadingSequence()); }

void LoadingUI::SetBarFill(float fill) {
  loadingBarFill = fill;
  if (loadingBar) loadingBar->fillAmount = fill;
}

Sequence LoadingUI::LoadingSequence() {
  SetBarFill(0.0f);
  GameFade::PlayOpen(fadeAnimator);
  co_await WaitSeconds{FADE_SECONDS};

  // The bar can only finish this phase once the services report full initialisation.
  const float step = Time::deltaTime();
  float t = 0.0f;
  while (true) {
    // Reported progress caps the bar: at 0.5 it stops at 0.425, and only full progress reaches
    // 0.85 and ends the loop.
    t = std::min(t + step, INITIALISATION_SHARE * Orvanta::initializedProgress());
    SetBarFill(t);
    if (t >= INITIALISATION_SHARE) break;
    co_await WaitFrame{};
  }

  GameInitializer* initializer = GameInitializer::Instance;
  if (initializer) {
    initializer->InitializeGameBeforeLoading();
  } else {
    Log::Error("The loading scene has no start-up object; the game scene will run the start-up steps itself");
  }
  load_ = SceneManager::Current().LoadSceneAsync(GAME_SCENE_NAME);
  // Holding activation back keeps the game scene from taking over before the closing fade and the
  // second step.
  load_->allowSceneActivation = false;
  while (load_->progress() < 0.9f) {
    SetBarFill(INITIALISATION_SHARE + (1.0f - INITIALISATION_SHARE) * t);
    co_await WaitFrame{};
  }
  SetBarFill(1.0f);
  co_await WaitSeconds{FULL_BAR_SECONDS};

  GameFade::PlayClose(fadeAnimator);
  co_await WaitSeconds{FADE_SECONDS};

  // Several waits have passed, so the start-up object is used only if it is still the registered
  // one.
  if (initializer && GameInitializer::Instance == initializer) initializer->InitializeGameAfterLoading();
  load_->allowSceneActivation = true;
}

}  // namespace velora
