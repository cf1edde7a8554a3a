#include "engine/render/mesh_renderer.hpp"

namespace velora {

Material& MeshRenderer::material() {
  if (!sharedMaterial) sharedMaterial = std::make_shared<Material>();
  if (!ownMaterial_) {
    sharedMaterial = std::make_shared<Material>(*sharedMaterial);
    ownMaterial_ = true;
  }
  return *sharedMaterial;
}

}  // namespace velora
