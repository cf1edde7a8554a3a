// The pawn speed model, ground boosts, liquids and flips.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"
#include "game/racing/pawn.hpp"
#include "game/racing/skins/pawn_skin.hpp"
#include "game/services/orvanta.hpp"
#include "game/track/surface.hpp"
#include "support/pawn_harness.hpp"

using namespace velora;

namespace {

using Mode = Pawn::PhysicsMode;
using Segment = TrackPieceContentTypes::TrackPieceSegmentType;

// config refers to the object Orvanta::gameConfig() returns, so values set through it also reach
// the tests that build a PawnHarness of their own. Those tests leave stage without a track.
struct SpeedTest : ::testing::Test {
  PawnHarness stage;
  OrvantaGameConfig& config = Orvanta::gameConfig();

  // A flat run-up, a long downhill, then flat again.
  void BuildDownhill(float slope = -12.0f) {
    // Pieces 0 and 7 stay flat and 1 to 6 take the slope. With pieces 100 long, the downhill runs
    // from z = 100 to about z = 700, and a pawn spawned at 120 starts on it.
    std::vector<PieceLayout> layouts(8);
    for (int i = 1; i <= 6; ++i) layouts[static_cast<size_t>(i)].slopeDegrees = slope;
    stage.BuildTrack(layouts);
  }
};

// Counts the flips the player would be paid for.
class FlipCounter : public ComponentOf<FlipCounter, RecordedPawn> {
 public:
  int rewards = 0;
  // Set by the test and handed to UpdateFlip in each fixed step, so the test alone decides when a
  // flip is being driven.
  bool held = false;
  void OnFlipCompleted() override { ++rewards; }

 protected:
  void FixedUpdate() override {
    // The base step goes first, so UpdateFlip sees the ground state and physics mode this step
    // ended with.
    RecordedPawn::FixedUpdate();
    UpdateFlip(Time::fixedDeltaTime(), held);
  }
};

}  // namespace

TEST_F(SpeedTest, DownhillThrottleAboveTheBaseCapCreepsUpTenPerSecond) {
  BuildDownhill();
  RecordedPawn& pawn = stage.SpawnPawn(Vec3(0, 0, 120));
  pawn.steerToCentre = false;
  // The pawn needs a step or two on the slope before movingDownhill is set; only then does the
  // hand-set speed below fall under the downhill rules.
  stage.Step(2);
  ASSERT_TRUE(pawn.movingDownhill);
  pawn.velocity.z = 105.0f;
  stage.Step(1);
  const float start = pawn.velocity.z;
  stage.StepSeconds(1.0f);
  EXPECT_NEAR(pawn.velocity.z - start, 10.0f, 0.3f);  // +100 of throttle, -90 of the creep rule
  EXPECT_GT(pawn.addedDownhillMaxSpeed, 10.0f);
  EXPECT_LE(pawn.velocity.z, pawn.GetMaxSpeed());
  // On the slope the cap is the full downhill maximum at once, while addedDownhillMaxSpeed only
  // grows along with the speed. The two must not be taken for the same number.
  EXPECT_FLOAT_EQ(pawn.GetMaxSpeed(), config.pawnSpeedBase + config.pawnSpeedDownhillMax);
  // Long enough and it reaches the raised cap.
  stage.StepSeconds(2.5f);
  // Guards the run's length: 3.5 seconds at 105 to 140 per second carry the pawn from 120 to at
  // most about 550, short of the slope's end. A faster creep or a shorter slope would spoil the
  // check below.
  ASSERT_TRUE(pawn.movingDownhill);
  EXPECT_NEAR(pawn.velocity.z, config.pawnSpeedBase + config.pawnSpeedDownhillMax, 0.01f);
}

TEST_F(SpeedTest, CoastingDownhillSpeedsUpAndUphillSlowsDown) {
  for (const float slope : {-12.0f, 12.0f}) {
    PawnHarness local;
    std::vector<PieceLayout> layouts(4);
    layouts[1].slopeDegrees = slope;
    layouts[2].slopeDegrees = slope;
    local.BuildTrack(layouts);
    RecordedPawn& pawn = local.SpawnPawn(Vec3(0, 0, 130));
    // Without throttle the slope is the only thing that changes the speed. With sin(12 degrees) =
    // 0.208, half a second gives about +2.08 downhill and -2.08 uphill.
    pawn.throttle = 0;
    local.Step(2);
    pawn.velocity.z = 50;
    local.Step(1);
    const float before = pawn.velocity.z;
    local.StepSeconds(0.5f);
    // 20 * sin(slope) per second along the track.
    EXPECT_NEAR(pawn.velocity.z - before, -20.0f * std::sin(slope * math::DEG2RAD) * 0.5f, 0.1f) << slope;
  }
}

