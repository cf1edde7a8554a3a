/*
 * A ball-shaped collider whose radius follows the scale it is given.
 */
#pragma once
#include <algorithm>
#include <cmath>

#include "engine/physics/collider.hpp"

namespace velora {

class SphereCollider : public ComponentOf<SphereCollider, Collider> {
 public:
  SphereCollider() = default;
  explicit SphereCollider(float radius) : radius_(radius) {}

  float radius() const { return radius_; }
  void SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
  }

 protected:
  // A sphere stays round: the largest scale axis wins.
  ColliderShape Shape(const Vec3& s) const override {
    // Absolute values keep a mirrored scale from giving a negative radius: radius 0.5 at scale (1,
    // -3, 2) becomes 1.5.
    return ColliderShape::Sphere(radius_ * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}));
  }

 private:
  float radius_ = 0.5f;
};

}  // namespace velora
