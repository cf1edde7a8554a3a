// Pawn: ground reactions, mode changes, mode integration, pipe tracking, holes, jumps.
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/scene/transform.hpp"
#include "game/items/prop.hpp"
#include "game/racing/pawn.hpp"
#include "game/racing/pawn_effects.hpp"
#include "game/racing/skins/pawn_skin.hpp"
#include "game/track/path_node.hpp"
#include "game/track/surface.hpp"
#include "game/track/track_piece.hpp"
#include "game/track/track_piece_skin.hpp"

namespace velora {

namespace {

using LaneLayout = TrackPieceContentTypes::LaneLayout;
using Segment = TrackPieceContentTypes::TrackPieceSegmentType;

// The layouts PipeTracking uses when the current piece or its skin is missing: normal floor lanes,
// and a roof that counts as a hole throughout.
constexpr LaneLayout DEFAULT_FLOOR = TrackPieceContentTypes::AllLanes(Segment::Normal);
constexpr LaneLayout DEFAULT_ROOF = TrackPieceContentTypes::AllLanes(Segment::Hole);

Quat RollAboutForward(float degrees) { return math::AngleAxis(degrees, Vec3(0.0f, 0.0f, 1.0f)); }

float Now() { return static_cast<float>(Time::time()); }

}  // namespace

float Pawn::GetHeightOnSideRampAt(float positionX) const {
  const float u = std::fabs(positionX) - SIDE_RAMP_START;
  if (u <= 0.0f) return 0.0f;
  // Past the wall's mid-height the quarter circle has no lower point; hold it at the top.
  const float w = std::fmin(u, SIDE_RAMP_RADIUS);
  // Height of a quarter circle above its lowest point: radius 10 and w 6 give 10 - 8 = 2. Without
  // the cap on w the root would be taken of a negative number and give NaN.
  return SIDE_RAMP_RADIUS - std::sqrt(SIDE_RAMP_RADIUS * SIDE_RAMP_RADIUS - w * w);
}

std::pair<Vec2, float> Pawn::GetAngledSideRampValuesAt(float /*positionX*/) {
  // Works on the member position.x, a distance unrolled along the wall: t is 0 at the wall's foot
  // and 1 where it meets the ceiling. PipeTracking reads sideRampYT straight after this call.
  const float t = math::InverseLerp(SIDE_RAMP_START, RAMP_START_TO_TOP_DISTANCE, std::fabs(position.x));
  sideRampYT = t;
  // With radius R, t = 0 gives 180 degrees and height 0, t = 0.5 gives 90 degrees and height R at
  // the widest point, and t = 1 gives 0 degrees and height 2R.
  const float theta = (1.0f - t) * 180.0f;
  const float radians = theta * math::DEG2RAD;
  const Vec2 point(Sigma() * (SIDE_RAMP_RADIUS * std::sin(radians) + SIDE_RAMP_START),
                   SIDE_RAMP_RADIUS * std::cos(radians) + SIDE_RAMP_RADIUS);
  return {point, theta};
}

void Pawn::GroundReactions(float dt) {
  if (grounded && physicsMode == PhysicsMode::Normal) {
    // On a platform with no surface known the boost is left as it is.
    if (floorObjectFound && groundSurface) {
      if (groundSurface->type == Surface::SurfaceType::SpeedBoost)
        ToggleSpeedBoost(true, true, groundSurface);
      else
        ToggleSpeedBoost(false, false, nullptr);
    }
  } else if (grounded) {
    // timeSinceSpeedBoostToggled is compared as a clock time, not a duration. The 0.2 seconds keep
    // a fresh boost from being switched again at once by the lane below.
    if (driving && Now() > timeSinceSpeedBoostToggled + 0.2f) {
      const bool lane = currentGroundSegmentType == SegmentType::SpeedLane;
      ToggleSpeedBoost(lane, lane, nullptr);
    }
    if (currentGroundSegmentType == SegmentType::Hole && !floorObjectFound) HoleRules(dt);
  } else if (physicsMode == PhysicsMode::Normal) {
    // Downward speed is required, so a pawn on its way up is not landed even while it is still
    // below floor height.
    if (pathLocalPosition.y < pathLocalFloorPosition.y && velocity.y < 0.0f)
      Land(floorObjectFound ? PhysicsMode::Normal : PhysicsMode::HalfPipe);
  } else {
    const bool overHole = currentGroundSegmentType == SegmentType::Hole;
    // Off a hole the pawn lands at once. Over one, below mid-height, a platform catches it and
    // moving down kills it; above mid-height it flies on.
    if (pathLocalPosition.y < SIDE_RAMP_RADIUS || !overHole) {
      if (!overHole || floorObjectFound) {
        Land(PhysicsMode::HalfPipe);
      } else {
        // In this mode position.x runs along the pipe's cross-section, so moving toward zero means
        // moving down: x = 12 with velocity -3, for example.
        const bool movingDown = (position.x > 0.0f && velocity.x < 0.0f) || (position.x < 0.0f && velocity.x > 0.0f);
        if (movingDown) Death(worldSpaceVelocity * dt, DeathType::Fallout);
      }
    }
  }
}

void Pawn::HoleRules(float dt) {
  const bool movingDown = (position.x > 0.0f && velocity.x < 0.0f) || (position.x < 0.0f && velocity.x > 0.0f);
  const bool sideJumps = nextPathNode ? nextPathNode->allowSideJumps : true;
  // The tests run in order and the first match wins, so this near the bottom the pawn falls out
  // whichever way it moves.
  if (localSideRampPosition.y < 4.0f) {
    Death(worldSpaceVelocity * dt, DeathType::Fallout);
  } else if (movingDown && pathLocalPosition.y < SIDE_RAMP_RADIUS && sideJumps) {
    Death(worldSpaceVelocity * dt, DeathType::Fallout);
  } else if (pathLocalPosition.y > 24.0f && std::fabs(velocity.x) < 15.0f) {
    LeaveGround(PhysicsMode::Normal);  // falls from the ceiling
    // On the upper half the unrolled x grows while the real x moves back toward the centre, so the
    // sign is turned for flat coordinates.
    velocity.x = -velocity.x;
  } else if (!jump) {
    timeSinceJump = Now();
    jump = true;
    LeaveGround(PhysicsMode::HalfPipe);  // a side jump across the hole
  }
}

void Pawn::ModeChangesAfterDetection() {
  if (!grounded) return;
  if (floorObjectFound) {
    if (physicsMode == PhysicsMode::Normal) {
      if (currentRamp && currentRampSurface != groundSurface) JumpFromRamp();  // just ran off the ramp
    } else if (pathLocalPosition.y <= SIDE_RAMP_RADIUS) {
      // Above mid-height the pawn stays on the wall, even though a floor was found.
      SwitchPhysicsMode(PhysicsMode::Normal);  // rides onto the platform
    }
  } else if (physicsMode == PhysicsMode::Normal) {
    // Half a unit of tolerance: for a pawn at height 4, a pipe surface at 3.6 takes it back, while
    // one at 3.4 means it has run off an edge.
    if (localSideRampPosition.y >= pathLocalPosition.y - 0.5f)
      SwitchPhysicsMode(PhysicsMode::HalfPipe);  // back on the pipe surface
    else if (currentRamp)
      JumpFromRamp();
    else
      LeaveGround(PhysicsMode::Normal);  // ran off a platform edge
  }
}

void Pawn::ModeIntegration(float dt) {
  const float g = Gravity();
  if (grounded) {
    velocity.y = 0.0f;
    if (physicsMode == PhysicsMode::HalfPipe) {
      // Closes a share of the remaining angle each step, 0.4 of it at 0.02 seconds; the airborne
      // branch uses half that rate.
      pathLocalRotation = math::Nlerp(pathLocalRotation, localSideRampRotation, 20.0f * dt);
      pathLocalPosition = localSideRampPosition;
      const float slope = (PathSpaceRotation() * Vec3(0.0f, 0.0f, 1.0f)).y;
      // Set on climbs as well, since only the size of the slope is tested. Going down at slope
      // -0.5 adds 0.2 to the speed in a 0.02 second step.
      movingDownhill = std::fabs(slope) > 0.1f;
      // Downhill speeds up and uphill slows down, unless the throttle is on.
      if (movingDownhill && !accelerating) velocity.z += -20.0f * slope * dt;
      roll = math::LerpAngle(roll, math::EulerAngles(pathLocalRotation).z, 32.0f * dt);
      // A slow pawn near the ceiling drops off instead of sticking there.
      if (pathLocalPosition.y > 24.0f && math::Magnitude(velocity) < 4.0f) LeaveGround(PhysicsMode::Normal);
    } else {
      pathLocalRotation = Quat(1.0f, 0.0f, 0.0f, 0.0f);
      roll = math::LerpAngle(roll, 0.0f, 32.0f * dt);
      pathLocalPosition.x = position.x;
      // Both heights are pinned to the floor together, so that they agree when the pawn next
      // leaves the ground.
      pathLocalPosition.y = position.y = pathLocalFloorPosition.y;
    }
  } else if (physicsMode == PhysicsMode::HalfPipe) {
    // A side jump: the pawn flies along the pipe's cross-section, pulled back toward the floor.
    pathLocalRotation = math::Nlerp(pathLocalRotation, localSideRampRotation, 10.0f * dt);
    pathLocalPosition = localSideRampPosition;
    const float before = velocity.x;
    const bool rightSide = position.x > 0.0f;
    // Gravity is signed, as the free-fall branch shows by adding it to velocity.y. Here it acts
    // along the cross-section, toward zero from either side.
    velocity.x += rightSide ? g * dt : -g * dt;
    // The extra drag applies only if the pawn was climbing before gravity was added: 5 percent of
    // the speed in a 0.02 second step.
    if (rightSide ? before > 0.0f : before < 0.0f) {
      const float w = velocity.x;
      velocity.x = w - 2.5f * w * dt;
    }
    roll = math::LerpAngle(roll, math::EulerAngles(pathLocalRotation).z, 5.0f * dt);
  } else {
    velocity.y += g * dt;
    pathLocalRotation = Quat(1.0f, 0.0f, 0.0f, 0.0f);
    roll = math::LerpAngle(roll, 0.0f, 5.0f * dt);
    pathLocalPosition = Vec3(position.x, position.y, 0.0f);
  }
}

void Pawn::PipeTracking() {
  if (physicsMode == PhysicsMode::Normal) {
    localSideRampRotation = Quat(1.0f, 0.0f, 0.0f, 0.0f);
    // The pipe's height under the pawn is kept up even off the pipe, because
    // ModeChangesAfterDetection compares it with the pawn's own height.
    localSideRampPosition = Vec3(position.x, GetHeightOnSideRampAt(position.x), 0.0f);
    if (std::fabs(position.x) > NORMAL_MODE_X_LIMIT) {
      position.x = Sigma() * NORMAL_MODE_X_LIMIT;
      velocity.x = 0.0f;
    }
    return;
  }

  const TrackPieceSkin* skin = currentTrackPiece ? currentTrackPiece->trackPieceSkin.get() : nullptr;
  const LaneLayout& floor = skin ? skin->floorSegmentTypes : DEFAULT_FLOOR;
  const LaneLayout& roof = skin ? skin->roofSegmentTypes : DEFAULT_ROOF;
  const float sigma = Sigma();
  const float a = std::fabs(position.x);
  // Lane 2 is the centre; lanes 3 and 4 lie to the right and 1 and 0 to the left, the higher
  // distance from 2 being the outer one.
  const size_t inner = sigma > 0.0f ? 3 : 1;
  const size_t outer = sigma > 0.0f ? 4 : 0;

  if (a <= SIDE_RAMP_START) {
    currentGroundSegmentType = floor[2];
    localSideRampRotation = Quat(1.0f, 0.0f, 0.0f, 0.0f);
    localSideRampPosition = Vec3(position.x, 0.0f, 0.0f);
    return;
  }

  const auto [point, theta] = GetAngledSideRampValuesAt(position.x);
  const float t = sideRampYT;
  if (t < 1.0f) {
    // Going up the wall, each quarter of t has its lane: floor inner, floor outer, roof outer,
    // roof inner.
    if (t <= 0.5f) {
      currentGroundSegmentType = t < 0.25f ? floor[inner] : floor[outer];
    } else {
      currentGroundSegmentType = t > 0.75f ? roof[inner] : roof[outer];
      // A grounded pawn cannot ride over a roof hole: it flies across as a side jump where the
      // next node allows it or there is no next node.
      if (grounded && currentGroundSegmentType == SegmentType::Hole) {
        const bool sideJumps = nextPathNode ? nextPathNode->allowSideJumps : true;
        if (sideJumps) {
          if (!jump) {
            timeSinceJump = Now();
            jump = true;
            LeaveGround(PhysicsMode::HalfPipe);
          }
        } else {
          velocity.x = position.x > 0.0f ? -5.0f : 5.0f;  // pushed back down the wall
        }
      }
    }
    localSideRampPosition = Vec3(point.x, point.y, 0.0f);
    // Upright at the wall's foot, where theta is 180: the right side gives 0 and the left 360. At
    // mid-wall they give 90 and 270, and at the top both give 180.
    localSideRampRotation = RollAboutForward(180.0f - sigma * theta);
    return;
  }

  // The ceiling strip, measured from where the wall meets it.
  currentGroundSegmentType = roof[2];
  // With a ramp start of 4 and a joint at 20, position 22 on the right gives 2, and 24 gives the
  // centre line.
  localSideRampPosition.x = sigma * SIDE_RAMP_START - (position.x - sigma * RAMP_START_TO_TOP_DISTANCE);
  localSideRampRotation = RollAboutForward(180.0f);
  const bool crossedLeft = velocity.x < 0.0f && position.x < 0.0f && localSideRampPosition.x > 0.0f;
  const bool crossedRight = velocity.x > 0.0f && position.x > 0.0f && localSideRampPosition.x < 0.0f;
  if (crossedLeft || crossedRight) {
    // Past the ceiling's centre line the pawn goes on around the pipe down the other wall.
    localSideRampPosition.x = -localSideRampPosition.x;
    // Position 25 in that example gives -1 and becomes -25 with local x 1, which is also what the
    // left side's formula gives. The velocity keeps its sign, so it now leads down the left wall
    // and cannot trigger the crossing again.
    position.x = -position.x;
  }
  localSideRampPosition.y = point.y;
  localSideRampPosition.z = 0.0f;
}

void Pawn::Jump(float jumpPower, PhysicsMode newPhysicsMode) {
  // The flag stays set until Land clears it, so one flight holds one jump.
  if (jump) return;
  timeSinceJump = Now();
  jump = true;
  LeaveGround(newPhysicsMode);
  // Only free flight needs upward speed; across the pipe velocity.x carries the pawn.
  if (newPhysicsMode == PhysicsMode::Normal) velocity.y = jumpPower;
}

void Pawn::JumpFromRamp() {
  if (!currentRamp || jump) return;
  const Transform& takeOff = currentRamp->jumpPoint ? *currentRamp->jumpPoint : currentRamp->transform();
  // The height of a unit forward vector is the sine of the ramp's angle: 30 degrees at speed 20
  // gives an upward speed of 10.
  const float slope = takeOff.forward().y;
  Jump(slope * math::Magnitude(velocity), PhysicsMode::Normal);
  // Forgotten so that the same ramp cannot launch the pawn again.
  currentRamp = nullptr;
  currentRampSurface = nullptr;
  if (effects) effects->PlayAttachedSound(PawnEffects::Sound::RampTakeOff, 10.0f, 20.0f);
}

void Pawn::LeaveGround(PhysicsMode newPhysicsMode) {
  if (!grounded) return;
  // Has to be read before floorObject is cleared below.
  fallenFromFloorObject = floorObject != nullptr;
  grounded = false;
  groundSurface = nullptr;
  floorObject = nullptr;
  groundSpeedBoost = false;
  SwitchPhysicsMode(newPhysicsMode);
  if (effects) effects->StopSkidParticles();
  ToggleSpeedBoost(false, false, nullptr);
  if (charsAttached && vehicleSkin && vehicleSkin->characterPosition == PawnSkin::CharacterPositionType::Running)
    SetCharactersBool("Flailing", true);
}

void Pawn::Land(PhysicsMode newPhysicsMode) {
  // Keeps the landing feedback to once per landing.
  if (grounded) return;
  grounded = true;
  jump = false;
  fallenFromFloorObject = false;
  SwitchPhysicsMode(newPhysicsMode);
  flipping = false;
  flipRotSpeed = 0.0f;
  nextFlipGoal = -360.0f;
  flipCount = 0;
  LandingFeedback(transform().position(), transform().rotation());
  if (charsAttached) {
    SetCharactersBool("Flailing", false);
    SetCharactersBool("Flipping", false);
  }
}

// Both axes change meaning here. In Normal mode x and y are flat coordinates; in HalfPipe x is the
// distance along the cross-section and y is held at zero. An unchanged mode must return early, or
// x would be converted twice.
void Pawn::SwitchPhysicsMode(PhysicsMode newPhysicsMode) {
  if (newPhysicsMode == physicsMode) return;
  physicsMode = newPhysicsMode;
  if (newPhysicsMode == PhysicsMode::Normal) {
    if (floorObjectFound)
      position.y = floorLocalPoint.y;
    else  // on the upper half the pawn falls from where it was, not from the floor below
      position.y = pathLocalPosition.y > SIDE_RAMP_RADIUS ? SIDE_RAMP_DIAMETER - pathLocalFloorPosition.y : pathLocalFloorPosition.y;
    // Takes the flat x in place of the unrolled one.
    position.x = pathLocalFloorPosition.x;
  } else {
    const float a = std::fabs(position.x);
    // Past the flat floor, x is spread evenly over one radius: halfway from the ramp's start to
    // the wall's middle gives the start plus half the radius.
    if (a > SIDE_RAMP_START)
      position.x = Sigma() * (SIDE_RAMP_START + SIDE_RAMP_RADIUS * math::InverseLerp(SIDE_RAMP_START, PipeSection::WALL_MIDDLE_X, a));
    position.y = 0.0f;
  }
  pathLocalPosition = Vec3(position.x, position.y, 0.0f);
}

}  // namespace velora
