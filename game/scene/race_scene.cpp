#include "game/scene/race_scene.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "game/core/the.hpp"
#include "game/racing/physics_settings.hpp"
#include "game/racing/race_logic.hpp"
#include "game/scene/game.hpp"
#include "game/scene/game_scene_links.hpp"
#include "game/world/world.hpp"

namespace velora {

void RaceScene::Build(Scene& scene) {
  GameSceneLinks::Install();
  // The fixed step and gravity the pawns' motion is tuned for.
  PhysicsSettings::Apply();
  scene.CreateGameObject("RaceLogic").AddComponent<RaceLogic>();
  // The world builds the level when it first runs; by then the race logic is listening.
  if (The::world)
    The::world->trackLinks().raceReady = [] {
      if (The::raceLogic && The::world) The::raceLogic->TakeRoster(The::world->trackLinks().race);
    };
}

void RaceScene::AddSetupSteps() {
  Game::AddSceneSetup(Game::GAME_SCENE, "race logic", Game::ORDER_LEVEL + ORDER_OFFSET, Build);
}

}  // namespace velora
