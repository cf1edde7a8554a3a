#include "game/track/path_node.hpp"

#include "engine/scene/game_object.hpp"
#include "game/track/scene_search.hpp"

namespace velora {

Vec3 PathNode::WorldPosition() const { return transform().position(); }
Quat PathNode::WorldRotation() const { return FrameRotation(transform()); }

}  // namespace velora
