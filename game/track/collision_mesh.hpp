#pragma once
// The physics shape of a render mesh: its triangles, built once per mesh and shared by every
// collider that uses it (a piece placed a hundred times holds one triangle tree).
#include <memory>

#include "engine/render/mesh.hpp"

namespace velora {

class TriangleMeshData;

// None for an empty mesh.
std::shared_ptr<const TriangleMeshData> CollisionMeshOf(const MeshPtr& mesh);

}  // namespace velora
