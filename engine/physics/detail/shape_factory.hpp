#pragma once
// Engine-private: Bullet shapes from our shape descriptions.
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/physics/collider_shape.hpp"

namespace velora::physics_detail {

// Why the shape cannot be built, or null when it can.
const char* ShapeProblem(const ColliderShape& shape);
std::unique_ptr<btCollisionShape> CreateShape(const ColliderShape& shape);
// Used to share a body's mass among its colliders.
float ShapeVolume(const ColliderShape& shape);

}  // namespace velora::physics_detail
