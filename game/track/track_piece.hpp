#pragma once
// One link of the track: made from a piece template, wearing a geometry skin of the current
// environment, carrying at most one content instance, with its own path nodes.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_ref.hpp"
#include "game/track/track_piece_content.hpp"
#include "game/track/track_piece_types.hpp"

namespace velora {

class ContentItem;
class PathNode;
class PawnView;
class Track;
class TrackPieceSkin;
class Transform;

class TrackPiece : public ComponentOf<TrackPiece>, public TrackPieceTypes {
 public:
  using LaneLayout = TrackPieceContentTypes::LaneLayout;
  static constexpr int LANE_COUNT = TrackPieceContentTypes::LANE_COUNT;
  static constexpr int CENTER_LANE = TrackPieceContentTypes::CENTER_LANE;

  TrackPieceType type = TrackPieceType::Normal;
  TrackShapeType shape = TrackShapeType::WidePipe;
  SceneRef<Transform> endPoint;  // where the next piece attaches
  SceneRefList<PathNode> pathNodes;
  SceneRef<Transform> obstacleSpawnPoint;
  SceneRef<TrackPieceSkin> trackPieceSkin;
  float startTrackPosition = 0.0f;
  float endTrackPosition = 0.0f;
  float length = 0.0f;
  SceneRef<TrackPiece> previousTrackPiece;
  SceneRef<TrackPiece> nextTrackPiece;
  SceneRef<PawnView> hiddenOpponent;
  bool canRespawnOn = true;
  bool geometryFlipped = false;
  bool isFinish = false;
  bool flipped = false;  // the content is mirrored
  SceneRef<TrackPieceContent> trackPieceContent;
  bool useCulling = true;
  SceneRef<Transform> spawnedContentTransform;
  TrackPiecePhysics physics;
  SceneRefList<ContentItem> coins;
  SceneRefList<PawnView> pawns;  // kept by the pawns
  SceneRef<Track> track;            // the track that created the piece

  // Binds to this instance's objects "EndPoint", "ObstacleSpawnPoint" and its path nodes.
  virtual void Bind();

  // Replaces the skin with the current environment's one for the shape and applies the
  // variation's track material and palette.
  void SetTrackPieceSkin();
  // Plain floor lanes on; speed floor lanes and every roof lane off.
  void ClearLanes();
  void ToggleNormalRoof(bool enableRoof);
  // Places the content (none: a plain piece), decorates both sides, switches the piece off.
  virtual void Initialize(const TrackPieceContent* content);
  // Lanes from the content's layouts (not on finish and spiral pieces).
  void RefreshTrackpieceLanes(const TrackPieceContent& content);
  void RefreshTrackpieceLanes(const LaneLayout& floor, const LaneLayout& roof);
  // Once the path positions are known: node owners, start/end/length, content owners, coins.
  virtual void LateSetup();
  virtual void PathNodeTriggered(PathNode& node, PawnView* pawn);
  // Places a hidden opponent at the local track offset (x, y, z from the piece's first node).
  PawnView* AddHiddenOpponent(const Vec3& position);
  // The piece, its decoration and (unless another owner piece is on) its content.
  void SetActive(bool active);

  // Decoration of one side from the current variation's environment props.
  void CreateEnvironmentProps(bool leftSideProps);

 protected:
  void Awake() override { Bind(); }
  void CreateContent(const TrackPieceContent* content);
  void SetLane(SceneRef<Transform>& lane, bool on);
};

}  // namespace velora
