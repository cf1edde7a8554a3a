#pragma once
// What a collider is made of, as plain values: the shape, its pose relative to the body, its
// layer and flags. Sizes are in world units (the caller folds in any scale).
#include <memory>

#include "engine/core/math.hpp"

namespace velora {

class TriangleMeshData;

struct ColliderShape {
  enum class Type { Box, Sphere, Capsule, Mesh };

  Type type = Type::Box;
  Vec3 size{1.0f};        // Box: full edge lengths
  float radius = 0.5f;    // Sphere, Capsule
  float height = 2.0f;    // Capsule: total height along local y, caps included
  std::shared_ptr<const TriangleMeshData> mesh;  // Mesh: shared by every instance
  Vec3 meshScale{1.0f};   // Mesh: per-instance scale of the shared vertices

  static ColliderShape Box(const Vec3& size);
  static ColliderShape Sphere(float radius);
  static ColliderShape Capsule(float radius, float height);
  static ColliderShape Mesh(std::shared_ptr<const TriangleMeshData> mesh, const Vec3& scale = Vec3(1.0f));
};

struct ColliderDesc {
  ColliderShape shape;
  Vec3 center{0.0f};                    // offset from the body origin, body axes
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // relative to the body
  int layer = 0;
  bool isTrigger = false;
  bool enabled = true;
  void* userData = nullptr;
};

}  // namespace velora
