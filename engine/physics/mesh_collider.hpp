#pragma once
// A triangle mesh collider. Static only: an object with a MeshCollider has no Rigidbody on it
// or above it. The mesh data is shared, so a piece placed many times is built once.
#include <memory>

#include "engine/physics/collider.hpp"
#include "engine/physics/triangle_mesh_data.hpp"

namespace velora {

class MeshCollider : public ComponentOf<MeshCollider, Collider> {
 public:
  MeshCollider() = default;
  explicit MeshCollider(std::shared_ptr<const TriangleMeshData> mesh) : mesh_(std::move(mesh)) {}

  const std::shared_ptr<const TriangleMeshData>& sharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<const TriangleMeshData> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
  }

 protected:
  ColliderShape Shape(const Vec3& s) const override { return ColliderShape::Mesh(mesh_, s); }
  bool HasShape() const override { return mesh_ != nullptr; }

 private:
  std::shared_ptr<const TriangleMeshData> mesh_;
};

}  // namespace velora
