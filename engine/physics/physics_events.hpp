#pragma once
// What PhysicsWorld::Step reports. A collider pointer is null when that collider was destroyed
// before the event could be read (its user data is then null too).
#include "engine/core/math.hpp"

namespace velora {

class PhysicsCollider;

struct TriggerEvent {
  enum class Kind { Enter, Exit };

  Kind kind = Kind::Enter;
  PhysicsCollider* trigger = nullptr;  // when both are triggers, the one created first
  PhysicsCollider* other = nullptr;
  void* triggerUserData = nullptr;
  void* otherUserData = nullptr;
};

struct ContactPoint {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};       // unit, from b towards a
  float separation = 0.0f;  // negative while penetrating
  float impulse = 0.0f;     // normal impulse the solver applied this step
};

struct ContactEvent {
  enum class Kind { Enter, Stay, Exit };
  static constexpr int MAX_POINTS = 4;

  Kind kind = Kind::Enter;
  PhysicsCollider* a = nullptr;  // the one created first
  PhysicsCollider* b = nullptr;
  void* userDataA = nullptr;
  void* userDataB = nullptr;
  // Velocity of a's body minus b's body as they met, before the solver separated them.
  Vec3 relativeVelocity{0.0f};
  // Total impulse applied to a this step (b received the opposite).
  Vec3 impulse{0.0f};
  int pointCount = 0;  // zero for Exit
  ContactPoint points[MAX_POINTS];
};

}  // namespace velora
