/*
 * Turns content entries into drawable pieces: PartsMesh bakes a list of primitive parts into one
 * mesh, Child makes an object to carry it, and AddRenderer puts mesh and material on that object.
 * Nothing is kept between calls.
 */
#include "game/racing/skins/skin_model.hpp"

#include <cmath>

#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/transform.hpp"
#include "engine/storage/content_node.hpp"
#include "game/track/primitive_meshes.hpp"

namespace velora {

MeshPtr SkinModel::PartsMesh(const ContentNode& node, const char* key, bool optional, float minPartSize) {
  const std::vector<ContentNode> parts = node.Items(key);
  if (parts.empty()) {
    if (optional) return nullptr;
    node.Fail(key, "should hold at least one part");
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->name = node.String("name", key);
  for (const ContentNode& part : parts) {
    const std::string primitive = part.String("mesh");
    const MeshPtr base = PrimitiveMeshes::ByName(primitive);
    if (!base) part.Fail("mesh", "names no mesh: " + primitive + " (Box, Wedge, Cylinder, Cone, Disc or Gem)");
    // A full rotation wins over yaw, which is read only without one.
    const Vec3 euler = part.Has("rotation") ? part.Vector3("rotation") : Vec3(0.0f, part.Float("yaw", 0.0f), 0.0f);
    const Vec3 size = part.Vector3("size", Vec3(1.0f));
    // With a limit of 0.1, a part sized 0.5 by 0.02 by 0.02 stays and a 0.05 cube is left out.
    if (std::fmax(size.x, std::fmax(size.y, size.z)) < minPartSize) continue;
    // Applied right to left: size, turn, then place, so a part stretches along its own axes before
    // it is turned.
    const Mat4 m = glm::translate(Mat4(1.0f), part.Vector3("at", Vec3(0.0f))) * glm::mat4_cast(math::Euler(euler)) *
                   glm::scale(Mat4(1.0f), size);
    mesh->Append(*base, m, part.Color("color"));
  }
  // Reached when the size limit dropped every part, so null can come back even for a list that
  // isn't optional.
  if (mesh->indices.empty()) return nullptr;
  return mesh;
}

GameObject& SkinModel::Child(GameObject& parent, const std::string& name, const Vec3& localPosition) {
  GameObject& child = parent.scene().CreateGameObject(name, &parent.transform());
  child.transform().SetLocalPosition(localPosition);
  return child;
}

void SkinModel::AddRenderer(GameObject& object, const MeshPtr& mesh, const MaterialPtr& material) {
  MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh = mesh;
  renderer.sharedMaterial = material;
}

}  // namespace velora
