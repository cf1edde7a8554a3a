// The pawn motion model: path space, the pipe, the four motion states, holes, jumps.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/items/prop.hpp"
#include "game/racing/pawn.hpp"
#include "game/track/path_node.hpp"
#include "game/track/track.hpp"
#include "game/track/track_piece.hpp"
#include "support/pawn_harness.hpp"

using namespace velora;

namespace {

using Mode = Pawn::PhysicsMode;
using Segment = TrackPieceContentTypes::TrackPieceSegmentType;
using Layout = TrackPieceContentTypes::LaneLayout;

constexpr Layout ALL_NORMAL = TrackPieceContentTypes::AllLanes(Segment::Normal);
constexpr Layout ALL_HOLE = TrackPieceContentTypes::AllLanes(Segment::Hole);

// Cross-section distance of the point at fraction t of the way from the floor edge to the ceiling.
float WallX(float t) { return Pawn::SIDE_RAMP_START + t * (Pawn::RAMP_START_TO_TOP_DISTANCE - Pawn::SIDE_RAMP_START); }

struct MotionTest : ::testing::Test {
  PawnHarness stage;
};

}  // namespace

TEST_F(MotionTest, PipeCrossSection) {
  stage.BuildStraightTrack(2);
  RecordedPawn& pawn = stage.SpawnPawn(Vec3(0, 0, 10));
  struct HeightCase {
    float x, h;
  };
  const HeightCase heights[] = {{0, 0}, {6.8f, 0}, {-6.8f, 0}, {14.8f, 16 - std::sqrt(192.0f)}, {-22.8f, 16}, {21.8f, 16 - std::sqrt(31.0f)}};
  // The square root is steep at mid-height, so float rounding of 22.8 shows there.
  for (const HeightCase& c : heights) EXPECT_NEAR(pawn.GetHeightOnSideRampAt(c.x), c.h, 0.01f) << c.x;

  struct WallCase {
    float x;
    Vec2 point;
    float theta;
    float t;
  };
  const WallCase walls[] = {
      {6.8f, {6.8f, 0}, 180, 0},      {WallX(0.5f), {22.8f, 16}, 90, 0.5f},   {-WallX(0.5f), {-22.8f, 16}, 90, 0.5f},
      {57.06548f, {6.8f, 32}, 0, 1},  {-WallX(0.25f), {-(16 * std::sin(135 * math::DEG2RAD) + 6.8f), 16 - 16 * std::cos(45 * math::DEG2RAD)}, 135, 0.25f},
      {80.0f, {6.8f, 32}, 0, 1},  // past the ceiling's start t holds at 1
  };
  for (const WallCase& c : walls) {
    pawn.position.x = c.x;
    const auto [point, theta] = pawn.GetAngledSideRampValuesAt(12345.0f);  // the argument is not used
    EXPECT_NEAR(point.x, c.point.x, 1e-3f) << c.x;
    EXPECT_NEAR(point.y, c.point.y, 1e-3f) << c.x;
    EXPECT_NEAR(theta, c.theta, 1e-3f) << c.x;
    EXPECT_NEAR(pawn.sideRampYT, c.t, 1e-5f) << c.x;
  }
}

TEST_F(MotionTest, SwitchingModesMapsTheLateralPosition) {
  stage.BuildStraightTrack(2);
  RecordedPawn& pawn = stage.SpawnPawn(Vec3(0, 0, 10), Mode::Normal);
  // Normal -> HalfPipe: a straight offset on the side ramp becomes a distance along the wall.
  struct Case {
    float x, expected;
  };
  const Case cases[] = {{14.8f, 14.8f}, {-14.8f, -14.8f}, {22.8f, 22.8f}, {-30.0f, -22.8f}, {5.0f, 5.0f}, {10.8f, 10.8f}};
  for (const Case& c : cases) {
    pawn.physicsMode = Mode::Normal;
    pawn.position = Vec3(c.x, 3.0f, 10.0f);
    pawn.SwitchPhysicsMode(Mode::HalfPipe);
    EXPECT_EQ(pawn.physicsMode, Mode::HalfPipe);
    EXPECT_NEAR(pawn.position.x, c.expected, 1e-4f) << c.x;
    EXPECT_EQ(pawn.position.y, 0.0f);
    EXPECT_EQ(pawn.pathLocalPosition, Vec3(pawn.position.x, 0, 0));
  }
  // Asking for the mode it already has changes nothing.
  pawn.position = Vec3(40.0f, 7.0f, 10.0f);
  pawn.SwitchPhysicsMode(Mode::HalfPipe);
  EXPECT_EQ(pawn.position, Vec3(40.0f, 7.0f, 10.0f));
}

