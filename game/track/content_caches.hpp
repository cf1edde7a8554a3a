#pragma once
// What the loaders of one content folder share while they build and keep for as long as the
// content lives: the folder itself, the vertex-colour material, one coloured copy of each
// primitive and colour, one texture per file, one triangle tree per mesh a collider uses and
// the names of the folder's sound groups.
// The content registry owns it; dropping the registry frees all of it.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/texture.hpp"

namespace velora {

class TriangleMeshData;

class ContentCaches {
 public:
  explicit ContentCaches(std::string folder);
  ContentCaches(const ContentCaches&) = delete;
  ContentCaches& operator=(const ContentCaches&) = delete;

  // The content folder the loaders read.
  const std::string& folder() const { return folder_; }

  // Everything coloured carries its colour in its vertices, so that a palette material (a tint)
  // recolours scenery without losing the difference between its parts.
  const MaterialPtr& vertexColorMaterial() const { return vertexColor_; }
  // The primitive (Box, Wedge, ...) with `color` in its vertices, one mesh per pair; none for
  // a name that is no primitive.
  MeshPtr ColoredMesh(const std::string& primitive, const Vec4& color);
  // One texture per file, however many entries name it, so the device uploads it once.
  TexturePtr TextureFile(const std::string& path);
  // The physics shape of `mesh` (none for an empty mesh), built once and shared by every
  // collider that uses it.
  std::shared_ptr<const TriangleMeshData> CollisionMesh(const MeshPtr& mesh);
  // The sound groups the folder's audio/ declares, read on the first call.
  const std::vector<std::string>& SoundGroupNames();

  // How many entries the caches hold (meshes, textures, triangle trees).
  size_t size() const { return coloredMeshes_.size() + textures_.size() + collisionMeshes_.size(); }

 private:
  const std::string folder_;
  const MaterialPtr vertexColor_;
  std::map<std::string, MeshPtr> coloredMeshes_;
  std::map<std::string, TexturePtr> textures_;
  // Keyed by the mesh and keeping it alive, so no other mesh can take its address.
  std::map<const Mesh*, std::pair<MeshPtr, std::shared_ptr<const TriangleMeshData>>> collisionMeshes_;
  std::optional<std::vector<std::string>> soundGroups_;
};

}  // namespace velora
