/*
 * Serves a node's world frame from a cache, which both getters refresh first by comparing the
 * transform's pose stamp with the stored one. Position and rotation are renewed together, so they
 * match.
 */
#include "game/track/path_node.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_search.hpp"
#include "engine/scene/transform.hpp"

namespace velora {

Vec3 PathNode::WorldPosition() const {
  RefreshFrame();
  return worldPosition_;
}

Quat PathNode::WorldRotation() const {
  RefreshFrame();
  return worldRotation_;
}

void PathNode::RefreshFrame() const {
  const uint64_t stamp = transform().PoseStamp();
  if (stamp == frameStamp_) return;
  frameStamp_ = stamp;
  worldPosition_ = transform().position();
  worldRotation_ = FrameRotation(transform());
}

}  // namespace velora
