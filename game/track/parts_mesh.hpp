#pragma once
// One mesh from the "parts" of a content entry (a decoration, a scenery piece, an item's look):
// primitives placed ("at"), turned about y ("yaw"), scaled ("size") and coloured through their
// vertex colours.
#include "engine/render/mesh.hpp"

namespace velora {

class ContentNode;

// Throws ContentError naming the file and field for an unknown primitive or no parts.
MeshPtr BuildPartsMesh(const ContentNode& node);

}  // namespace velora
