#pragma once
// A rider on a vehicle, as far as the pawn's deaths and respawns use it: a kinematic body that
// becomes a ragdoll, its collider, its seat and scale. The skeleton, animation and the
// inventory side come with the inventory items; until then the animation calls do nothing.
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class Collider;
class Rigidbody;
class Transform;

class CharSkin : public ComponentOf<CharSkin> {
 public:
  Rigidbody* body = nullptr;
  Collider* shapeCollider = nullptr;
  Transform* parentHolder = nullptr;  // the seat on the vehicle
  Vec3 originalScale{1.0f};

  // The rider's animation state machine parameters ("Flailing", "Flipping", "StartMoving", ...).
  void SetAnimatorBool(const char* /*parameter*/, bool /*value*/) {}
  void SetAnimatorTrigger(const char* /*parameter*/) {}
  void SetAnimatorInteger(const char* /*parameter*/, int /*value*/) {}
};

}  // namespace velora
