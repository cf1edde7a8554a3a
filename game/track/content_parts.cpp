/*
 * Helpers that turn content entries into scene objects: one makes a child in the parent's own
 * scene, one attaches a renderer, and one resolves a coloured primitive through the shared caches.
 */
#include "game/track/content_parts.hpp"

#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/storage/content_node.hpp"
#include "game/track/content_caches.hpp"

namespace velora::ContentParts {

GameObject& Child(GameObject& parent, const std::string& name) {
  return parent.scene().CreateGameObject(name, &parent.transform());
}

void AddRenderer(GameObject& object, const MeshPtr& mesh, const MaterialPtr& material) {
  MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh = mesh;
  renderer.sharedMaterial = material;
}

MeshPtr MeshOf(const ContentNode& node, const char* defaultPrimitive, const Vec4& defaultColor, ContentCaches& caches) {
  const std::string primitive = node.String("mesh", defaultPrimitive);
  const MeshPtr mesh = caches.ColoredMesh(primitive, node.Color("color", defaultColor));
  // ColoredMesh gives null just for an unknown primitive. The names in this message are plain
  // text, so a change to the primitives must be repeated here.
  if (!mesh) node.Fail("mesh", "names no mesh: " + primitive + " (Box, Wedge, Cylinder, Cone, Disc or Gem)");
  return mesh;
}

}  // namespace velora::ContentParts
