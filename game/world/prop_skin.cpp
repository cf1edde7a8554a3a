/*
 * Turns a knock or a smash of a prop into sound and visible effects, picking the skin's own sound
 * group first and a shared one by name otherwise.
 */
#include "game/world/prop_skin.hpp"

#include "engine/core/time.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/items/destruction_effect.hpp"
#include "game/util/audio.hpp"
#include "game/util/sound_library.hpp"
#include "game/world/world.hpp"

namespace velora {

namespace {
const AudioGroup* OrDefault(const AudioGroup* own, const char* name) {
  return own ? own : SoundLibrary::Get().Find(name);
}
}  // namespace

void PropSkin::Impact() {
  if (!gameObject().activeInHierarchy()) return;
  Audio::PlayClipAt(OrDefault(impactSound, DEFAULT_IMPACT_SOUND), transform().position(), 1.0f, 1.0f, 1.0f, true, false);
  if (impactEffect) impactEffect->SetActive(true);
}

// The sound and the pieces are handled separately: a break silenced by the gap still throws its
// pieces, and a skin without a break effect still sounds.
void PropSkin::Break(const Vec3& force) {
  GameLogic* logic = The::gameLogic;
  const float now = static_cast<float>(Time::time());
  const AudioGroup* sound = OrDefault(breakSound, DEFAULT_BREAK_SOUND);
  // The stamp moves only when a sound plays, so silent breaks don't lengthen the wait: after a
  // sound at 10.0 s, a break at 10.2 s is silent and one at 10.3 s sounds.
  if (sound && logic && now > logic->lastPlayedDestroySoundTime + BREAK_SOUND_GAP) {
    Audio::PlayClip(sound, 1.0f, 1.0f, false);
    logic->lastPlayedDestroySoundTime = now;
  }
  if (!breakEffect) return;
  GameObject& pieces = breakEffect->gameObject();
  if (The::world && The::world->garbageHolder) pieces.transform().SetParent(The::world->garbageHolder, true);
  pieces.SetActive(true);
  breakEffect->BlowUp(force);
  if (The::gameLogic) The::gameLogic->FlashRenderers(pieces.GetComponentsInChildren<MeshRenderer>(true));
}

}  // namespace velora