TEST_F(SpeedTest, TheDownhillAllowanceFallsWithTheSpeedAfterTheSlope) {
  // At 0 the allowance simply follows the speed down; at 4 it shrinks at its own rate of 4 per
  // second. Both branches at the end of the loop depend on this.
  for (const float degradation : {0.0f, 4.0f}) {
    PawnHarness local;
    Orvanta::gameConfig().downhillMaxSpeedDegradation = degradation;
    std::vector<PieceLayout> layouts(8);
    for (int i = 1; i <= 2; ++i) layouts[static_cast<size_t>(i)].slopeDegrees = -12;
    local.BuildTrack(layouts);
    RecordedPawn& pawn = local.SpawnPawn(Vec3(0, 0, 110));
    pawn.steerToCentre = false;
    // Starts well above the base cap so that a clear allowance is left after the slope, which
    // covers pieces 1 and 2 and ends near z = 300. The loop below drives on to 330, onto flat
    // ground.
    pawn.velocity.z = 125;
    while (pawn.position.z < 330) local.Step(1);
    ASSERT_FALSE(pawn.movingDownhill);
    const float speed = pawn.velocity.z;
    const float allowance = pawn.addedDownhillMaxSpeed;
    EXPECT_GT(allowance, 15.0f) << degradation;
    // The allowance is the speed still above the base cap (one step of degradation apart).
    EXPECT_NEAR(allowance, speed - pawn.baseMaxSpeed, degradation * local.dt() + 0.01f);
    pawn.throttle = 0;  // coast: the speed, and with it the allowance, must fall
    pawn.StopAccelerating();
    local.StepSeconds(0.5f);
    EXPECT_LE(pawn.velocity.z, speed);
    if (degradation > 0.0f) {
      // Half a second at 4 per second takes 2 off the allowance: 25 would become 23.
      EXPECT_NEAR(pawn.addedDownhillMaxSpeed, allowance - 0.5f * degradation, 0.2f) << degradation;
    } else {
      EXPECT_NEAR(pawn.addedDownhillMaxSpeed, pawn.velocity.z - pawn.baseMaxSpeed, 0.01f);
    }
  }
}

TEST_F(SpeedTest, AForwardBoostRaisesTheCapForAWhile) {
  stage.BuildStraightTrack(10);
  config.pawnSpeedTempBoost = 10;
  RecordedPawn& pawn = stage.SpawnPawn(Vec3(0, 0, 10));
  stage.StepSeconds(2.0f);
  const float cruising = pawn.velocity.z;
  ASSERT_NEAR(cruising, config.pawnSpeedBase, 0.01f);
  // The speed jumps by the full 15, but the cap rises only by the configured 10. The pawn is
  // therefore 5 over its cap at first and is brought back to it while the cap itself sinks.
  pawn.BoostForward(15);
  EXPECT_EQ(pawn.addedTempMaxSpeed, 10.0f);
  EXPECT_FLOAT_EQ(pawn.velocity.z, cruising + 15);
  stage.StepSeconds(2.5f);
  EXPECT_NEAR(pawn.addedTempMaxSpeed, 5.0f, 0.05f);  // 2 per second
  EXPECT_NEAR(pawn.velocity.z, config.pawnSpeedBase + pawn.addedTempMaxSpeed, 0.05f);
  // After 5.1 seconds in all, 2 per second would have taken 10.2 from an allowance of 10; it stops
  // at exactly 0 and does not go negative.
  stage.StepSeconds(2.6f);
  EXPECT_EQ(pawn.addedTempMaxSpeed, 0.0f);
  EXPECT_NEAR(pawn.velocity.z, config.pawnSpeedBase, 0.01f);
}

