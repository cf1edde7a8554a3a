#pragma once
// A rider on a vehicle, as far as the pawn's deaths, respawns and grabs use it: a kinematic
// body that becomes a ragdoll, its collider, its seat and scale, and the skeleton whose hands
// hold what the pawn grabs. Animation and the inventory side come with the inventory items;
// until then the animation calls do nothing.
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class Collider;
class Pawn;
class PawnSkeleton;
class Rigidbody;
class Transform;

class CharSkin : public ComponentOf<CharSkin> {
 public:
  PawnSkeleton* skeleton = nullptr;
  Rigidbody* body = nullptr;
  Collider* shapeCollider = nullptr;
  Pawn* pawnOwner = nullptr;
  Transform* parentHolder = nullptr;  // the seat on the vehicle
  Vec3 originalScale{1.0f};

  CharSkin() = default;
  // Copies the settings only: the parts of a copy are bound by Setup.
  CharSkin(const CharSkin& other) : ComponentOf<CharSkin>(other), originalScale(other.originalScale) {}

  // Binds the rider's own body, collider and skeleton on its object, and its seat (the parent
  // it sits under now), for `owner`.
  void Setup(Pawn* owner);

  // The rider's animation state machine parameters ("Flailing", "Flipping", "StartMoving", ...).
  void SetAnimatorBool(const char* /*parameter*/, bool /*value*/) {}
  void SetAnimatorTrigger(const char* /*parameter*/) {}
  void SetAnimatorInteger(const char* /*parameter*/, int /*value*/) {}
};

}  // namespace velora
