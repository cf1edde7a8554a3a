#pragma once
// A point of the path every pawn follows. Its position is the distance along the path from the
// track's first node; its frame is the track's direction there.
#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_ref.hpp"

namespace velora {

class TrackPiece;

class PathNode : public ComponentOf<PathNode> {
 public:
  enum class PathNodeType { Normal = 0, Finish = 1 };  // entering Finish crosses the line

  PathNodeType nodeType = PathNodeType::Normal;
  bool allowSideJumps = true;
  int index = 0;
  SceneRef<PathNode> nextNode;
  SceneRef<PathNode> previousNode;
  float position = 0.0f;
  SceneRef<TrackPiece> owner;

  Vec3 WorldPosition() const;
  // The track frame at the node, mirrored pieces included (use this, not transform().rotation()).
  Quat WorldRotation() const;

 private:
  // Pawns ask for the frame at every node they reach; it is worked out again only when the
  // node's transform or one above it has changed.
  void RefreshFrame() const;
  mutable uint64_t frameStamp_ = 0;
  mutable Vec3 worldPosition_{0.0f};
  mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace velora
