#pragma once
// A collider attached to a PhysicsBody. Created and destroyed through PhysicsWorld. Solid
// colliders of one moving body form a compound shape; triggers never push anything, they
// only report overlaps. Triangle meshes are allowed on static bodies only.
#include <cstdint>
#include <memory>

#include "engine/core/math.hpp"
#include "engine/physics/collider_shape.hpp"

namespace velora {

class PhysicsBody;
class PhysicsWorld;

namespace physics_detail {
struct ColliderBullet;
}

class PhysicsCollider {
 public:
  ~PhysicsCollider();
  PhysicsCollider(const PhysicsCollider&) = delete;
  PhysicsCollider& operator=(const PhysicsCollider&) = delete;

  uint32_t id() const { return id_; }  // unique within the world, increasing in creation order
  PhysicsBody& body() const { return *body_; }

  const ColliderShape& shape() const { return shape_; }
  void SetShape(const ColliderShape& shape);
  Vec3 center() const { return center_; }
  Quat localRotation() const { return rotation_; }
  void SetLocalPose(const Vec3& center, const Quat& rotation);

  int layer() const { return layer_; }
  void SetLayer(int layer);
  bool isTrigger() const { return isTrigger_; }
  // Toggling ends every overlap or contact the collider had (exit events), as disabling does.
  void SetTrigger(bool isTrigger);
  bool enabled() const { return enabled_; }
  // A disabled collider is out of the world: no contacts, no queries, and its current
  // overlaps and contacts end with exit events at the next Step.
  void SetEnabled(bool enabled);

  void* userData() const { return userData_; }
  void SetUserData(void* userData) { userData_ = userData; }

  // World-space axis-aligned bounds of the shape (a point at the collider when disabled).
  void GetBounds(Vec3& min, Vec3& max) const;
  // The collider's pose in world space.
  Vec3 worldCenter() const;

  physics_detail::ColliderBullet& bullet() const { return *bullet_; }

 private:
  friend class PhysicsWorld;
  PhysicsCollider(PhysicsBody& body, uint32_t id, const ColliderDesc& desc);

  PhysicsBody* body_;
  uint32_t id_;
  ColliderShape shape_;
  Vec3 center_;
  Quat rotation_;
  int layer_;
  bool isTrigger_;
  bool enabled_;
  void* userData_;
  std::unique_ptr<physics_detail::ColliderBullet> bullet_;
};

}  // namespace velora
