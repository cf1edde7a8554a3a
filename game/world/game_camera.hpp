#pragma once
// The single scene camera. It frames each game state from that state's orientation, follows
// the player along the track in a race with smoothed, speed-dependent framing, widens the
// field of view with speed, drives the speed lines, sways gently when idle, shakes on impacts,
// and publishes its roll, yaw, up and forward to every shader. Everything moves in the fixed
// step; every smoothing factor is a multiple of the step length.
#include <functional>

#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/scene/component.hpp"
#include "game/core/game_logic.hpp"
#include "game/track/center_line.hpp"
#include "game/world/camera_orientation.hpp"
#include "game/world/camera_settings.hpp"
#include "game/world/game_camera_links.hpp"

namespace velora {

class Camera;
class ParticleSystem;

class GameCamera : public ComponentOf<GameCamera> {
 public:
  using GameState = GameLogic::GameState;
  using CameraOrientations = std::array<CameraOrientation, CameraSettings::STATE_COUNT>;
  using Curve = std::function<float(float)>;

  static constexpr float DEFAULT_FOV = 90.0f;
  static constexpr float BOOST_FOV = 120.0f;
  // The fields of view hold as vertical ones down to a 9:16 portrait screen; a taller one
  // keeps the horizontal view of 9:16 (Camera::narrowestFramedAspect).
  static constexpr float NARROWEST_FRAMED_ASPECT = 9.0f / 16.0f;
  static constexpr float LOOK_AHEAD = 20.0f;         // track units ahead the view turns towards
  static constexpr float PIPE_TOP_HEIGHT = PipeSection::CEILING_HEIGHT;  // where the pitch factor reaches -1
  static constexpr float SPEED_LINES_HEIGHT = 16.0f;

  static constexpr const char* CAMERA_ROLL = "_CameraRoll";
  static constexpr const char* CAMERA_YAW = "_CameraYaw";
  static constexpr const char* CAMERA_FORWARD = "_CameraForward";
  static constexpr const char* CAMERA_UP = "_CameraUp";

  // What the speed-lines effect is told each step; applied to the effect when there is one.
  struct SpeedLines {
    bool playing = false;
    float startSizeMultiplier = 0.1f;
    Vec4 startColor{1.0f, 1.0f, 1.0f, 0.0f};
    float trailLifetime = 0.0f;
    float emissionRate = 5.0f;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  // Scene data.
  CameraOrientations cameraOrientations{};
  CameraOrientation bonusLevelFinishOrientation;
  CameraOrientation skinChangeMainMenuOrientation;
  CameraOrientation skinChangeLevelCompleteOrientation;
  CameraSettings::FollowRates followRates;
  Curve moveInCurve;   // empty: the smooth curve of height 1
  Curve moveOutCurve;
  Camera* camera = nullptr;  // the rendering camera on the same object; found on wake-up
  ParticleSystem* speedParticles = nullptr;  // the speed-lines effect, or none
  GameCameraLinks links;

  // Run-time state.
  CameraOrientation* currentOrientation = nullptr;
  Vec3 targetPosition{0.0f};
  Quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Quat pathRotation{1.0f, 0.0f, 0.0f, 0.0f};
  float distance = 0.0f;
  Vec3 offset{0.0f};
  Vec3 animationOffset{0.0f};
  Vec3 ambientOffset{0.0f};
  Vec3 shakeOffset{0.0f};
  Vec3 shakeRot{0.0f};
  Vec3 playerPosition{0.0f};
  float charHeightOffset = 0.0f;
  float yOffset = 0.0f;
  bool resetYOffset = true;
  Vec4 trailClearColor{1.0f, 1.0f, 1.0f, 0.0f};
  SpeedLines speedLines;

  // The camera steps at the end of each physics step, after the pawns have moved in it.
  GameCamera() { ReceiveLateFixedUpdate(); }
  GameCamera(const GameCamera& other);

  void ApplySettings(const CameraSettings& settings);

  // Chooses the framing of the state; the camera glides to it through the step smoothing.
  void GameStateChanged(GameState newState);
  void SnapTargetPosition(const Vec3& pos) { targetPosition = pos; }
  // Stops a running shake and starts a new one from the current shake values.
  void Shake(float duration, float posPower, float rotPower);
  void OpenGameTransition();
  void CloseGameTransition();
  void StopSpeedParticles();
  // Composes the pose from the smoothed parts, applies it, carries the background scenery
  // along and publishes the shader globals.
  void RefreshCameraPosition();

  GameState gameState() const { return gameState_; }
  bool shaking() const { return shakeSequence_.IsRunning(); }
  bool transitioning() const { return transitionSequence_.IsRunning(); }
  float fieldOfView() const;

  // One physics step of the camera (LateFixedUpdate calls it, once the pawns have moved).
  void Step(float dt);

  Sequence ShakeSequence(float duration, float posPower, float rotPower);
  Sequence TransitionMovementSequence(Vec3 fromOffset, Vec3 toOffset, float duration, float delay, Curve curve);

 protected:
  void Awake() override;
  void Start() override;
  void LateFixedUpdate() override;
  void OnDestroy() override;

 private:
  void FollowPlayer(const CameraPlayerView& player, float dt);
  // Hands the step's speed-line values to the effect.
  void ApplySpeedLines();

  GameState gameState_ = GameState::None;
  CameraOrientation* chosen_ = nullptr;
  SequenceHandle shakeSequence_;
  SequenceHandle transitionSequence_;
  // Seeded from the game's generator when the level starts: each level shakes its own way, and
  // a run with a given seed shakes the same.
  Random shakeRandom_;
};

}  // namespace velora
