#pragma once
// Triangle soup with its bounding-volume tree, built once and shared by every static mesh
// collider that uses it (a track piece placed in many levels is not rebuilt each time).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace velora {

namespace physics_detail {
struct MeshBullet;
}

class TriangleMeshData {
 public:
  // Null (and `error` says why) when the indices are not whole triangles, point past the
  // vertices, or there is no triangle at all.
  static std::shared_ptr<const TriangleMeshData> Create(std::vector<Vec3> vertices,
                                                        std::vector<uint32_t> indices,
                                                        std::string* error = nullptr);
  ~TriangleMeshData();
  TriangleMeshData(const TriangleMeshData&) = delete;
  TriangleMeshData& operator=(const TriangleMeshData&) = delete;

  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  size_t triangleCount() const { return indices_.size() / 3; }

  physics_detail::MeshBullet& bullet() const { return *bullet_; }

 private:
  TriangleMeshData(std::vector<Vec3> vertices, std::vector<uint32_t> indices);

  std::vector<Vec3> vertices_;
  std::vector<uint32_t> indices_;
  std::unique_ptr<physics_detail::MeshBullet> bullet_;
};

}  // namespace velora