TEST_F(MotionTest, LeavingThePipeHighOnAWallFallsFromWhereThePawnWas) {
  std::vector<PieceLayout> layouts(2);
  for (PieceLayout& s : layouts) s.roof = ALL_NORMAL;  // a closed pipe: no side jump on the upper wall
  stage.BuildTrack(layouts);
  RecordedPawn& pawn = stage.SpawnPawn(Vec3(WallX(0.62f), 0, 10), Mode::HalfPipe, false);
  pawn.throttle = 0;
  stage.Step(3);  // the floor point under the pawn follows the wall point one step later
  ASSERT_TRUE(pawn.grounded);
  const Vec3 onWall = pawn.pathLocalPosition;
  ASSERT_GT(onWall.y, 16.0f);
  pawn.SwitchPhysicsMode(Mode::Normal);
  EXPECT_NEAR(pawn.position.y, 32.0f - pawn.GetHeightOnSideRampAt(onWall.x), 1e-3f);
  EXPECT_NEAR(pawn.position.y, onWall.y, 1e-3f);  // the same point of the wall
  EXPECT_NEAR(pawn.position.x, onWall.x, 1e-4f);
}

TEST_F(MotionTest, NormalModeLateralPositionIsClampedAndStopped) {
  stage.BuildStraightTrack(3);
  stage.AddPlatform(150, Vec3(0, -0.5f, 0), Vec3(80, 1, 320));  // a floor wider than the side ramps
  RecordedPawn& pawn = stage.SpawnPawn(Vec3(0, 0, 5), Mode::Normal);
  pawn.steerToCentre = false;
  pawn.heading = 60;
  stage.StepSeconds(1.5f);
  float widest = 0;
  bool clampedStopped = false;
  for (const PawnSample& s : pawn.samples) {
    EXPECT_EQ(s.mode, Mode::Normal);
    widest = std::fmax(widest, std::fabs(s.position.x));
    // Zeroed at the limit; the throttle of the same step adds back at most 5*a*sin(60)*dt.
    if (std::fabs(s.position.x) == Pawn::NORMAL_MODE_X_LIMIT && std::fabs(s.velocity.x) < 4.0f) clampedStopped = true;
  }
  EXPECT_LE(widest, Pawn::NORMAL_MODE_X_LIMIT);
  EXPECT_FLOAT_EQ(pawn.position.x, Pawn::NORMAL_MODE_X_LIMIT);
  EXPECT_TRUE(clampedStopped);
}

TEST_F(MotionTest, AClosedPipeCanBeDrivenAllTheWayAround) {
  std::vector<PieceLayout> layouts(4);
  for (PieceLayout& s : layouts) s.roof = ALL_NORMAL;
  stage.BuildTrack(layouts);
  RecordedPawn& pawn = stage.SpawnPawn(Vec3(62.0f, 0, 10), Mode::HalfPipe, false);
  pawn.throttle = 0;
  pawn.velocity = Vec3(100.0f, 0, 60.0f);  // slower than 4 on the ceiling it would drop
  float lastCeilingX = pawn.localSideRampPosition.x;
  int signChanges = 0;
  bool reachedLeftWall = false;
  for (int i = 0; i < 240; ++i) {
    const float before = pawn.position.x;
    stage.Step(1);
    ASSERT_TRUE(pawn.grounded) << "step " << i;
    if ((before > 0) != (pawn.position.x > 0)) {
      ++signChanges;
      // Crossing the ceiling's centre line: x flips, the ceiling point goes on smoothly.
      EXPECT_NEAR(std::fabs(before), std::fabs(pawn.position.x), 1.0f);  // one step of motion
      EXPECT_NEAR(pawn.localSideRampPosition.x, lastCeilingX, 1.0f);
      EXPECT_NEAR(pawn.localSideRampPosition.y, 32.0f, 1e-4f);
    }
    if (std::fabs(pawn.position.x) >= Pawn::RAMP_START_TO_TOP_DISTANCE) lastCeilingX = pawn.localSideRampPosition.x;
    if (pawn.position.x < 0 && std::fabs(pawn.position.x) < WallX(0.5f)) reachedLeftWall = true;
    if (reachedLeftWall) break;
  }
  EXPECT_EQ(signChanges, 1);
  EXPECT_TRUE(reachedLeftWall);
  EXPECT_LT(pawn.pathLocalPosition.x, 0.0f);  // now down the left wall
}

