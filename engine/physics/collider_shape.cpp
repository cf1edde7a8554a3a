/*
 * Builds ColliderShape values: each factory sets the type and the fields that go with it and
 * leaves the rest at their defaults. Sizes are not checked here; ShapeProblem does that before a
 * shape is built.
 */
#include "engine/physics/collider_shape.hpp"

namespace velora {

ColliderShape ColliderShape::Box(const Vec3& size) {
  ColliderShape s;
  s.type = Type::Box;
  s.size = size;
  return s;
}

ColliderShape ColliderShape::Sphere(float radius) {
  ColliderShape s;
  s.type = Type::Sphere;
  s.radius = radius;
  return s;
}

ColliderShape ColliderShape::Capsule(float radius, float height) {
  ColliderShape s;
  s.type = Type::Capsule;
  s.radius = radius;
  s.height = height;
  return s;
}

ColliderShape ColliderShape::Mesh(std::shared_ptr<const TriangleMeshData> mesh, const Vec3& scale) {
  ColliderShape s;
  s.type = Type::Mesh;
  s.mesh = std::move(mesh);
  s.meshScale = scale;
  return s;
}

}  // namespace velora
