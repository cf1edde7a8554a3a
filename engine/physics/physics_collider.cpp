/*
 * Holds a collider's shape, local pose and flags, and keeps Bullet in step when they change.
 * Setters that affect collision detach the collider from the world, change the field, then attach
 * it again, since its shape may be part of the body's compound. Switching the trigger flag or
 * disabling first ends the pairs the collider is in; changing shape, pose or layer makes no such
 * call here.
 */
#include "engine/physics/physics_collider.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/physics/detail/bullet_objects.hpp"
#include "engine/physics/detail/shape_factory.hpp"
#include "engine/physics/physics_body.hpp"
#include "engine/physics/physics_world.hpp"

namespace velora {

using physics_detail::ToBt;
using physics_detail::ToVec3;

PhysicsCollider::PhysicsCollider(PhysicsBody& body, uint32_t id, const ColliderDesc& desc)
    : body_(&body),
      id_(id),
      shape_(desc.shape),
      center_(desc.center),
      rotation_(glm::normalize(desc.rotation)),
      layer_(desc.layer),
      isTrigger_(desc.isTrigger),
      enabled_(desc.enabled),
      userData_(desc.userData),
      bullet_(std::make_unique<physics_detail::ColliderBullet>()) {}

PhysicsCollider::~PhysicsCollider() = default;

void PhysicsCollider::SetShape(const ColliderShape& shape) {
  // Both checks come before the detach, so a refused shape leaves the collider attached and
  // unchanged.
  if (const char* problem = physics_detail::ShapeProblem(shape)) {
    Log::Error(std::string("PhysicsCollider.SetShape: ") + problem);
    return;
  }
  if (shape.type == ColliderShape::Type::Mesh && body_->type() != PhysicsBody::Type::Static) {
    Log::Error("PhysicsCollider.SetShape: triangle mesh colliders need a static body");
    return;
  }
  PhysicsWorld& world = body_->world();
  // Must come first: assigning bullet_->shape below destroys the old shape, which Bullet may be
  // using until the collider is detached.
  world.DetachCollider(*this);
  shape_ = shape;
  bullet_->shape = physics_detail::CreateShape(shape_);
  bullet_->shape->setUserPointer(this);
  if (bullet_->object) bullet_->object->setCollisionShape(bullet_->shape.get());
  world.AttachCollider(*this);
}

void PhysicsCollider::SetLocalPose(const Vec3& center, const Quat& rotation) {
  PhysicsWorld& world = body_->world();
  world.DetachCollider(*this);
  center_ = center;
  rotation_ = glm::normalize(rotation);
  world.AttachCollider(*this);
}

void PhysicsCollider::SetLayer(int layer) {
  if (!LayerMatrix::IsValidLayer(layer)) {
    Log::Error("PhysicsCollider.SetLayer: layer " + std::to_string(layer) + " is outside 0..31");
    return;
  }
  if (layer == layer_) return;
  PhysicsWorld& world = body_->world();
  world.DetachCollider(*this);
  layer_ = layer;
  world.AttachCollider(*this);
}

void PhysicsCollider::SetTrigger(bool isTrigger) {
  if (isTrigger == isTrigger_) return;
  PhysicsWorld& world = body_->world();
  // Runs before the flag flips, while the collider is still of the kind that began those pairs.
  world.EndPairsOf(*this, false);
  world.DetachCollider(*this);
  isTrigger_ = isTrigger;
  world.AttachCollider(*this);
}

void PhysicsCollider::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  PhysicsWorld& world = body_->world();
  if (!enabled) {
    world.EndPairsOf(*this, false);
    world.DetachCollider(*this);
    // Lowered after the detach and, in the other branch, raised before the attach, so the world
    // sees the collider as enabled in both calls.
    enabled_ = false;
  } else {
    enabled_ = true;
    world.AttachCollider(*this);
  }
}

Vec3 PhysicsCollider::worldCenter() const {
  const btTransform pose = body_->bullet().UserPose() * ToBt(center_, rotation_);
  return ToVec3(pose.getOrigin());
}

void PhysicsCollider::GetBounds(Vec3& min, Vec3& max) const {
  const btTransform pose = body_->bullet().UserPose() * ToBt(center_, rotation_);
  if (!bullet_->attached) {
    min = max = ToVec3(pose.getOrigin());
    return;
  }
  btVector3 lo, hi;
  // Computed from the current pose rather than read from the broadphase, so a pose set since the
  // last step already counts.
  bullet_->shape->getAabb(pose, lo, hi);
  min = ToVec3(lo);
  max = ToVec3(hi);
}

}  // namespace velora
