/*
 * Checks a triangle list and builds the Bullet mesh data over it. Create does all the checking, so
 * the private constructor can rely on whole triangles and indexes in range.
 */
#include "engine/physics/triangle_mesh_data.hpp"

#include "engine/physics/detail/bullet_objects.hpp"
#include "engine/physics/detail/recycling_allocator.hpp"

namespace velora {

std::shared_ptr<const TriangleMeshData> TriangleMeshData::Create(std::vector<Vec3> vertices,
                                                                 std::vector<uint32_t> indices,
                                                                 std::string* error) {
  auto fail = [error](const char* why) {
    if (error) *error = why;
    return std::shared_ptr<const TriangleMeshData>();
  };
  if (indices.empty()) return fail("mesh has no triangles");
  if (indices.size() % 3 != 0) return fail("mesh index count is not a multiple of 3");
  // With 3 vertices the valid indexes are 0 to 2; a 3 fails.
  for (const uint32_t index : indices)
    if (index >= vertices.size()) return fail("mesh index points past the vertices");
  return std::shared_ptr<const TriangleMeshData>(new TriangleMeshData(std::move(vertices), std::move(indices)));
}

TriangleMeshData::TriangleMeshData(std::vector<Vec3> vertices, std::vector<uint32_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)) {
  // Holds when btScalar is float; a double-precision Bullet would fail to compile here instead of
  // misreading the vertices.
  static_assert(sizeof(Vec3) == 3 * sizeof(btScalar), "vertices are handed to Bullet as they are");
  static_assert(sizeof(uint32_t) == sizeof(int), "indices are handed to Bullet as they are");
  physics_detail::InstallRecyclingAllocator();  // meshes may be read before any world exists
  bullet_ = std::make_unique<physics_detail::MeshBullet>(
      static_cast<int>(triangleCount()), reinterpret_cast<int*>(indices_.data()),
      static_cast<int>(vertices_.size()), reinterpret_cast<btScalar*>(vertices_.data()));
}

// Defined here, where MeshBullet is a complete type, as unique_ptr needs in order to delete it.
TriangleMeshData::~TriangleMeshData() = default;

}  // namespace velora
