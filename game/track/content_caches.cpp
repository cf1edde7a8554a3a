/*
 * Builds shared assets on first request and returns the stored copy afterwards. Coloured meshes
 * are looked up by text key, textures by path and collision data by mesh address, while the sound
 * group names fill a single optional.
 */
#include "game/track/content_caches.hpp"

#include <cstdio>

#include "engine/physics/triangle_mesh_data.hpp"
#include "game/track/collision_mesh.hpp"
#include "game/track/primitive_meshes.hpp"
#include "game/util/sound_library.hpp"

namespace velora {

ContentCaches::ContentCaches(std::string folder)
    : folder_(std::move(folder)), vertexColor_(std::make_shared<Material>("VertexColor", "Scenery")) {}

MeshPtr ContentCaches::ColoredMesh(const std::string& primitive, const Vec4& color) {
  char key[96];
  // Three decimals decide which colours count as equal: a red of 0.5 and one of 0.5004 both print
  // as 0.500 and share one mesh.
  std::snprintf(key, sizeof key, "%s/%.3f/%.3f/%.3f/%.3f", primitive.c_str(), color.x, color.y, color.z, color.w);
  auto it = coloredMeshes_.find(key);
  if (it != coloredMeshes_.end()) return it->second;
  const MeshPtr base = PrimitiveMeshes::ByName(primitive);
  if (!base) return nullptr;
  auto mesh = std::make_shared<Mesh>();
  mesh->name = primitive;
  mesh->Append(*base, Mat4(1.0f), color);
  coloredMeshes_.emplace(key, mesh);
  return mesh;
}

TexturePtr ContentCaches::TextureFile(const std::string& path) {
  // The lookup inserts an empty entry for a new path; if loading yields null, the entry stays
  // empty and the next call tries again.
  TexturePtr& texture = textures_[path];
  if (!texture) texture = Texture::FromFile(path);
  return texture;
}

std::shared_ptr<const TriangleMeshData> ContentCaches::CollisionMesh(const MeshPtr& mesh) {
  if (!mesh || mesh->indices.empty()) return nullptr;
  auto found = collisionMeshes_.find(mesh.get());
  if (found != collisionMeshes_.end()) return found->second.second;
  std::shared_ptr<const TriangleMeshData> data = BuildCollisionMesh(*mesh);
  collisionMeshes_[mesh.get()] = {mesh, data};
  return data;
}

const std::vector<std::string>& ContentCaches::SoundGroupNames() {
  // The optional, not an empty vector, marks "not read yet", so a folder without groups is read
  // once too.
  if (!soundGroups_) soundGroups_ = SoundLibrary::DeclaredGroupNames(folder_ + "/audio");
  return *soundGroups_;
}

}  // namespace velora
