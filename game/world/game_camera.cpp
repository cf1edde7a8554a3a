/*
 * Moves the game camera once per physics step by easing its position, turn and field of view
 * toward the framing of the current game state. GameStateChanged only selects a framing; Step
 * reads the player, lets FollowPlayer set the targets, eases toward them and then places the
 * camera through RefreshCameraPosition. Shakes and the open and close transitions run as sequences
 * that write their own offsets, which the next step adds in. The speed lines are worked out along
 * the way and handed to the particle system last.
 */
#include "game/world/game_camera.hpp"

#include <cmath>

#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"

namespace velora {

using math::InverseLerp;
using math::Lerp;

namespace {
// Resolved once, at start-up: the camera publishes them every physics step.
const ShaderPropertyId CAMERA_ROLL_ID = Material::PropertyToID(GameCamera::CAMERA_ROLL);
const ShaderPropertyId CAMERA_YAW_ID = Material::PropertyToID(GameCamera::CAMERA_YAW);
const ShaderPropertyId CAMERA_FORWARD_ID = Material::PropertyToID(GameCamera::CAMERA_FORWARD);
const ShaderPropertyId CAMERA_UP_ID = Material::PropertyToID(GameCamera::CAMERA_UP);
}  // namespace

// currentOrientation is left out on purpose: it can point into the camera's own orientations, and
// a copied pointer would lead into the other camera.
GameCamera::GameCamera(const GameCamera& other)
    : ComponentOf<GameCamera>(other),
      cameraOrientations(other.cameraOrientations),
      bonusLevelFinishOrientation(other.bonusLevelFinishOrientation),
      skinChangeMainMenuOrientation(other.skinChangeMainMenuOrientation),
      skinChangeLevelCompleteOrientation(other.skinChangeLevelCompleteOrientation),
      moveInCurve(other.moveInCurve),
      moveOutCurve(other.moveOutCurve),
      links(other.links),
      trailClearColor(other.trailClearColor) {}

// The records are overwritten in place, so a currentOrientation that points at one of them stays
// valid and the next step eases toward the new values.
void GameCamera::ApplySettings(const CameraSettings& settings) {
  cameraOrientations = settings.orientations;
  bonusLevelFinishOrientation = settings.bonusLevelFinishOrientation;
  skinChangeMainMenuOrientation = settings.skinChangeMainMenuOrientation;
  skinChangeLevelCompleteOrientation = settings.skinChangeLevelCompleteOrientation;
  followRates = settings.follow;
}

void GameCamera::Awake() {
  The::Register(The::camera, this);
  camera = gameObject().GetComponent<Camera>();
  if (camera) camera->narrowestFramedAspect = NARROWEST_FRAMED_ASPECT;
}

void GameCamera::OnDestroy() { The::Unregister(The::camera, this); }

void GameCamera::Start() {
  // A state machine that switched before this camera registered would leave it without a
  // framing for good; take the framing of the state it is in.
  if (!currentOrientation && The::gameLogic) GameStateChanged(The::gameLogic->CurrentGameState());
  // The first state change has chosen a framing; take it at once instead of gliding in.
  if (currentOrientation) {
    if (camera) camera->fieldOfView = currentOrientation->fieldOfView;
    distance = currentOrientation->distance;
    offset = currentOrientation->offset;
    rotation = math::Euler(currentOrientation->rotation);
    // FollowPlayer is what updates targetRotation later, so without this a scene with no player
    // would turn away from its framing.
    targetRotation = rotation;
  }
  shakeRandom_.Seed(Random::Global().NextUInt());
  speedLines.playing = true;
  if (speedParticles) speedParticles->Play();
}

void GameCamera::StopSpeedParticles() {
  speedLines.playing = false;
  if (speedParticles) speedParticles->Stop();
}

// Hands the values computed by Step and FollowPlayer to the particle system. Trails are switched
// off at lifetime 0, and the effect is moved only in Gameplay, the state in which Step refreshes
// its place.
void GameCamera::ApplySpeedLines() {
  if (!speedParticles || !speedLines.playing) return;
  speedParticles->main.startSizeMultiplier = speedLines.startSizeMultiplier;
  speedParticles->main.startColor = speedLines.startColor;
  speedParticles->trails.enabled = speedLines.trailLifetime > 0.0f;
  speedParticles->trails.lifetime = speedLines.trailLifetime;
  speedParticles->emission.rateOverTime = speedLines.emissionRate;
  if (gameState_ == GameState::Gameplay)
    speedParticles->transform().SetPositionAndRotation(speedLines.position, speedLines.rotation);
}

// Keeps a pointer, not a copy, so later changes to the record take effect. The state's own record
// is the fallback when the shop has no tab framing. The tab's record is not written through this
// pointer, because FollowPlayer writes only in Gameplay and GameOver.
void GameCamera::GameStateChanged(GameState newState) {
  gameState_ = newState;
  currentOrientation = &cameraOrientations[static_cast<size_t>(newState)];
  if (newState == GameState::LevelComplete && links.BonusTrack()) {
    currentOrientation = &bonusLevelFinishOrientation;
  } else if (newState == GameState::Shop) {
    // The shop's tabs carry their own framing; the tab object outlives this call.
    if (const CameraOrientation* tab = links.ShopTabOrientation())
      currentOrientation = const_cast<CameraOrientation*>(tab);
  }
}

float GameCamera::fieldOfView() const { return camera ? camera->fieldOfView : 0.0f; }

void GameCamera::LateFixedUpdate() { Step(Time::fixedDeltaTime()); }

// Sets the targets that Step eases toward, so it has to run before that easing. In a race it also
// rewrites the current framing from speed and from the player's place on the wall.
void GameCamera::FollowPlayer(const CameraPlayerView& player, float dt) {
  const float a = followRates.pathTurn * dt;
  Vec3 aheadPoint;
  // Starts as the present turn, so a lookup that leaves it alone makes the Nlerp below change
  // nothing.
  Quat aheadRotation = pathRotation;
  links.PointAtPosition(player.trackPosition + LOOK_AHEAD, aheadPoint, aheadRotation);

  // 0 at the base top speed and 1 at the absolute one; it drives both the field of view and the
  // speed lines.
  const float s = InverseLerp(player.baseMaxSpeed, player.absoluteMaxSpeed, player.forwardSpeed);

  const float h = player.riderHeight;
  charHeightOffset = Lerp(charHeightOffset, gameState_ == GameState::Shop ? h + 1.0f : 0.25f * h, followRates.riderHeight * dt);
  charHeightOffset = Lerp(charHeightOffset, 0.25f * h, followRates.riderHeight * dt);

  // Smoothed in the path's own coordinates, so a bend in the track adds no lag; the path position
  // itself is used unsmoothed below.
  playerPosition.x = Lerp(playerPosition.x, player.pathLocalPosition.x, followRates.sideways * dt);
  playerPosition.y = Lerp(playerPosition.y, player.pathLocalPosition.y, followRates.height * dt);

  // For a smoothed place of (2, 1) and a height offset of 0.5 the local point is (1.8, 5.5, 0),
  // which the path rotation then turns.
  targetPosition = player.pathSpacePosition +
                   player.pathSpaceRotation * Vec3(0.9f * playerPosition.x, playerPosition.y + charHeightOffset + 4.0f, 0.0f);
  if (currentOrientation) targetRotation = math::Euler(currentOrientation->rotation);
  resetYOffset = true;
  pathRotation = math::Nlerp(pathRotation, aheadRotation, a);

  if ((gameState_ == GameState::Gameplay || gameState_ == GameState::GameOver) && currentOrientation) {
    const bool onFloorObject = player.normalPhysics && ((player.grounded && player.floorObjectFound) ||
                                                         (!player.grounded && player.fallenFromFloorObject));
    const Vec3 up = player.pathLocalRotation * Vec3(0.0f, 1.0f, 0.0f);
    float p;
    if (onFloorObject) {
      p = up.y;
    } else {
      // On the pipe, p falls with height: 1 at the bottom, 0 halfway up and -1 at PIPE_TOP_HEIGHT.
      // At three quarters p is -0.5, so yOffset heads for -2.5 and the pitch for -10 degrees; in
      // the lower half the offset heads for 0.
      p = Lerp(1.0f, -1.0f, InverseLerp(0.0f, PIPE_TOP_HEIGHT, player.pathLocalPosition.y));
      yOffset = Lerp(yOffset, p > 0.0f ? 0.0f : 5.0f * p, followRates.pitchOffset * dt);
      resetYOffset = false;
    }
    // The race values overwrite the state's record, as the framing of that state.
    currentOrientation->fieldOfView = Lerp(DEFAULT_FOV, BOOST_FOV, s);
    currentOrientation->offset = player.rotation * Vec3(0.0f, 2.0f, -1.0f);
    // Replaces the framing's own rotation set above, so the rotation from the content has no
    // effect during a race.
    targetRotation = math::Euler(20.0f * p, 0.0f, -2.0f * up.x);
  }

  if (speedLines.playing) {
    speedLines.startSizeMultiplier = Lerp(0.1f, 1.0f, s);
    const Vec4 opaque{1.0f};
    // Doubling s makes the lines fully opaque by the middle of the speed range, while size, trail
    // and rate keep growing to its end.
    const float c = math::Clamp01(2.0f * s);
    speedLines.startColor = trailClearColor + (opaque - trailClearColor) * c;
    speedLines.trailLifetime = Lerp(0.0f, 0.3f, s);
    speedLines.emissionRate = Lerp(5.0f, 130.0f, s);
  }

  // Runs unless the pipe branch has just set yOffset, so the drop fades out on floor objects and
  // outside the race.
  if (resetYOffset) yOffset = Lerp(yOffset, 0.0f, a);
  // targetPosition was rebuilt above, so this addition does not pile up from step to step.
  targetPosition.y += yOffset;
}

void GameCamera::Step(float dt) {
  // The share of the remaining gap closed per step: 0.1 for a dt of 0.02.
  const float a = 5.0f * dt;
  CameraPlayerView player;
  const bool hasPlayer = links.ReadPlayer(player);

  // An anchor wins over the player. With neither, the targets keep their last values.
  if (currentOrientation && currentOrientation->transform) {
    targetPosition = math::Lerp(targetPosition, currentOrientation->transform->position(), a);
  } else if (hasPlayer) {
    FollowPlayer(player, dt);
  }

  if (currentOrientation) {
    if (camera) camera->fieldOfView = Lerp(camera->fieldOfView, currentOrientation->fieldOfView, a);
    distance = Lerp(distance, currentOrientation->distance, a);
    offset = math::Lerp(offset, currentOrientation->offset, a);
    // The shake's roll goes into the target and is smoothed by this easing, while shakeOffset
    // reaches the position directly.
    rotation = math::Nlerp(rotation, targetRotation * math::Euler(shakeRot), a);
  }

  const float t = static_cast<float>(Time::time());
  // A slow idle sway: 0.05 units to each side over about 25 seconds and 0.1 up and down over about
  // 6.
  ambientOffset = Vec3(0.05f * std::cos(0.25f * t), 0.1f * std::sin(t), 0.0f);

  RefreshCameraPosition();

  if (gameState_ == GameState::Gameplay && hasPlayer) {
    Vec3 point;
    Quat pointRotation;
    if (links.PointAtPosition(player.trackPosition, point, pointRotation)) {
      speedLines.position = point + pointRotation * Vec3(0.0f, SPEED_LINES_HEIGHT, 0.0f);
      speedLines.rotation = pathRotation;
    }
  }
  ApplySpeedLines();
}

void GameCamera::RefreshCameraPosition() {
  // The framing is applied inside the path's frame, so it turns with the track.
  const Quat r = pathRotation * rotation;
  // The four offsets are added along world axes; sway and pull-back are turned by r first. With no
  // rotation and distance 8 the camera sits 8 units behind the target on z.
  const Vec3 position = targetPosition + offset + animationOffset + shakeOffset +
                        r * Vec3(ambientOffset.x, ambientOffset.y, ambientOffset.z - distance);
  transform().SetPositionAndRotation(position, r);

  if (Transform* background = links.BackgroundProps()) {
    Vec3 p = background->position();
    // Only z follows the camera, so the scenery keeps its own x and y.
    p.z = position.z;
    background->SetPosition(p);
  }

  const Vec3 euler = math::EulerAngles(r);
  Material::SetGlobalFloat(CAMERA_ROLL_ID, euler.z);
  Material::SetGlobalFloat(CAMERA_YAW_ID, euler.y);
  const Vec3 up = r * Vec3(0.0f, 1.0f, 0.0f);
  const Vec3 forward = r * Vec3(0.0f, 0.0f, 1.0f);
  // w is 0 because these are directions, not points.
  Material::SetGlobalVector(CAMERA_UP_ID, Vec4(up, 0.0f));
  Material::SetGlobalVector(CAMERA_FORWARD_ID, Vec4(forward, 0.0f));
}

void GameCamera::Shake(float duration, float posPower, float rotPower) {
  // Two running shakes would both write shakeRot and shakeOffset. The new one starts from the
  // values the old one left, so the view does not jump.
  StopSequence(shakeSequence_);
  shakeSequence_ = StartSequence(ShakeSequence(duration, posPower, rotPower));
}

Sequence GameCamera::ShakeSequence(float duration, float posPower, float rotPower) {
  constexpr float SEGMENT_STEP = 0.1f;
  const float segmentLength = duration / 10.0f;
  // Counted in whole segments so that float steps cannot add an eleventh one.
  for (int segment = 0; segment < 10; ++segment) {
    // The strength falls by a tenth per segment: with posPower 1 the first reaches up to 1 and the
    // ninth up to 0.2. The tenth heads back to rest.
    const float t = static_cast<float>(segment) * SEGMENT_STEP;
    const Vec3 startRot = shakeRot;
    const Vec3 startOffset = shakeOffset;
    const float positionPower = Lerp(posPower, 0.0f, t);
    const float rollPower = Lerp(rotPower, 0.0f, t);
    Vec3 endRot{0.0f};
    Vec3 endOffset{0.0f};
    if (segment < 9) {
      endRot = Vec3(0.0f, 0.0f, shakeRandom_.Range(-rollPower, rollPower));
      endOffset = shakeRandom_.InsideUnitSphere() * positionPower;
    }
    float progress = 0.0f;
    // The body runs before the test, so a zero duration still takes one frame per segment.
    do {
      progress += segmentLength > 0.0f ? Time::deltaTime() / segmentLength : 1.0f;
      shakeRot = math::Lerp(startRot, endRot, progress);
      shakeOffset = math::Lerp(startOffset, endOffset, progress);
      co_await WaitFrame{};
    } while (progress < 1.0f);
  }
  // Ends at exactly zero, whatever the last interpolation gave; a remainder would keep the camera
  // displaced.
  shakeRot = Vec3(0.0f);
  shakeOffset = Vec3(0.0f);
}

void GameCamera::OpenGameTransition() {
  StopSequence(transitionSequence_);
  transitionSequence_ =
      StartSequence(TransitionMovementSequence(Vec3(0.0f, 10.0f, 0.0f), Vec3(0.0f), 0.8f, 0.2f, moveInCurve));
}

// animationOffset stays 10 units up after this ends, until another transition changes it.
void GameCamera::CloseGameTransition() {
  StopSequence(transitionSequence_);
  transitionSequence_ =
      StartSequence(TransitionMovementSequence(Vec3(0.0f), Vec3(0.0f, 10.0f, 0.0f), 1.0f, 0.0f, moveOutCurve));
}

// The arguments are taken by value because the sequence outlives the call, and references to the
// caller's temporaries would dangle.
Sequence GameCamera::TransitionMovementSequence(Vec3 fromOffset, Vec3 toOffset, float duration, float delay,
                                                Curve curve) {
  // Set before the delay so the camera already waits at the starting offset.
  animationOffset = fromOffset;
  if (delay > 0.0f) co_await WaitRealtime{delay};
  float u = 0.0f;
  while (true) {
    // Unscaled time lets the transition go on while game time is slowed or stopped; the shake uses
    // scaled time.
    u += duration > 0.0f ? Time::unscaledDeltaTime() / duration : 1.0f;
    const float eased = curve ? curve(math::Clamp01(u)) : math::SmoothCurve(1.0f, u);
    animationOffset = math::Lerp(fromOffset, toOffset, eased);
    co_await WaitFrame{};
    if (u >= 1.0f) break;
  }
}

}  // namespace velora
