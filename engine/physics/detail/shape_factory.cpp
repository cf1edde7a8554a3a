/*
 * Checks shape descriptions, builds Bullet shapes from them and estimates their volume.
 * CreateShape does no checking of its own and dereferences the mesh pointer, so a description has
 * to pass ShapeProblem first.
 */
#include "engine/physics/detail/shape_factory.hpp"

#include <algorithm>

#include "engine/physics/detail/bullet_objects.hpp"
#include "engine/physics/detail/recycling_allocator.hpp"
#include "engine/physics/triangle_mesh_data.hpp"

namespace velora::physics_detail {
namespace {

// Bullet rounds convex shapes by a margin; keep it well inside small boxes.
constexpr float CONVEX_MARGIN = 0.04f;

}  // namespace

const char* ShapeProblem(const ColliderShape& shape) {
  switch (shape.type) {
    case ColliderShape::Type::Box:
      // Written as a negated test so that NaN sizes are refused too.
      if (!(shape.size.x > 0 && shape.size.y > 0 && shape.size.z > 0)) return "box size must be positive";
      return nullptr;
    case ColliderShape::Type::Sphere:
      if (!(shape.radius > 0)) return "sphere radius must be positive";
      return nullptr;
    case ColliderShape::Type::Capsule:
      if (!(shape.radius > 0) || !(shape.height > 0)) return "capsule radius and height must be positive";
      return nullptr;
    case ColliderShape::Type::Mesh:
      if (!shape.mesh) return "mesh collider has no mesh data";
      // Negative scales pass, since they mean a mirrored mesh.
      if (shape.meshScale.x == 0 || shape.meshScale.y == 0 || shape.meshScale.z == 0)
        return "mesh scale must not be zero";
      return nullptr;
  }
  return "unknown shape type";
}

std::unique_ptr<btCollisionShape> CreateShape(const ColliderShape& shape) {
  InstallRecyclingAllocator();
  switch (shape.type) {
    case ColliderShape::Type::Box: {
      const btVector3 half = ToBt(shape.size * 0.5f);
      auto box = std::make_unique<btBoxShape>(half);
      // A box 0.1 thick has half extent 0.05 and gets margin 0.0125; from 0.32 upwards the full
      // 0.04 applies.
      box->setMargin(std::min(CONVEX_MARGIN, 0.25f * half[half.minAxis()]));
      return box;
    }
    case ColliderShape::Type::Sphere:
      return std::make_unique<btSphereShape>(shape.radius);
    case ColliderShape::Type::Capsule:
      // Bullet's height leaves out the caps: height 2 with radius 0.5 gives 1. A height below the
      // diameter gives 0, a sphere.
      return std::make_unique<btCapsuleShape>(shape.radius, std::max(0.0f, shape.height - 2.0f * shape.radius));
    case ColliderShape::Type::Mesh:
      // Bullet keeps a plain pointer to the shared mesh shape, so the mesh data must outlive the
      // shape returned here.
      return std::make_unique<btScaledBvhTriangleMeshShape>(&shape.mesh->bullet().shape, ToBt(shape.meshScale));
  }
  return nullptr;
}

float ShapeVolume(const ColliderShape& shape) {
  constexpr float PI = 3.14159265f;
  float volume = 0.0f;
  switch (shape.type) {
    case ColliderShape::Type::Box:
      volume = shape.size.x * shape.size.y * shape.size.z;
      break;
    case ColliderShape::Type::Sphere:
      volume = 4.0f / 3.0f * PI * shape.radius * shape.radius * shape.radius;
      break;
    case ColliderShape::Type::Capsule: {
      const float r = shape.radius;
      volume = PI * r * r * std::max(0.0f, shape.height - 2.0f * r) + 4.0f / 3.0f * PI * r * r * r;
      break;
    }
    case ColliderShape::Type::Mesh:
      break;
  }
  // A mesh counts as 0 above and gets this floor, so shares of mass by volume never divide by
  // zero.
  return std::max(volume, 1e-6f);
}

}  // namespace velora::physics_detail