TEST_F(MotionTest, AFloorHoleKills) {
  Layout centreHole = ALL_NORMAL;
  centreHole[2] = Segment::Hole;
  std::vector<PieceLayout> layouts(3);
  layouts[1].floor = centreHole;
  stage.BuildTrack(layouts);
  RecordedPawn& pawn = stage.SpawnPawn(Vec3(0, 0, 80));
  pawn.velocity.z = 60;
  stage.StepSeconds(0.5f);
  EXPECT_TRUE(pawn.dead);
  EXPECT_FALSE(pawn.collider->enabled());  // the wreck falls through the world
  EXPECT_FALSE(pawn.body->isKinematic());
  EXPECT_GE(pawn.position.z, 100.0f);
}

TEST_F(MotionTest, AnUpperWallHoleSideJumpsOrPushesBack) {
  struct Case {
    bool sideJumps;
    float side;  // +1 right wall, -1 left wall
  };
  for (const Case c : {Case{true, 1}, Case{false, 1}, Case{true, -1}, Case{false, -1}}) {
    PawnHarness local;
    std::vector<PieceLayout> layouts(3);
    for (PieceLayout& s : layouts) s.allowSideJumps = c.sideJumps;  // the roof is open: holes
    local.BuildTrack(layouts);
    RecordedPawn& pawn = local.SpawnPawn(Vec3(c.side * WallX(0.48f), 0, 110), Mode::HalfPipe);
    pawn.throttle = 0;
    local.Step(1);
    pawn.velocity = Vec3(c.side * 10.0f, 0, 30);
    int entered = -1;
    for (int i = 0; i < 60 && entered < 0; ++i) {
      local.Step(1);
      if (pawn.samples.back().segment == Segment::Hole) entered = static_cast<int>(pawn.samples.size()) - 1;
    }
    ASSERT_GE(entered, 0);
    const PawnSample& at = pawn.samples[static_cast<size_t>(entered)];
    if (c.sideJumps) {
      EXPECT_FALSE(at.grounded);
      EXPECT_TRUE(at.jump);
      EXPECT_EQ(at.mode, Mode::HalfPipe);
    } else {
      // Toward the floor at 5 (less this step's damping of 2 per second).
      EXPECT_TRUE(at.grounded);
      EXPECT_NEAR(at.velocity.x, -c.side * 5.0f * (1 - 2 * local.dt()), 1e-3f);
    }
    local.StepSeconds(2.0f);
    EXPECT_FALSE(pawn.dead);
    EXPECT_TRUE(pawn.grounded);
    EXPECT_LT(pawn.sideRampYT, 0.5f);
  }
}

TEST_F(MotionTest, ASideJumpLandsOnTheFloorOrDiesOverALowerHole) {
  for (const bool lowerHole : {false, true}) {
    PawnHarness local;
    std::vector<PieceLayout> layouts(3);
    for (PieceLayout& s : layouts) {
      s.roof = ALL_HOLE;
      if (lowerHole) s.floor[4] = Segment::Hole;  // the right wall's part next to mid-height
    }
    local.BuildTrack(layouts);
    RecordedPawn& pawn = local.SpawnPawn(Vec3(WallX(0.3f), 0, 20), Mode::HalfPipe);
    pawn.throttle = 0;
    local.Step(1);
    pawn.velocity = Vec3(45.0f, 0, 40.0f);
    bool jumped = false;
    for (int i = 0; i < 600 && !pawn.dead; ++i) {
      local.Step(1);
      if (!pawn.grounded) jumped = true;
      if (jumped && pawn.grounded) break;
    }
    ASSERT_TRUE(jumped);
    if (lowerHole) {
      EXPECT_TRUE(pawn.dead);  // came back down the wall over the hole below 16
    } else {
      EXPECT_FALSE(pawn.dead);
      EXPECT_TRUE(pawn.grounded);
      EXPECT_FALSE(pawn.jump);
      EXPECT_LT(pawn.sideRampYT, 0.5f);
    }
  }
}

