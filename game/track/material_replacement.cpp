/*
 * Assigns one shared material across a list of renderers, passing over null entries and leaving
 * the material of "Shadow" objects as it was.
 */
#include "game/track/material_replacement.hpp"

#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"

namespace velora {

void ChangeMaterialInRendererList(const std::vector<MeshRenderer*>& renderers, const MaterialPtr& material) {
  for (MeshRenderer* renderer : renderers)
    if (renderer && !renderer->gameObject().CompareTag("Shadow")) renderer->sharedMaterial = material;
}

}  // namespace velora
