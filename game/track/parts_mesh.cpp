/*
 * Merges the primitives listed in a content entry into one mesh, baking each part's placement and
 * colour into its vertices.
 */
#include "game/track/parts_mesh.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/storage/content_node.hpp"
#include "game/track/primitive_meshes.hpp"

namespace velora {

MeshPtr BuildPartsMesh(const ContentNode& d) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = d.String("name", "Parts");
  for (const ContentNode& part : d.Items("parts")) {
    const std::string primitive = part.String("mesh");
    const MeshPtr base = PrimitiveMeshes::ByName(primitive);
    if (!base) part.Fail("mesh", "names no mesh: " + primitive);
    // Applied right to left: scale, turn, then move, so "size" does not stretch "at". Without yaw,
    // x 0.5 with size 2 and at 3 lands at 0.5 * 2 + 3 = 4.
    const Mat4 m = glm::translate(Mat4(1.0f), part.Vector3("at", Vec3(0.0f))) *
                   glm::mat4_cast(math::Euler(0.0f, part.Float("yaw", 0.0f), 0.0f)) *
                   glm::scale(Mat4(1.0f), part.Vector3("size", Vec3(1.0f)));
    mesh->Append(*base, m, part.Color("color"));
  }
  if (mesh->positions.empty()) d.Fail("parts", "should hold at least one part");
  return mesh;
}

}  // namespace velora
