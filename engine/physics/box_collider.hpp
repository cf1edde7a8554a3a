/*
 * Describes a box by its edge lengths and the object's scale, for the Collider base.
 */
#pragma once
#include <cmath>

#include "engine/physics/collider.hpp"

namespace velora {

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
 public:
  BoxCollider() = default;
  explicit BoxCollider(const Vec3& size) : size_(size) {}

  Vec3 size() const { return size_; }  // full edge lengths before scaling
  void SetSize(const Vec3& size) {
    size_ = size;
    ShapeChanged();
  }

 protected:
  // A mirrored (negative) scale must still give positive edges: size 1 at scale -2 is 2.
  ColliderShape Shape(const Vec3& s) const override {
    return ColliderShape::Box(size_ * Vec3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)));
  }

 private:
  Vec3 size_{1.0f};
};

}  // namespace velora
