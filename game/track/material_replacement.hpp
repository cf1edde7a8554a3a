#pragma once
// The world's material replacement: recolours renderers, leaving shadow objects alone.
#include <vector>

#include "engine/render/material.hpp"

namespace velora {

class MeshRenderer;

// Gives each renderer `material`, except renderers on objects tagged "Shadow". The material is
// shared, not copied: nothing recolours one track renderer alone, and shared materials batch.
void ChangeMaterialInRendererList(const std::vector<MeshRenderer*>& renderers, const MaterialPtr& material);

}  // namespace velora
