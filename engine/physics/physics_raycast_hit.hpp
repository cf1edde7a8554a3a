#pragma once
#include "engine/core/math.hpp"

namespace velora {

class PhysicsCollider;
class PhysicsBody;

struct PhysicsRaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};     // unit, facing the ray's origin side of the surface
  float distance = 0.0f;
  PhysicsCollider* collider = nullptr;
  PhysicsBody* body = nullptr;
  void* userData = nullptr;  // the collider's user data
};

}  // namespace velora
