#pragma once
// Finding objects of a tree by name, switched-off objects included: templates are bound by the
// names their builders give (the engine's Find looks at direct children only).
#include <string_view>

#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"

namespace velora {

// The first object named `name` in the tree under `root` (root itself excluded), depth first.
Transform* FindInTree(const Transform& root, std::string_view name);

// The rotation of the frame a transform stands for, mirroring included: a child of a piece whose
// x scale is negative is turned the mirrored way, which Transform::rotation() does not show.
Quat FrameRotation(const Transform& transform);

}  // namespace velora