TEST_F(MotionTest, AJumpIsIgnoredUntilLanding) {
  stage.BuildStraightTrack(3);
  RecordedPawn& pawn = stage.SpawnPawn(Vec3(0, 0, 10));
  stage.Step(2);
  ASSERT_TRUE(pawn.grounded);
  pawn.Jump(35.0f, Mode::Normal);
  EXPECT_TRUE(pawn.jump);
  EXPECT_FALSE(pawn.grounded);
  EXPECT_EQ(pawn.physicsMode, Mode::Normal);
  EXPECT_EQ(pawn.velocity.y, 35.0f);
  stage.Step(3);
  const Vec3 before = pawn.velocity;
  pawn.Jump(80.0f, Mode::Normal);
  EXPECT_EQ(pawn.velocity, before);
  EXPECT_TRUE(pawn.jump);
  // Up and down under gravity, then it lands on the pipe and may jump again.
  int airborneSteps = 0;
  while (!pawn.grounded && airborneSteps < 1000) {
    stage.Step(1);
    ++airborneSteps;
    if (!pawn.grounded) {
      EXPECT_TRUE(pawn.jump);
    }
  }
  EXPECT_TRUE(pawn.grounded);
  EXPECT_FALSE(pawn.jump);
  EXPECT_EQ(pawn.physicsMode, Mode::HalfPipe);
  // Rising, gravity and the damping of upward speed (3 per second) act together; falling,
  // gravity alone.
  const float g = 30.0f, v = 35.0f;
  const float up = std::log(1.0f + 3.0f * v / g) / 3.0f;
  const float height = (v - g * up) / 3.0f;
  EXPECT_NEAR(airborneSteps * stage.dt(), up + std::sqrt(2.0f * height / g), 0.03f);
  pawn.Jump(20.0f, Mode::Normal);
  EXPECT_EQ(pawn.velocity.y, 20.0f);
}

TEST_F(MotionTest, TheEndOfTheTrackPushesBack) {
  stage.BuildStraightTrack(2);
  RecordedPawn& pawn = stage.SpawnPawn(Vec3(0, 0, 195), Mode::HalfPipe, false);
  pawn.throttle = 0;
  stage.Step(1);
  pawn.velocity.z = 120;
  stage.Step(8);
  float furthest = 0;
  for (const PawnSample& s : pawn.samples) furthest = std::fmax(furthest, s.position.z);
  EXPECT_LE(furthest, 200.0f + 120.0f * stage.dt());  // clamped at the start of the next step
  EXPECT_EQ(pawn.velocity.z, -10.0f);
  EXPECT_LT(pawn.position.z, 200.0f);
  const float z = pawn.position.z;
  stage.Step(1);
  EXPECT_LT(pawn.position.z, z);  // rolls back
}

TEST_F(MotionTest, OneNodeIsPassedPerStep) {
  std::vector<PieceLayout> layouts(2);
  layouts[0].nodes = 50;  // nodes 2 apart
  stage.BuildTrack(layouts);
  RecordedPawn& pawn = stage.SpawnPawn(Vec3(0, 0, 1), Mode::HalfPipe, false);
  pawn.throttle = 0;
  stage.Step(1);
  ASSERT_EQ(pawn.previousPathNode->index, 0);
  pawn.velocity.z = 5.5f / stage.dt();  // from 1 to 6.5: past the nodes at 2, 4 and 6
  stage.Step(1);
  EXPECT_EQ(pawn.previousPathNode->index, 0);  // the bracket is updated before the move
  pawn.velocity.z = 0;
  stage.Step(1);
  EXPECT_EQ(pawn.previousPathNode->index, 1);
  stage.Step(1);
  EXPECT_EQ(pawn.previousPathNode->index, 2);
  stage.Step(1);
  EXPECT_EQ(pawn.previousPathNode->index, 3);  // caught up with z = 6.5
  stage.Step(1);
  EXPECT_EQ(pawn.previousPathNode->index, 3);
  EXPECT_EQ(pawn.nextPathNode->index, 4);
}

