/*
 * Plays a prop model's knock and smash, and can build the pieces it falls into. BuildBreakPieces
 * prepares a switched-off holder of small bodies, and Awake finds the break effect in the model's
 * own tree and resolves sound names. Break then hands the pieces over to the world, switches them
 * on and blows them apart. The time of the last break sound lives in the shared GameLogic, so
 * props limit each other.
 */
#include "game/items/prop_skin.hpp"

#include <string>

#include "engine/core/time.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/game_logic_links.hpp"
#include "game/core/the.hpp"
#include "game/items/destruction_effect.hpp"
#include "game/util/audio.hpp"
#include "game/util/sound_library.hpp"

namespace velora {

namespace {
const AudioGroup* OrDefault(const AudioGroup* own, const char* name) {
  return own ? own : SoundLibrary::Get().Find(name);
}
}  // namespace
void PropSkin::Awake() {
  if (!breakEffect) breakEffect = gameObject().GetComponentInChildren<DestructionEffect>(true);
  const SoundLibrary& library = SoundLibrary::Get();
  // A group that is already set wins over the name. If neither yields one, the default is looked
  // up when the sound is played.
  if (!impactSound && !impactSoundName.empty()) impactSound = library.Find(impactSoundName);
  if (!breakSound && !breakSoundName.empty()) breakSound = library.Find(breakSoundName);
  // The pieces wake only when the prop is smashed, inside the step: their clips are taken now.
  for (ExtendedRigidbody* piece : gameObject().GetComponentsInChildren<ExtendedRigidbody>(true)) piece->TakeSoundGroups();
}

void PropSkin::BuildBreakPieces() {
  const BreakPieces& grid = breakPieces;
  // An existing effect blocks a second build, and a grid with a zero count means the model has no
  // pieces.
  if (grid.across < 1 || grid.up < 1 || grid.along < 1 || breakEffect) return;
  const MeshRenderer* look = gameObject().GetComponent<MeshRenderer>();
  if (!look || !look->mesh) return;
  GameObject& holder = scene().CreateGameObject("BreakPieces", &transform());
  // Switched off before the pieces are added, so their bodies do not fall or collide while the
  // prop is whole.
  holder.SetActive(false);
  const Vec3 cell(1.0f / static_cast<float>(grid.across), 1.0f / static_cast<float>(grid.up),
                  1.0f / static_cast<float>(grid.along));
  int n = 0;
  for (int i = 0; i < grid.across; ++i)
    for (int j = 0; j < grid.up; ++j)
      for (int k = 0; k < grid.along; ++k) {
        GameObject& piece = scene().CreateGameObject("Piece" + std::to_string(n++), &holder.transform());
        // The model stands on its base, centred across and along.
        piece.transform().SetLocalPosition(Vec3(-0.5f + (static_cast<float>(i) + 0.5f) * cell.x,
                                                static_cast<float>(j) * cell.y,
                                                -0.5f + (static_cast<float>(k) + 0.5f) * cell.z));
        // A 0.5 cell with a shrink of 0.9 gives a 0.45 copy, leaving a gap so neighbours do not
        // start in contact.
        piece.transform().SetLocalScale(cell * grid.shrink);
        MeshRenderer& renderer = piece.AddComponent<MeshRenderer>();
        renderer.mesh = look->mesh;
        renderer.sharedMaterial = look->sharedMaterial;
        piece.AddComponent<Rigidbody>().SetMass(grid.mass);
        // Raised by half its height because the mesh stands on its origin, so the box spans 0 to 1
        // as the model does.
        piece.AddComponent<BoxCollider>(Vec3(1.0f)).SetCenter(Vec3(0.0f, 0.5f, 0.0f));
        if (!grid.impacts.empty()) piece.AddComponent<ExtendedRigidbody>().collisionSets = grid.impacts;
      }
  breakEffect = &holder.AddComponent<DestructionEffect>();
}

void PropSkin::Impact() {
  if (!gameObject().activeInHierarchy()) return;
  Audio::PlayClipAt(OrDefault(impactSound, DEFAULT_IMPACT_SOUND), transform().position(), 1.0f, 1.0f, 1.0f, true, false);
  if (impactEffect) impactEffect->SetActive(true);
}

void PropSkin::Break(const Vec3& force) {
  GameLogic* logic = The::gameLogic;
  const float now = static_cast<float>(Time::time());
  const AudioGroup* sound = OrDefault(breakSound, DEFAULT_BREAK_SOUND);
  // After a sound at 10.0 s, a break at 10.2 s is silent and one at 10.3 s is heard. Without a
  // GameLogic no break sound plays.
  if (sound && logic && now > logic->lastPlayedDestroySoundTime + BREAK_SOUND_GAP) {
    Audio::PlayClip(sound, 1.0f, 1.0f, false);
    logic->lastPlayedDestroySoundTime = now;
  }
  if (!breakEffect) return;
  DestructionEffect* effect = breakEffect;
  breakEffect = nullptr;  // one smash
  GameObject& pieces = effect->gameObject();
  // Out of the prop, which switches off: into the world's garbage holder, else the scene's root.
  pieces.transform().SetParent(GameLogic::links().GarbageHolder(), true);
  // Comes after the move to the new parent, so the pieces do not depend on the prop, which
  // Prop::Break switches off next.
  pieces.SetActive(true);
  effect->BlowUp(force);
  if (The::gameLogic) The::gameLogic->FlashRenderers(pieces.GetComponentsInChildren<MeshRenderer>(true));
}

}  // namespace velora
