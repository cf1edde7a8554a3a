#pragma once
// A headless stage for pawns: an engine, a physics world stepped after the fixed updates, the
// game logic, and a track built from a list of piece shapes (length, slope, lane layouts).
// Pawns are placed on it, driven with a throttle and a heading, and record their path-space
// state after every fixed step.
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/scene_physics.hpp"
#include "engine/scene/engine.hpp"
#include "game/core/game_logic.hpp"
#include "support/game_fixture.hpp"
#include "support/var_fixture.hpp"
#include "game/racing/ride_pawn.hpp"
#include "game/track/track_piece_content_types.hpp"

namespace velora {

class PathNode;
class JumpRamp;
class Liquid;
class Prop;
class Surface;
class Track;
class TrackPiece;

struct PawnSample {
  double time = 0.0;
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};
  bool grounded = false;
  Pawn::PhysicsMode mode = Pawn::PhysicsMode::HalfPipe;
  bool dead = false;
  bool jump = false;
  Pawn::SegmentType segment = Pawn::SegmentType::Normal;
};

// A pawn that records itself after each step.
class RecordedPawn : public ComponentOf<RecordedPawn, RidePawn> {
 public:
  std::vector<PawnSample> samples;
  bool record = true;
  bool player = false;
  int propContacts = 0;
  bool breakPropsOnContact = false;  // what the player does to breakable props
  bool IsPlayer() const override { return player; }
  void OnPropCollisionStay(Prop* prop, const RaycastHit& hit) override;

 protected:
  void FixedUpdate() override;
};

struct PieceLayout {
  float length = 100.0f;
  float slopeDegrees = 0.0f;  // positive climbs
  int nodes = 5;              // path nodes on the piece, the first at its start
  TrackPieceContentTypes::LaneLayout floor = TrackPieceContentTypes::AllLanes(TrackPieceContentTypes::TrackPieceSegmentType::Normal);
  TrackPieceContentTypes::LaneLayout roof = TrackPieceContentTypes::AllLanes(TrackPieceContentTypes::TrackPieceSegmentType::Hole);
  bool allowSideJumps = true;
  bool canRespawnOn = true;
};

class PawnHarness {
 public:
  static constexpr int GROUND_LAYER = 9;
  static constexpr int PROP_LAYER = 10;

  PawnHarness();
  ~PawnHarness();

  test::FakeGameLogicLinks links;  // the state machine's view of the rest of the game
  test::FakeVarLinks varLinks;     // the camera sits at the track's start unless moved
  Engine engine;
  ScenePhysics physics{engine};
  GameLogic* gameLogic = nullptr;
  Track* track = nullptr;
  std::vector<TrackPiece*> pieces;

  // Builds the pieces one after another along +z (tilting with their slopes); the last node
  // of the track is a Finish node.
  Track& BuildTrack(const std::vector<PieceLayout>& layouts);
  Track& BuildStraightTrack(int pieceCount, float pieceLength = 100.0f);

  RecordedPawn& SpawnPawn(const Vec3& pathPosition, Pawn::PhysicsMode mode = Pawn::PhysicsMode::HalfPipe,
                          bool startDriving = true);

  // A static box whose top or faces are a surface: a platform (useAsFloor) or a prop (wall).
  // Placed in the path space of `pathZ` at the local offset (x, y) with the given size.
  GameObject& AddPlatform(float pathZ, const Vec3& localCenter, const Vec3& size, bool speedBoost = false);
  Prop& AddWall(float pathZ, const Vec3& localCenter, const Vec3& size, bool breakable, bool dynamic = false);
  // A wedge ramp standing on the floor at `pathZ`, rising along the track to `size.y` over
  // `size.z`, with its take-off point at the top of the slope.
  JumpRamp& AddRamp(float pathZ, float x, const Vec3& size, bool speedBoost = false);
  // A trigger volume of liquid on the floor, centred at `pathZ`.
  Liquid& AddLiquid(float pathZ, const Vec3& size);

  void Step(int steps = 1);
  void StepSeconds(float seconds);
  float dt() const;
  Vec3 WorldAt(float pathZ, const Vec3& local) const;
  Quat RotationAt(float pathZ) const;

 private:
  GameObject& Root(const char* name);
  std::vector<PathNode*> nodes_;
  std::string dataFolder_;
};

}  // namespace velora