TEST_F(MotionTest, PiecesKnowWhichPawnsAreOnThem) {
  stage.BuildStraightTrack(3);
  RecordedPawn& pawn = stage.SpawnPawn(Vec3(0, 0, 90));
  ASSERT_EQ(pawn.currentTrackPiece, stage.pieces[0]);
  EXPECT_EQ(pawn.nextTrackPiece, stage.pieces[1]);
  EXPECT_EQ(stage.pieces[0]->pawns.size(), 1u);
  pawn.velocity.z = 100;
  stage.StepSeconds(0.3f);
  EXPECT_EQ(pawn.currentTrackPiece, stage.pieces[1]);
  EXPECT_EQ(pawn.previousTrackPiece, stage.pieces[0]);
  EXPECT_TRUE(stage.pieces[0]->pawns.empty());
  ASSERT_EQ(stage.pieces[1]->pawns.size(), 1u);
  EXPECT_EQ(stage.pieces[1]->pawns[0], &pawn);
}

TEST_F(MotionTest, TheWorldTransformFollowsThePathSpace) {
  std::vector<PieceLayout> layouts(3);
  layouts[1].slopeDegrees = -20;
  stage.BuildTrack(layouts);
  RecordedPawn& pawn = stage.SpawnPawn(Vec3(3, 0, 150), Mode::HalfPipe, false);
  pawn.throttle = 0;
  stage.Step(2);
  const Vec3 expected = stage.WorldAt(pawn.position.z, Vec3(3, 0, 0));
  EXPECT_NEAR(glm::distance(pawn.transform().position(), expected), 0.0f, 0.05f);
  EXPECT_EQ(pawn.pathSpace->parent(), stage.track->pawnSpaceHolder);
  EXPECT_TRUE(pawn.movingDownhill);
  // The world velocity points down the slope.
  pawn.velocity = Vec3(0, 0, 50);
  stage.Step(1);
  EXPECT_LT(pawn.worldSpaceVelocity.y, -10.0f);
}

TEST_F(MotionTest, CheapModeOnlyMovesAlongTheTrack) {
  stage.BuildStraightTrack(3);
  RecordedPawn& pawn = stage.SpawnPawn(Vec3(4, 0, 10));
  stage.Step(2);
  const Vec3 placed = pawn.transform().position();
  pawn.SwitchCheapMode(true);
  pawn.velocity = Vec3(30, 5, 50);
  stage.StepSeconds(0.5f);
  EXPECT_GT(pawn.position.z, 30.0f);
  EXPECT_EQ(pawn.velocity.x, 0.0f);
  EXPECT_EQ(pawn.velocity.y, 0.0f);
  EXPECT_EQ(pawn.transform().position(), placed);  // no transform refresh
  EXPECT_GT(pawn.raceProgress, 0.1f);
  pawn.Death(Vec3(0), Pawn::DeathType::Explosion);
  EXPECT_FALSE(pawn.dead);  // cheap pawns do not die
  pawn.SwitchCheapMode(false);
  stage.Step(1);
  EXPECT_NE(pawn.transform().position(), placed);
}

TEST_F(MotionTest, StartingNeedsGameplayAndKicksOff) {
  stage.BuildStraightTrack(3);
  stage.gameLogic->SetCurrentGameState(GameLogic::GameState::MainMenu);
  RecordedPawn& idle = stage.SpawnPawn(Vec3(0, 0, 10));
  EXPECT_FALSE(idle.driving);
  stage.gameLogic->SetCurrentGameState(GameLogic::GameState::Gameplay);
  RecordedPawn& pawn = stage.SpawnPawn(Vec3(0, 0, 20), Mode::HalfPipe, false);
  pawn.StartRacing();
  EXPECT_TRUE(pawn.driving);
  EXPECT_EQ(pawn.velocity.z, 20.0f);
  pawn.StartMoving();
  EXPECT_EQ(pawn.velocity.z, 20.0f);  // no kick-off at 20 and above
  pawn.velocity.z = 5;
  pawn.StartMoving();
  EXPECT_EQ(pawn.velocity.z, 25.0f);
  pawn.StopRacing();
  EXPECT_FALSE(pawn.driving);

  RecordedPawn& late = stage.SpawnPawn(Vec3(0, 0, 30), Mode::HalfPipe, false);
  late.StartRacing(0.2f);
  stage.StepSeconds(0.15f);
  EXPECT_FALSE(late.driving);
  stage.StepSeconds(0.1f);
  EXPECT_TRUE(late.driving);
}

