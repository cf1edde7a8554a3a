/*
 * Sets a trigger on the fade animator, then starts the matching camera transition; each has its
 * own null check, so neither depends on the other.
 */
#include "game/ui/game_fade.hpp"

#include "engine/anim/animator.hpp"
#include "game/core/the.hpp"
#include "game/world/game_camera.hpp"

namespace velora {

void GameFade::PlayOpen(Animator* fadeAnimator) {
  if (fadeAnimator) fadeAnimator->SetTrigger(OPEN_GAME);
  if (The::camera) The::camera->OpenGameTransition();
}

void GameFade::PlayClose(Animator* fadeAnimator) {
  if (fadeAnimator) fadeAnimator->SetTrigger(CLOSE_GAME);
  if (The::camera) The::camera->CloseGameTransition();
}

}  // namespace velora
