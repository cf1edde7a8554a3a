#pragma once
// What a component's OnCollisionEnter/OnCollisionExit receives, seen from its own object.
#include "engine/core/math.hpp"
#include "engine/physics/physics_events.hpp"

namespace velora {

class Collider;
class GameObject;
class Rigidbody;

struct Collision {
  static constexpr int MAX_CONTACTS = ContactEvent::MAX_POINTS;

  Collider* collider = nullptr;      // the other collider
  Collider* thisCollider = nullptr;  // ours
  Rigidbody* rigidbody = nullptr;    // the other collider's body; null when it is static
  GameObject* gameObject = nullptr;  // the other collider's object
  // The other object's velocity relative to ours as they met, before the solver acted.
  Vec3 relativeVelocity{0.0f};
  Vec3 impulse{0.0f};  // what the solver applied to our object this step
  int contactCount = 0;  // zero on exit
  ContactPoint contacts[MAX_CONTACTS];  // normals point from the other object towards ours
};

}  // namespace velora
