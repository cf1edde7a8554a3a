/*
 * Handles what a renderer owns itself: its private material and the token that shows it is still
 * alive.
 */
#include "engine/render/mesh_renderer.hpp"

namespace velora {

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : ComponentOf<MeshRenderer>(other),
      mesh(other.mesh),
      sharedMaterial(other.sharedMaterial),
      isStatic(other.isStatic),
      castsShadow(other.castsShadow),
      lodLevel(other.lodLevel) {}

Material& MeshRenderer::material() {
  if (!sharedMaterial) sharedMaterial = std::make_shared<Material>();
  if (!ownMaterial_) {
    // Copied even if just created above, and only once; later calls return the same material, so
    // references to it stay meaningful.
    sharedMaterial = std::make_shared<Material>(*sharedMaterial);
    ownMaterial_ = true;
  }
  return *sharedMaterial;
}

bool MeshRenderer::isPartOfStaticBatch() const { return !batch_.expired(); }

std::weak_ptr<const int> MeshRenderer::liveness() {
  // The token's value is unused; only its lifetime matters, as it expires with the renderer.
  if (!alive_) alive_ = std::make_shared<int>(0);
  return alive_;
}

}  // namespace velora