TEST_F(SpeedTest, LateralSpeedFollowsTheHeading) {
  // settled is the sideways speed where gain and damping balance, sideGain * 100 * sin(heading) /
  // 6, before the correction for the step size made in the check.
  struct Case {
    float heading;
    float settled;
    float sideGain = 5.0f;  // the racers' content value
  };
  const Case cases[] = {{0, 0},
                        {60, 5 * 100 * std::sin(60 * math::DEG2RAD) / 6},
                        {-30, -5 * 100 * 0.5f / 6},
                        {60, 2 * 100 * std::sin(60 * math::DEG2RAD) / 6, 2.0f}};  // a designer's softer steering
  for (const Case& c : cases) {
    PawnHarness local;
    std::vector<PieceLayout> layouts(10);
    // A turned pawn keeps moving sideways, about 200 units in three seconds at 60 degrees, so it
    // needs floor on the roof as well to stay grounded all the way round.
    for (PieceLayout& s : layouts) s.roof = TrackPieceContentTypes::AllLanes(Segment::Normal);  // round and round
    local.BuildTrack(layouts);
    RecordedPawn& pawn = local.SpawnPawn(Vec3(0, 0, 10));
    pawn.steerToCentre = false;
    pawn.heading = c.heading;
    pawn.driveTuning.groundSideGain = c.sideGain;
    // With damping of 6 per second, three seconds leave only exp(-18) of the starting difference,
    // so the speed has settled. For 60 degrees: 72.2 * 0.95 = 68.6.
    local.StepSeconds(3.0f);
    EXPECT_TRUE(pawn.grounded) << c.heading;
    // Gain sideGain*a*sin(heading), damping 6 per second: near 72 at 60 degrees, less the 5 % that
    // one step of damping after the gain takes at 120 steps a second.
    EXPECT_NEAR(pawn.velocity.x, c.settled * (1 - 6 * local.dt()), 0.05f) << c.heading;
    // The forward gain on the ground ignores the heading.
    EXPECT_NEAR(pawn.velocity.z, config.pawnSpeedBase, 0.01f) << c.heading;
  }
}

TEST_F(SpeedTest, AccelerationOnlyWhileDrivingOrForced) {
  stage.BuildStraightTrack(3);
  // The last argument leaves the pawn not driving, which is why the unforced Accelerate below has
  // no effect and the forced one does.
  RecordedPawn& pawn = stage.SpawnPawn(Vec3(0, 0, 10), Mode::HalfPipe, false);
  stage.Step(1);
  pawn.velocity = Vec3(0);
  pawn.Accelerate(0.5f, 1, false);
  EXPECT_EQ(pawn.velocity, Vec3(0));
  pawn.Accelerate(0.5f, 2, true);
  EXPECT_FLOAT_EQ(pawn.velocity.z, 100.0f);  // 100 * 2 * 0.5
  EXPECT_TRUE(pawn.accelerating);
  pawn.StopAccelerating();
  EXPECT_FALSE(pawn.accelerating);
}

TEST_F(SpeedTest, SpeedSurfacesAndSpeedLanesBoost) {
  std::vector<PieceLayout> layouts(6);
  layouts[3].floor[2] = Segment::SpeedLane;
  stage.BuildTrack(layouts);
  // The box is 1 high and centred at -0.5, so its top lies level with the floor at y = 0. It
  // covers z = 130 to 170.
  stage.AddPlatform(150, Vec3(0, -0.5f, 0), Vec3(12, 1, 40), true);  // a speed pad on piece 1
  RecordedPawn& pawn = stage.SpawnPawn(Vec3(0, 0, 100));
  stage.Step(1);
  pawn.velocity.z = 100;
  bool padBoost = false, laneBoost = false, offBetween = false;
  while (pawn.position.z < 400) {
    stage.Step(1);
    // The windows for pad and lane lie a few units inside their real extent, so the pawn's own
    // length and the step in which the boost switches cannot upset the result.
    if (pawn.position.z > 135 && pawn.position.z < 165 && pawn.groundSpeedBoost && pawn.physicsMode == Mode::Normal) padBoost = true;
    if (pawn.position.z > 230 && pawn.position.z < 290 && !pawn.speedBoost) offBetween = true;
    if (pawn.position.z > 310 && pawn.position.z < 390 && pawn.groundSpeedBoost) {
      laneBoost = true;
      // The track is flat here, yet the cap includes the downhill maximum: a speed boost raises it
      // just as a slope does.
      EXPECT_GT(pawn.GetMaxSpeed(), config.pawnSpeedBase + config.pawnSpeedDownhillMax - 0.01f);
    }
  }
  EXPECT_TRUE(padBoost);
  EXPECT_TRUE(offBetween);
  EXPECT_TRUE(laneBoost);
  EXPECT_GT(pawn.velocity.z, config.pawnSpeedBase + 5);  // the lane let it creep above the base cap
  // Leaving the ground ends a boost.
  stage.StepSeconds(0.5f);
  // The half second before this takes the pawn off the lane. Were the boost still on, the call
  // would be ignored and the jump would be ending the lane's boost instead of this one.
  pawn.ToggleSpeedBoost(true, true, nullptr);
  pawn.Jump(20, Mode::Normal);
  EXPECT_FALSE(pawn.speedBoost);
  EXPECT_FALSE(pawn.groundSpeedBoost);
}

