#pragma once
// The physics shape of a render mesh: its triangles as a tree a mesh collider tests against.
// Built anew at each call; ContentCaches keeps one per mesh for content placed many times.
#include <memory>

#include "engine/render/mesh.hpp"

namespace velora {

class TriangleMeshData;

// None for an empty mesh.
std::shared_ptr<const TriangleMeshData> BuildCollisionMesh(const Mesh& mesh);

}  // namespace velora
