#pragma once
// The collision shape of a scene object as data: a box, a sphere or a triangle mesh, its layer
// and whether it is a trigger volume. Physics scene components are made from it; the mesh is
// shared, so a piece placed a hundred times holds one triangle list.
#include <memory>

#include "engine/core/math.hpp"
#include "engine/render/mesh.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class ColliderShapeData : public ComponentOf<ColliderShapeData> {
 public:
  enum class Kind { Box = 0, Sphere = 1, TriangleMesh = 2 };

  Kind kind = Kind::Box;
  int layer = 0;
  bool isTrigger = false;
  Vec3 center{0.0f};
  Vec3 size{1.0f};       // box edge lengths
  float radius = 0.5f;   // sphere
  MeshPtr mesh;          // triangle mesh: positions and indices are used
};

}  // namespace velora