TEST_F(SpeedTest, ToggleSpeedBoostChangesOnlyOnARealChange) {
  stage.BuildStraightTrack(2);
  RecordedPawn& pawn = stage.SpawnPawn(Vec3(0, 0, 10));
  stage.StepSeconds(0.5f);
  pawn.ToggleSpeedBoost(true, false, nullptr);
  // Despite its name this holds the moment of the last change, not a running time: it is the same
  // three steps later and larger after the next real change.
  const float toggledAt = pawn.timeSinceSpeedBoostToggled;
  EXPECT_TRUE(pawn.speedBoost);
  EXPECT_FALSE(pawn.groundSpeedBoost);
  stage.Step(3);
  pawn.ToggleSpeedBoost(true, true, nullptr);  // already on: nothing
  EXPECT_FALSE(pawn.groundSpeedBoost);
  EXPECT_EQ(pawn.timeSinceSpeedBoostToggled, toggledAt);
  pawn.ToggleSpeedBoost(false, false, nullptr);
  EXPECT_FALSE(pawn.speedBoost);
  EXPECT_GT(pawn.timeSinceSpeedBoostToggled, toggledAt);
}

TEST_F(SpeedTest, LiquidSlowsAGroundedPawn) {
  stage.BuildStraightTrack(4);
  RecordedPawn& pawn = stage.SpawnPawn(Vec3(0, 0, 10));
  // With no throttle and a flat track, the water is the only thing that slows the pawn.
  pawn.throttle = 0;
  GameObject& water = stage.engine.scene().CreateGameObject("Water");
  Liquid& liquid = water.AddComponent<Liquid>();
  stage.Step(1);
  pawn.velocity.z = 80;
  pawn.EnterLiquid(&liquid);
  EXPECT_TRUE(pawn.inLiquid);
  EXPECT_EQ(pawn.liquidSurface, &liquid);
  Liquid& other = water.AddComponent<Liquid>();
  pawn.EnterLiquid(&other);  // already in one: ignored
  EXPECT_EQ(pawn.liquidSurface, &liquid);
  stage.StepSeconds(0.5f);
  // Damping of 2 per second leaves exp(-1) of the speed after half a second, 80 * 0.368 = 29.4.
  // Fixed steps end slightly lower, at about 29.2, which the tolerance allows.
  EXPECT_NEAR(pawn.velocity.z, 80 * std::exp(-2.0f * 0.5f), 0.5f);
  pawn.LeaveLiquid();
  EXPECT_FALSE(pawn.inLiquid);
  EXPECT_EQ(pawn.liquidSurface, nullptr);
  const float speed = pawn.velocity.z;
  stage.StepSeconds(0.5f);
  EXPECT_NEAR(pawn.velocity.z, speed, 0.01f);
}

