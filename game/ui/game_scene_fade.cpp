/*
 * Plays the open fade on Start; GameFade accepts a null animator.
 */
#include "game/ui/game_scene_fade.hpp"

#include "game/ui/game_fade.hpp"

namespace velora {

void GameSceneFade::Start() { GameFade::PlayOpen(fadeAnimator); }

}  // namespace velora
