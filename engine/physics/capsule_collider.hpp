/*
 * Builds a capsule shape from a radius, a height and the object's scale.
 */
#pragma once
#include <algorithm>
#include <cmath>

#include "engine/physics/collider.hpp"

namespace velora {

// A capsule along the object's local y axis.
class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
 public:
  CapsuleCollider() = default;
  CapsuleCollider(float radius, float height) : radius_(radius), height_(height) {}

  float radius() const { return radius_; }
  float height() const { return height_; }  // end to end, caps included
  void SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
  }
  void SetHeight(float height) {
    height_ = height;
    ShapeChanged();
  }

 protected:
  ColliderShape Shape(const Vec3& s) const override {
    // The larger of the x and z scales is used, since a capsule's cross-section stays round.
    // Height is kept at two radii or more, room for both caps: the defaults at scale (3, 1, 1)
    // give radius 1.5 and height 3, a sphere.
    const float radius = radius_ * std::max(std::fabs(s.x), std::fabs(s.z));
    return ColliderShape::Capsule(radius, std::max(height_ * std::fabs(s.y), 2.0f * radius));
  }

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
};

}  // namespace velora
