#include "game/track/collision_mesh.hpp"

#include <map>

#include "engine/physics/triangle_mesh_data.hpp"

namespace velora {

std::shared_ptr<const TriangleMeshData> CollisionMeshOf(const MeshPtr& mesh) {
  // Keyed by the mesh itself, kept alive with it: templates hold their meshes for the process.
  static std::map<const Mesh*, std::pair<MeshPtr, std::shared_ptr<const TriangleMeshData>>> built;
  if (!mesh || mesh->indices.empty()) return nullptr;
  auto found = built.find(mesh.get());
  if (found != built.end()) return found->second.second;
  std::shared_ptr<const TriangleMeshData> data = TriangleMeshData::Create(mesh->positions, mesh->indices);
  built[mesh.get()] = {mesh, data};
  return data;
}

}  // namespace velora