TEST_F(SpeedTest, FlipsTurnCountAndReset) {
  // A flip needs both the skin's allowFlipping and the config's flippingEnabled; the last two
  // cases switch off one each. The top speed depends on the mode of the jump.
  struct Case {
    bool allowFlipping;
    int flippingEnabled;
    Mode mode;
    float topSpeed;  // 0: no flip may start
  };
  const Case cases[] = {
      {true, 1, Mode::Normal, 420}, {true, 1, Mode::HalfPipe, 600}, {true, 0, Mode::Normal, 0}, {false, 1, Mode::Normal, 0}};
  for (const Case& c : cases) {
    PawnHarness local;
    Orvanta::gameConfig().flippingEnabled = c.flippingEnabled;
    local.BuildStraightTrack(20, 200);
    GameObject& object = local.engine.scene().CreateGameObject("Flipper");
    // The object stays off while it is assembled, so the skin and track are already set when the
    // pawn becomes active.
    object.SetActive(false);
    FlipCounter& pawn = object.AddComponent<FlipCounter>();
    PawnSkin& skin = object.AddComponent<PawnSkin>();
    skin.allowFlipping = c.allowFlipping;
    pawn.vehicleSkin = &skin;
    pawn.track = local.track;
    object.SetActive(true);
    pawn.SetPositionOnTrack(Vec3(0, 0, 10));
    pawn.StartRacing();
    local.Step(2);
    pawn.flipRot = 0;
    // A long flight: hover far above the floor.
    pawn.LeaveGround(c.mode);
    pawn.position.y = 1000;
    pawn.held = true;
    float fastest = 0;
    // 240 steps are two seconds. Clearing the vertical speed before each step keeps gravity from
    // bringing the pawn down and ending the flip early.
    for (int i = 0; i < 240; ++i) {
      pawn.velocity.y = 0;
      // A side jump hovers over the open upper wall, where nothing lands it.
      if (c.mode == Mode::HalfPipe) pawn.velocity.x = 0, pawn.position.x = 45.0f;
      local.Step(1);
      fastest = std::fmax(fastest, pawn.flipRotSpeed);
      ASSERT_FALSE(pawn.grounded);
    }
    if (c.topSpeed == 0) {
      EXPECT_FALSE(pawn.flipping);
      EXPECT_EQ(pawn.flipCount, 0);
      EXPECT_EQ(pawn.flipRot, 0.0f);
      continue;
    }
    EXPECT_TRUE(pawn.flipping);
    EXPECT_NEAR(fastest, c.topSpeed, 1.0f);
    EXPECT_LE(fastest, c.topSpeed);
    // Two seconds at close to top speed: one flip per 360 degrees turned.
    EXPECT_EQ(pawn.flipCount, static_cast<int>(-pawn.flipRot / 360.0f));
    // flipRot runs negative, so a turn of -800 counts as 2 flips, and each counted flip must have
    // called OnFlipCompleted exactly once.
    EXPECT_EQ(pawn.rewards, pawn.flipCount);
    EXPECT_GE(pawn.flipCount, 2);
    // Letting go stops driving the flip; landing resets the count.
    pawn.held = false;
    local.Step(1);
    EXPECT_FALSE(pawn.flipping);
    // The half-pipe case has to return to normal mode too, so that both cases land on the floor in
    // the same way.
    pawn.SwitchPhysicsMode(Mode::Normal);
    pawn.position = Vec3(0, -1, pawn.position.z);
    pawn.velocity = Vec3(0, -1, 0);
    for (int i = 0; i < 3 && !pawn.grounded; ++i) local.Step(1);
    ASSERT_TRUE(pawn.grounded);
    EXPECT_EQ(pawn.flipCount, 0);
    EXPECT_EQ(pawn.nextFlipGoal, -360.0f);
    EXPECT_EQ(pawn.flipRotSpeed, 0.0f);
    // On the ground the vehicle comes back upright, to a flip angle of 0 itself.
    local.StepSeconds(1.0f);
    EXPECT_NEAR(pawn.flipRot, 0.0f, 0.01f);
    // So the first flip of the next jump takes a whole turn.
    pawn.LeaveGround(Mode::Normal);
    pawn.position.y = 1000;
    pawn.held = true;
    const int paid = pawn.rewards;
    // 40 steps are a third of a second. Even at 420 degrees per second that is only 140 degrees,
    // so a reward here could only come from an angle or goal left over from the last jump.
    for (int i = 0; i < 40; ++i) {
      pawn.velocity.y = 0;
      local.Step(1);
    }
    EXPECT_EQ(pawn.rewards, paid) << "a flip counted before the vehicle turned";
  }
}

TEST_F(SpeedTest, LiquidVolumesAreEnteredAndLeftThroughTheirTriggers) {
  stage.BuildStraightTrack(4);
  Liquid& pool = stage.AddLiquid(150, Vec3(20, 3, 40));  // from 130 to 170
  RecordedPawn& pawn = stage.SpawnPawn(Vec3(0, 0, 100));
  pawn.throttle = 0;
  stage.Step(1);
  // At the rate measured in LiquidSlowsAGroundedPawn, the pawn loses about 2 of speed per unit
  // travelled, so 40 units of water cost about 80. A much slower start would stop inside the pool.
  pawn.velocity.z = 90;
  bool wasIn = false, left = false;
  float speedAtEntry = 0;
  // The step limit makes a pawn that never gets out fail the check on left instead of looping for
  // ever.
  for (int i = 0; i < 240 && !left; ++i) {
    stage.Step(1);
    if (pawn.inLiquid && !wasIn) {
      speedAtEntry = pawn.velocity.z;
      EXPECT_EQ(pawn.liquidSurface, &pool);
      EXPECT_GT(pawn.position.z, 125.0f);
    }
    if (!pawn.inLiquid && wasIn) left = true;
    wasIn = pawn.inLiquid;
  }
  ASSERT_GT(speedAtEntry, 0.0f);
  ASSERT_TRUE(left);
  EXPECT_GT(pawn.position.z, 168.0f);
  EXPECT_LT(pawn.velocity.z, 0.75f * speedAtEntry);  // the water held it back
  EXPECT_EQ(pawn.liquidSurface, nullptr);
}
