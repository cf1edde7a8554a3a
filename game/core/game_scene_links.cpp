/*
 * Forwards a state change to the scene's camera, or drops it while none exists.
 */
#include "game/core/game_scene_links.hpp"

#include "game/core/the.hpp"
#include "game/world/game_camera.hpp"

namespace velora {

void GameSceneLinks::CameraGameStateChanged(GameLogic::GameState newState) {
  if (The::camera) The::camera->GameStateChanged(newState);
}

}  // namespace velora
