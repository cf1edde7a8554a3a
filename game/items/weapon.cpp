/*
 * Turns weapon contacts into their effects: combo, camera shake, sound, a broken prop or a dead
 * pawn. A hit that spends the weapon ends in Kill, which also takes it off the owning system's
 * list. Owner and system may both be null, and then their share of the effects is skipped.
 */
#include "game/items/weapon.hpp"

#include "engine/anim/animator_component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_search.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/game_logic_links.hpp"
#include "game/items/pickup_feedback.hpp"
#include "game/items/prop.hpp"
#include "game/items/weapon_system.hpp"
#include "game/track/pawn_view.hpp"

namespace velora {

namespace {
// Camera shakes: duration, position and roll.
constexpr float PROP_SHAKE[3] = {0.3f, 0.3f, 10.0f};
constexpr float PAWN_SHAKE[3] = {0.2f, 0.2f, 10.0f};
const Vec3 KNOCK_OUT_LIFT{0.0f, 10.0f, 0.0f};
constexpr float KNOCK_OUT_OWNER_SPEED_SHARE = 0.1f;

void Shake(const float (&shake)[3]) { GameLogic::links().ShakeCamera(shake[0], shake[1], shake[2]); }
}  // namespace

void Weapon::Awake() {
  if (!graphicsHolder) {
    if (Transform* graphics = FindInTree(transform(), "Graphics")) graphicsHolder = &graphics->gameObject();
  }
  if (!animator && graphicsHolder) animator = graphicsHolder->GetComponent<AnimatorComponent>();
}

// Clearing the flag first makes a second call return at once, so the system is told of the loss
// only once.
void Weapon::Kill() {
  if (!active) return;
  active = false;
  gameObject().SetActive(false);
  if (ownerSystem) ownerSystem->RemoveWeapon(*this);
}

// Unlike Kill, this leaves the weapon in its system's list and its object on, so Appear can bring
// the graphics back.
void Weapon::Hide() {
  active = false;
  if (graphicsHolder) graphicsHolder->SetActive(false);
}

void Weapon::Appear() {
  if (graphicsHolder) graphicsHolder->SetActive(true);
  if (animator) animator->animator().SetTrigger(APPEAR_TRIGGER);
}

void Weapon::HitProp(Prop& prop) {
  if (!prop.breakable) return;
  PawnView* owner = ownerPawn;
  if (owner && owner->IsPlayer()) {
    Shake(PROP_SHAKE);
    owner->AddCombo(1);
    Kill();
  }
  // Without an owner the prop breaks with zero velocity.
  prop.Break(owner ? owner->worldSpaceVelocity : Vec3(0.0f), owner);
}

void MeleeWeapon::HitPawn(PawnView& pawn) {
  if (!active || !pawn.driving || pawn.dead) return;
  PawnView* owner = ownerPawn;
  if (owner && owner->IsPlayer()) owner->AddCombo(1);
  if (ownerSystem) ownerSystem->PlaySound(PickupFeedback::SWORD_SWING, transform().position());
  Shake(PAWN_SHAKE);
  const Vec3 ownerVelocity = owner ? owner->worldSpaceVelocity : Vec3(0.0f);
  // A tenth of the owner's velocity plus a fixed lift: an owner moving at 30 along z throws the
  // pawn at 3 along z and 10 up.
  pawn.Death(ownerVelocity * KNOCK_OUT_OWNER_SPEED_SHARE + KNOCK_OUT_LIFT, PawnView::DeathType::Explosion);
  Kill();
}

}  // namespace velora
