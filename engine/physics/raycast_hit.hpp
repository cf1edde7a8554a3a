#pragma once
// A ray cast hit as scene code sees it (Physics::Raycast).
#include "engine/core/math.hpp"

namespace velora {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body; null when it is static

  Transform* transform() const;  // the collider's object's transform
};

}  // namespace velora