TEST_F(MotionTest, APawnRidesUpARampAndTakesOffFromItsTop) {
  stage.BuildStraightTrack(4);
  const Vec3 size(12, 6, 18);
  JumpRamp& ramp = stage.AddRamp(100, 0, size);
  RecordedPawn& pawn = stage.SpawnPawn(Vec3(0, 0, 60));
  pawn.steerToCentre = false;
  stage.Step(1);
  pawn.velocity.z = 100;
  bool climbed = false, tookOff = false;
  float takeOffSpeed = 0;
  for (int i = 0; i < 120 && !tookOff; ++i) {
    const bool wasOnRamp = pawn.currentRamp != nullptr;
    const float speed = math::Magnitude(pawn.velocity);
    stage.Step(1);
    if (pawn.grounded && pawn.physicsMode == Mode::Normal && pawn.position.y > 1.0f) {
      climbed = true;
      EXPECT_EQ(pawn.currentRamp, &ramp);
      // On the platform the pawn stands on the slope under it, as found where it stood before
      // this step's move (two steps of climb at most).
      const float along = pawn.position.z - 100.0f;
      EXPECT_NEAR(pawn.position.y, size.y * along / size.z, 2.0f * size.y / size.z * 100.0f * stage.dt() + 0.05f);
    }
    if (wasOnRamp && !pawn.grounded) {
      tookOff = true;
      takeOffSpeed = speed;
    }
  }
  ASSERT_TRUE(climbed);
  ASSERT_TRUE(tookOff);
  EXPECT_TRUE(pawn.jump);
  EXPECT_EQ(pawn.physicsMode, Mode::Normal);
  EXPECT_EQ(pawn.currentRamp, nullptr);
  // Up at the slope of the take-off point times the speed (a step of gravity later).
  const float slope = std::sin(std::atan2(size.y, size.z));
  EXPECT_NEAR(pawn.velocity.y, slope * takeOffSpeed, 1.5f);
  EXPECT_GT(pawn.position.z, 100.0f + size.z - 2.0f);
  // It flies on and lands on the pipe floor beyond.
  for (int i = 0; i < 600 && !pawn.grounded; ++i) stage.Step(1);
  EXPECT_TRUE(pawn.grounded);
  EXPECT_EQ(pawn.physicsMode, Mode::HalfPipe);
  EXPECT_FALSE(pawn.jump);
  EXPECT_GT(pawn.position.z, 100.0f + size.z + 20.0f);
}

TEST_F(MotionTest, AFallingPawnLandsOnAPlatformAndRunsOffItsEdge) {
  stage.BuildStraightTrack(4);
  stage.AddPlatform(120, Vec3(0, 4.5f, 0), Vec3(14, 1, 40));  // top at 5, from 100 to 140
  RecordedPawn& pawn = stage.SpawnPawn(Vec3(0, 0, 104));
  pawn.steerToCentre = false;
  pawn.throttle = 0;
  stage.Step(2);
  pawn.velocity.z = 15;
  pawn.Jump(30, Mode::Normal);
  bool landedOnPlatform = false;
  for (int i = 0; i < 240 && !landedOnPlatform; ++i) {
    stage.Step(1);
    landedOnPlatform = pawn.grounded && pawn.physicsMode == Mode::Normal;
  }
  ASSERT_TRUE(landedOnPlatform);
  EXPECT_NEAR(pawn.position.y, 5.0f, 0.05f);
  EXPECT_TRUE(pawn.floorObjectFound);
  // Off the far edge it leaves the ground in free flight, then comes down on the pipe.
  pawn.throttle = 1;
  bool ranOff = false;
  for (int i = 0; i < 600 && !ranOff; ++i) {
    stage.Step(1);
    ranOff = !pawn.grounded;
  }
  ASSERT_TRUE(ranOff);
  EXPECT_GT(pawn.position.z, 139.0f);
  EXPECT_TRUE(pawn.fallenFromFloorObject);
  EXPECT_FALSE(pawn.jump);  // running off an edge is no jump
  for (int i = 0; i < 600 && !pawn.grounded; ++i) stage.Step(1);
  EXPECT_TRUE(pawn.grounded);
  EXPECT_EQ(pawn.physicsMode, Mode::HalfPipe);
  EXPECT_NEAR(pawn.pathLocalPosition.y, 0.0f, 1e-4f);
}
