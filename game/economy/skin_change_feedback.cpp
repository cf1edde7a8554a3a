/*
 * Gives the feedback for a skin change through static calls that keep no state of their own. They
 * reach the player, camera and effects through the shared The pointers and check them before use.
 * The reward pop-up calls FaceSkinChange as it opens, Play once the skin is worn and FaceGameState
 * before closing.
 */
#include "game/economy/skin_change_feedback.hpp"

#include "engine/scene/transform.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/economy/economy_sound.hpp"
#include "game/racing/player.hpp"
#include "game/racing/skins/team_skin.hpp"
#include "game/track/resource_manager.hpp"
#include "game/util/game_effect.hpp"
#include "game/util/object_pooling.hpp"
#include "game/world/game_camera.hpp"

namespace velora {

void SkinChangeFeedback::Play() {
  EconomySound::Play(&Sounds::skinChange);
  const Player* player = The::player;
  if (player && The::resources && ObjectPooling::instance && The::resources->effects.skinChange.valid()) {
    const Transform& at = player->transform();
    // The puff is tinted only when the player has a team skin; without one it still appears,
    // untinted.
    if (GameEffectPooledObject* puff =
            ObjectPooling::instance->GetEffectObject(The::resources->effects.skinChange, at.position(), at.rotation());
        puff && puff->effect && player->teamSkin)
      puff->effect->SetParticleColor(player->teamSkin->color);
  }
  // Outside the block above, so the shake needs only a camera.
  if (The::camera) The::camera->Shake(SHAKE_SECONDS, SHAKE_POSITION, SHAKE_ROTATION);
}

void SkinChangeFeedback::FaceSkinChange() {
  GameCamera* camera = The::camera;
  if (!camera) return;
  const bool menu = The::gameLogic && The::gameLogic->CurrentGameState() == GameLogic::GameState::MainMenu;
  // Points at the camera's own orientation settings and copies nothing.
  camera->currentOrientation = menu ? &camera->skinChangeMainMenuOrientation : &camera->skinChangeLevelCompleteOrientation;
}

void SkinChangeFeedback::FaceGameState() {
  if (The::camera && The::gameLogic) The::camera->GameStateChanged(The::gameLogic->CurrentGameState());
}

}  // namespace velora
