/*
 * Animates a wheel from the pawn behind its skin: each update eases the spin speed towards a
 * target, adds it to an angle and writes that to the spinning part, while steering goes to the
 * wheel's own transform.
 */
#include "game/racing/wheel.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_search.hpp"
#include "engine/scene/transform.hpp"
#include "game/racing/pawn.hpp"
#include "game/racing/skins/pawn_skin.hpp"

namespace velora {

// The copy's skinOwner stays null, so UpdateGraphics does nothing until it is set.
Wheel::Wheel(const Wheel& other)
    : ComponentOf<Wheel>(other),
      skidding(other.skidding),
      turning(other.turning),
      spinMultiplier(other.spinMultiplier),
      radius(other.radius) {}

void Wheel::Bind() {
  myTrans = &transform();
  if (!wheelTransform) wheelTransform = FindInTree(transform(), SPIN_NAME);
}

void Wheel::UpdateGraphics(float dt) {
  const Pawn* owner = skinOwner ? skinOwner->pawnOwner : nullptr;
  if (!owner) return;
  if (!myTrans) Bind();
  float target = 0.0f;
  float rate = 5.0f * dt;
  if (owner->accelerating) {
    target = 2000.0f;
    rate = 20.0f * dt;
  } else if (owner->grounded) {
    target = 25.0f * owner->velocity.z;
    rate = 15.0f * dt;
  }
  // Accelerating from rest at dt 0.02, the rate is 0.4: spinSpeed becomes 800 and spin gains 16
  // degrees at multiplier 1.
  spinSpeed = math::Lerp(spinSpeed, target, rate);
  spin += spinSpeed * spinMultiplier * dt;
  // Kept within one turn so a long race does not lose precision.
  if (spin > 360.0f || spin < -360.0f) spin -= 360.0f * static_cast<float>(static_cast<int>(spin / 360.0f));
  if (wheelTransform) wheelTransform->SetLocalRotation(math::Euler(spin, 0.0f, 0.0f));
  if (turning) myTrans->SetLocalRotation(math::Euler(0.0f, owner->turnAmount, 0.0f));
}

}  // namespace velora
