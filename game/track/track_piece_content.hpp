#pragma once
// A content: a ready-made arrangement of obstacles, ramps, coins, props, holes or speed lanes
// that a piece carries. A template is instantiated once per use; a content may span several
// consecutive pieces, which then share the one instance.
#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/scene_ref.hpp"
#include "game/track/track_piece_content_types.hpp"
#include "game/track/track_piece_types.hpp"

namespace velora {

class GameObject;
class Obstacle;
class ObstacleAnimator;
class PropView;
class TrackPiece;

class TrackPieceContent : public ComponentOf<TrackPieceContent>, public TrackPieceContentTypes {
 public:
  int trackLength = 1;  // consecutive pieces the content spans
  TrackPieceContentType type = TrackPieceContentType::Obstacles;
  LaneLayout floorSegmentTypes = AllLanes(TrackPieceSegmentType::Normal);
  LaneLayout roofSegmentTypes = AllLanes(TrackPieceSegmentType::Hole);
  bool canBeFlipped = true;
  TrackPieceTypes::TrackPiecePhysics physics;
  SceneRef<GameObject> keySpawners;  // group whose children hold the finish keys
  SceneRefList<Obstacle> obstacles;
  SceneRefList<ObstacleAnimator> obstacleAnimators;
  SceneRefList<PropView> props;
  SceneRefList<TrackPiece> ownerTrackpieces;  // run time: the pieces that carry this instance

  // Binds the references to this instance's own tree: the group named "KeySpawners" and every
  // obstacle, animator and prop below, switched-off ones included.
  void Bind();
  const std::string& name() const;

 protected:
  void Awake() override { Bind(); }
};

}  // namespace velora
