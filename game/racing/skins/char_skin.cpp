/*
 * Finds character skins by name in the current catalogue and ties a copy to its own body, collider
 * and skeleton. Animation calls go from the skin through its skeleton to the animator, so they
 * take effect only once Setup has found a skeleton that has one; before that they do nothing.
 */
#include "game/racing/skins/char_skin.hpp"

#include "engine/anim/animator.hpp"
#include "engine/anim/animator_component.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/lod_group.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/racing/pawn_skeleton.hpp"
#include "game/racing/skins/skin_catalog.hpp"

namespace velora {

const std::vector<const CharSkin*>& CharSkin::AllCharSkins() { return CurrentSkins::Get().allCharSkins; }

const CharSkin* CharSkin::GetCharSkin(const std::string& skinName) {
  for (const CharSkin* s : AllCharSkins())
    if (s->itemName() == skinName) return s;
  return nullptr;
}

void CharSkin::Setup(Pawn* newOwner) {
  pawnOwner = newOwner;
  body = gameObject().GetComponent<Rigidbody>();
  shapeCollider = gameObject().GetComponent<Collider>();
  // A seat already given by the wearer is kept; only a skin without one takes its present parent
  // as the seat.
  if (!parentHolder) parentHolder = transform().parent();
  skeleton = gameObject().GetComponent<PawnSkeleton>();
  // The skeleton is handed this skin last, when owner, body, collider and seat are already filled
  // in.
  if (skeleton) skeleton->Setup(this);
}

void CharSkin::SetupForUI(int renderQueue) {
  InventoryItem::SetupForUI(renderQueue);
  ForceLod(0);
}

void CharSkin::ForceLod(int lodID) {
  for (LodGroup* group : gameObject().GetComponentsInChildren<LodGroup>(true)) group->ForceLevel(lodID);
}

// Either link can be missing: the skeleton before Setup, or the skeleton's animator component.
// Both cases give null, which the setters below pass over.
Animator* CharSkin::animator() const { return skeleton && skeleton->animator ? &skeleton->animator->animator() : nullptr; }

void CharSkin::SetAnimatorBool(int id, bool value) {
  if (Animator* a = animator()) a->SetBool(id, value);
}
void CharSkin::SetAnimatorTrigger(int id) {
  if (Animator* a = animator()) a->SetTrigger(id);
}
void CharSkin::SetAnimatorInteger(int id, int value) {
  if (Animator* a = animator()) a->SetInteger(id, value);
}
void CharSkin::SetAnimatorFloat(int id, float value) {
  if (Animator* a = animator()) a->SetFloat(id, value);
}
void CharSkin::SetAnimatorBool(std::string_view parameter, bool value) { SetAnimatorBool(Animator::StringToHash(parameter), value); }
void CharSkin::SetAnimatorTrigger(std::string_view parameter) { SetAnimatorTrigger(Animator::StringToHash(parameter)); }
void CharSkin::SetAnimatorInteger(std::string_view parameter, int value) {
  SetAnimatorInteger(Animator::StringToHash(parameter), value);
}

}  // namespace velora
