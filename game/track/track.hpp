#pragma once
// Builds the whole track of a level before the player sees it: chains pieces from a start piece
// to a finish piece, puts a content on each, spaces the power-ups, builds the path all pawns
// follow, places the player and the opponents, and answers position queries along the path.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "game/track/content_set.hpp"
#include "game/track/level.hpp"
#include "game/track/track_piece_types.hpp"

namespace velora {

class ContentItem;
class FinishTrackPiece;
class KeyPickup;
class Obstacle;
class PathNode;
class PowerupItem;
class PropView;
class PawnView;
class ResourceManager;
class StartTrackPiece;
class Template;
class TrackPiece;
class Transform;
struct TrackLinks;

class Track : public ComponentOf<Track> {
 public:
  using TrackShapeType = TrackPieceTypes::TrackShapeType;
  using TrackPieceContentType = TrackPieceContent::TrackPieceContentType;

  enum class TrackType { Normal = 0, Bonus = 1 };

  TrackType type = TrackType::Normal;
  std::vector<TrackPiece*> allTrackPieces;
  std::vector<PathNode*> pathNodes;
  float length = 0.0f;
  StartTrackPiece* startPiece = nullptr;
  FinishTrackPiece* finishPiece = nullptr;
  std::vector<Obstacle*> obstacles;
  std::vector<PropView*> props;
  std::vector<KeyPickup*> keys;
  std::vector<ContentItem*> finishKeys;  // the finish piece's own keys
  std::vector<PowerupItem*> powerUps;
  std::string rhythmString;  // empty for hand-made levels
  const ContentSet* contentSet = nullptr;
  const ContentSet* finishLineContentSet = nullptr;
  bool canSpawnOpponents = true;
  bool canSpawnPowerUp = true;
  int lastPieceWithPowerUp = 0;
  TrackPiece* previousTrackPiece = nullptr;
  PawnView* player = nullptr;  // the player placed on this track
  Transform* trackPieceHolder = nullptr;
  Transform* contentHolder = nullptr;
  Transform* pawnSpaceHolder = nullptr;

  // Set before Initialize: the registry and what the level reads from the game.
  ResourceManager* resources = nullptr;
  TrackLinks* links = nullptr;

  // Builds the whole track; called once, right after the component is added.
  void Initialize();

  StartTrackPiece* CreateStartTrackPiece(TrackShapeType shape);
  TrackPiece* CreateNextTrackPiece(const TrackPiece* trackPieceTemplate, const TrackPieceContent* content,
                                   bool enableRoof, bool flipGeometry);
  FinishTrackPiece* CreateFinishTrackPiece(TrackShapeType shape);
  void CheckPowerUpSpawn(TrackPiece* trackPiece, int index);
  bool FlipGeometryNeeded(TrackShapeType pieceShape);
  static bool CheckTurnShapeGeometry(TrackShapeType trackShape);
  static bool IsMirrorableShape(TrackShapeType trackShape);
  PawnView* SpawnPawn(const Template& pawn, const Vec3& position);

  struct PathPoint {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  // A point on the path; before the first node, the first node's point.
  PathPoint GetPointAtPosition(float position) const;

  void ShowHiddenOpponent(PawnView& opponent);

  // What one rhythm letter asks for.
  struct RhythmStep {
    TrackShapeType shape = TrackShapeType::WidePipe;
    TrackPieceContentType contentType = TrackPieceContentType::None;
    bool enableRoof = false;
    bool flipGeometry = false;
  };
  // Maps a letter by the rhythm alphabet, with its random draws; `previousPiece` decides the
  // direction of consecutive turns.
  RhythmStep ReadRhythmLetter(char letter, const TrackPiece* previousPiece);

  static constexpr int DEFAULT_TRACK_LENGTH = 20;

 private:
  void SetupTrackPieces();
  void BuildHandMadeLevel(const Level& level, bool isTutorial);
  void BuildGeneratedTrack();
  void BuildPath();
  void PlacePawns();
  bool MirrorCoin();

  // The nodes' world poses, taken once the path is built: the pieces stand still from then on,
  // and the camera asks for points every step.
  std::vector<PathPoint> nodePoses_;
};

}  // namespace velora
