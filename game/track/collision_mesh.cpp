/*
 * Hands a render mesh's positions and indices to TriangleMeshData, giving null when there are no
 * indices to form triangles.
 */
#include "game/track/collision_mesh.hpp"

#include "engine/physics/triangle_mesh_data.hpp"

namespace velora {

std::shared_ptr<const TriangleMeshData> BuildCollisionMesh(const Mesh& mesh) {
  if (mesh.indices.empty()) return nullptr;
  return TriangleMeshData::Create(mesh.positions, mesh.indices);
}

}  // namespace velora
