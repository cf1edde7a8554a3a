#pragma once
// Small steps every content loader takes: a named child object, a renderer of one mesh, and a
// primitive's coloured mesh as an entry names it ("mesh", "color").
#include <string>

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/core/math.hpp"

namespace velora {

class ContentCaches;
class ContentNode;
class GameObject;

namespace ContentParts {

GameObject& Child(GameObject& parent, const std::string& name);
void AddRenderer(GameObject& object, const MeshPtr& mesh, const MaterialPtr& material);
// The entry's "mesh" primitive (else `defaultPrimitive`) in its "color" (else `defaultColor`).
// Throws ContentError naming the field for a name that is no primitive.
MeshPtr MeshOf(const ContentNode& node, const char* defaultPrimitive, const Vec4& defaultColor, ContentCaches& caches);

}  // namespace ContentParts
}  // namespace velora
