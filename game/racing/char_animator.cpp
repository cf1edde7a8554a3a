/*
 * Binds a character's skin, pawn and hips bone at start, then after each frame's animation turns
 * parameters the pawn writes into a hip roll and a playback speed.
 */
#include "game/racing/char_animator.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/racing/rider_parameters.hpp"
#include "game/racing/skins/char_skin.hpp"
#include "game/racing/skins/pawn_skin.hpp"
#include "engine/scene/scene_search.hpp"

namespace velora {

void CharAnimator::Start() {
  if (!ownerSkin) ownerSkin = gameObject().GetComponent<CharSkin>();
  hips_ = FindInTree(transform(), "hips");
  if (ownerSkin && !ownerPawn) ownerPawn = ownerSkin->pawnOwner;
  if (Animator* a = ownerSkin ? ownerSkin->animator() : nullptr)
    listener_ = a->AddEventListener([this](std::string_view name) {
      if (name == "MeleeAttack") MeleeAttack();
    });
}

void CharAnimator::Apply() {
  Animator* a = ownerSkin ? ownerSkin->animator() : nullptr;
  if (!a || !hips_) return;
  const float turn = a->GetFloat(RiderParameters::TURN_AMOUNT);
  // The roll multiplies the current pose, so the animator must rewrite the hips each frame or the
  // lean would add up. A turn of 2 gives -12 degrees.
  if (turn != 0.0f) hips_->SetLocalRotation(math::Euler(0.0f, 0.0f, -LEAN_PER_TURN * turn) * hips_->localRotation);
  // A running rider's stride keeps up with the ground; every other clip plays at its own pace.
  const bool running = a->GetInteger(RiderParameters::POSTURE_ID) ==
                           static_cast<int>(PawnSkin::CharacterPositionType::Running) &&
                       a->currentStateName().rfind("Ride", 0) == 0;
  // The pawn writes a tenth of its forward velocity as SPEED_Z, so 80 gives 8 / 5 = 1.6 times the
  // pace.
  a->SetSpeed(running ? math::Clamp(a->GetFloat(RiderParameters::SPEED_Z) / 5.0f, 0.5f, 2.2f) : 1.0f);
}

}  // namespace velora
