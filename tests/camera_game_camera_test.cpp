/*
 * Runs a GameCamera inside a live Engine, with a scripted player standing in for the level, and
 * checks how it chooses framings, follows, shakes, sways and feeds the speed lines and shader
 * globals. A typical test fills in the scripted view, announces a game state, runs frames of 0.01
 * s and then reads the camera's public fields. The camera reaches the script through its link
 * callbacks, so a value written between two frames is what the next callback hands over. Because
 * much of the motion is smoothed, many tests run hundreds of frames before comparing. Time, the
 * material globals and The::camera are shared by the whole process.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/material.hpp"
#include "engine/scene/engine.hpp"
#include "game/world/camera_settings.hpp"
#include "game/core/the.hpp"
#include "game/world/game_camera.hpp"

using namespace velora;
using GameState = GameLogic::GameState;

namespace {

// Also set as the fixed time step, so a frame of this length carries one physics step.
// FollowsThePlayersPoseOfTheSameStep counts on that one-to-one match.
constexpr float STEP = 0.01f;

// A scripted player on a straight track along +z.
struct ScriptedTarget {
  // When false the player link reports failure, although it still fills in the view.
  bool present = true;
  CameraPlayerView view;
  bool bonus = false;
  // Null stands for a shop without a screen, where the camera falls back to its own Shop entry.
  CameraOrientation* shopTab = nullptr;
  Transform* background = nullptr;
  Quat trackRotation{1.0f, 0.0f, 0.0f, 0.0f};  // the track's frame everywhere

  // The callbacks capture this object's address, so it must stay in place for as long as the
  // camera can call them. They read the fields at call time, so tests change the scenario without
  // wiring again.
  void Wire(GameCamera& camera) {
    camera.links.player = [this](CameraPlayerView& out) {
      out = view;
      return present;
    };
    // Track position maps straight to z and the lookup succeeds for any value, so the track has no
    // ends.
    camera.links.pointAtPosition = [this](float position, Vec3& point, Quat& rotation) {
      point = Vec3(0.0f, 0.0f, position);
      rotation = trackRotation;
      return true;
    };
    camera.links.bonusTrack = [this] { return bonus; };
    camera.links.shopTabOrientation = [this]() -> const CameraOrientation* { return shopTab; };
    camera.links.backgroundProps = [this] { return background; };
  }
};

// The engine's scene owns both cameras; the pointers here are borrowed and end with their game
// object.
struct GameCameraTest : ::testing::Test {
  void SetUp() override {
    Time::Reset();
    Time::SetFixedDeltaTime(STEP);
    Material::ClearGlobals();
    GameObject& object = engine.scene().CreateGameObject("Main Camera");
    engineCamera = &object.AddComponent<Camera>();
    camera = &object.AddComponent<GameCamera>();
    // All states begin with the same framing, so a difference seen in a test comes from what that
    // test changed or from the camera's own race values.
    for (int i = 0; i < CameraSettings::STATE_COUNT; ++i)
      camera->cameraOrientations[static_cast<size_t>(i)] =
          CameraOrientation(Vec3(0.0f), Vec3(30.0f, 0.0f, 0.0f), 10.0f, 50.0f);
    target.Wire(*camera);
    // These two speeds span the range of the race effects: 40 is the start, 60 is half way and 80
    // is the full effect.
    target.view.baseMaxSpeed = 40.0f;
    target.view.absoluteMaxSpeed = 80.0f;
    target.view.normalPhysics = false;
  }
  void Frames(int count, float dt = STEP) {
    for (int i = 0; i < count; ++i) engine.Frame(dt);
  }

  Engine engine;
  Camera* engineCamera = nullptr;
  GameCamera* camera = nullptr;
  ScriptedTarget target;
};

TEST_F(GameCameraTest, WithoutPlayerKeepsTargetAndGlidesToTheOrientation) {
  target.present = false;
  camera->GameStateChanged(GameState::MainMenu);
  camera->SnapTargetPosition(Vec3(3.0f, 4.0f, 5.0f));
  // The snap gives exact starting values for the glide measured below.
  Frames(1);  // Start snaps to the first orientation
  EXPECT_FLOAT_EQ(engineCamera->fieldOfView, 50.0f);
  EXPECT_FLOAT_EQ(camera->distance, 10.0f);

  CameraOrientation& menu = camera->cameraOrientations[static_cast<size_t>(GameState::MainMenu)];
  menu = CameraOrientation(Vec3(1.0f, 2.0f, 0.0f), Vec3(10.0f, 20.0f, 0.0f), 6.0f, 70.0f);
  camera->GameStateChanged(GameState::MainMenu);
  camera->targetRotation = math::Euler(menu.rotation);
  Frames(1);
  // Gliding, not snapping: one step moves a = 5 dt of the way.
  EXPECT_NEAR(engineCamera->fieldOfView, 50.0f + 20.0f * 5.0f * STEP, 1e-3f);
  // Each step leaves 95 % of the gap, so after 600 steps practically nothing remains.
  Frames(600);
  EXPECT_NEAR(engineCamera->fieldOfView, 70.0f, 1e-3f);
  EXPECT_NEAR(camera->distance, 6.0f, 1e-3f);
  EXPECT_NEAR(glm::length(camera->offset - Vec3(1.0f, 2.0f, 0.0f)), 0.0f, 1e-3f);
  EXPECT_LT(math::Angle(camera->rotation, math::Euler(menu.rotation)), 0.05f);
  // With no player to follow, nothing may move the snapped point, hence the exact comparison.
  EXPECT_EQ(camera->targetPosition, Vec3(3.0f, 4.0f, 5.0f));
}

TEST_F(GameCameraTest, RegistersItselfUntilDestroyed) {
  EXPECT_EQ(The::camera, camera);
  engine.scene().Destroy(&camera->gameObject());
  // The destruction gets a frame to be carried out. From here on the fixture's camera pointer must
  // not be dereferenced; The::camera is the thing to look at.
  Frames(1);
  EXPECT_EQ(The::camera, nullptr);
}

TEST_F(GameCameraTest, StateChoosesItsOrientationWithBonusAndShopExceptions) {
  CameraOrientation tab(Vec3(0.0f), Vec3(5.0f, 180.0f, 0.0f), 4.0f, 40.0f);
  target.shopTab = &tab;
  camera->GameStateChanged(GameState::LevelComplete);
  // Addresses are compared, not values: the camera must point at the stored entry itself, so that
  // later edits to the entry reach it.
  EXPECT_EQ(camera->currentOrientation, &camera->cameraOrientations[static_cast<size_t>(GameState::LevelComplete)]);
  target.bonus = true;
  camera->GameStateChanged(GameState::LevelComplete);
  EXPECT_EQ(camera->currentOrientation, &camera->bonusLevelFinishOrientation);
  // The bonus flag is still set here, which shows that it does not override the shop's framing.
  camera->GameStateChanged(GameState::Shop);
  EXPECT_EQ(camera->currentOrientation, &tab);
  // Choosing another tab calls the state change again and the camera takes its framing.
  CameraOrientation otherTab(Vec3(0.0f), Vec3(5.0f, 90.0f, 0.0f), 5.0f, 45.0f);
  target.shopTab = &otherTab;
  camera->GameStateChanged(GameState::Shop);
  EXPECT_EQ(camera->currentOrientation, &otherTab);
  // Without a shop screen the Shop entry itself is used.
  target.shopTab = nullptr;
  // This also moves currentOrientation back to the camera's own array before the two local tabs go
  // out of scope.
  camera->GameStateChanged(GameState::Shop);
  EXPECT_EQ(camera->currentOrientation, &camera->cameraOrientations[static_cast<size_t>(GameState::Shop)]);
}

TEST_F(GameCameraTest, RaceFieldOfViewWidensOnlyAboveBaseMaximumSpeed) {
  struct Case {
    float speed;
    float fov;
  };
  // The expected value is 90 + 30 * (speed - 40) / 40, held between 90 and 120. Speed 60 gives 90
  // + 30 * 0.5 = 105, and 120 stays at the cap.
  const Case cases[] = {{0.0f, 90.0f}, {40.0f, 90.0f}, {60.0f, 105.0f}, {80.0f, 120.0f}, {120.0f, 120.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    target.view.forwardSpeed = c.speed;
    camera->GameStateChanged(GameState::Gameplay);
    Frames(400);
    // The orientation holds the goal exactly, while the engine camera glides to it and so gets a
    // tolerance.
    EXPECT_FLOAT_EQ(camera->currentOrientation->fieldOfView, c.fov);
    EXPECT_NEAR(engineCamera->fieldOfView, c.fov, 0.01f);
  }
  // Outside the race the stored orientation keeps the race values it was given.
  camera->GameStateChanged(GameState::MainMenu);
  // 120 is left over from the last case, so this check depends on the order of the table.
  EXPECT_FLOAT_EQ(camera->cameraOrientations[static_cast<size_t>(GameState::Gameplay)].fieldOfView, 120.0f);
}

TEST_F(GameCameraTest, PitchFactorFollowsHeightInThePipe) {
  struct Case {
    float height;
    float pitch;    // x Euler of the target rotation
    float yOffset;  // settled drop
  };
  // With f = 1 - height / 16 the pitch is 20 * f, and the drop is 5 * f once f is negative. Height
  // 24 gives f = -0.5, so pitch -10 and drop -2.5.
  const Case cases[] = {{0.0f, 20.0f, 0.0f}, {16.0f, 0.0f, 0.0f}, {24.0f, -10.0f, -2.5f}, {32.0f, -20.0f, -5.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    target.view.pathLocalPosition = Vec3(0.0f, c.height, 0.0f);
    camera->GameStateChanged(GameState::Gameplay);
    Frames(300);
    const Vec3 expectedEuler(c.pitch, 0.0f, 0.0f);
    EXPECT_LT(math::Angle(camera->targetRotation, math::Euler(expectedEuler)), 0.01f);
    EXPECT_NEAR(camera->yOffset, c.yOffset, 1e-3f);
    // The drop is in the followed point: path frame at the origin, rider height 0.
    EXPECT_NEAR(camera->targetPosition.y, camera->playerPosition.y + 4.0f + camera->yOffset, 1e-3f);
  }
}

TEST_F(GameCameraTest, OnFloorObjectPitchComesFromThePlayersTilt) {
  target.view.normalPhysics = true;
  target.view.grounded = true;
  target.view.floorObjectFound = true;
  target.view.pathLocalPosition = Vec3(0.0f, 30.0f, 0.0f);  // on a platform high up: no pipe pitch
  target.view.pathLocalRotation = math::Euler(0.0f, 0.0f, 30.0f);
  camera->GameStateChanged(GameState::Gameplay);
  Frames(300);
  // A 30 degree tilt gives up = (-0.5, 0.866, 0), so the expected pitch is about 17.3 and the roll
  // is 1.
  const Vec3 up = target.view.pathLocalRotation * Vec3(0.0f, 1.0f, 0.0f);
  EXPECT_LT(math::Angle(camera->targetRotation, math::Euler(20.0f * up.y, 0.0f, -2.0f * up.x)), 0.01f);
  // By the pipe's height rule, 30 units up would mean a pitch of -17.5 and a drop of -4.375. Zero
  // shows that the floor object switches that rule off.
  EXPECT_NEAR(camera->yOffset, 0.0f, 1e-3f);
}

TEST_F(GameCameraTest, FollowsThePlayerAndComposesThePose) {
  GameObject& background = engine.scene().CreateGameObject("Background");
  background.transform().SetLocalPosition(Vec3(7.0f, 8.0f, 0.0f));
  target.background = &background.transform();
  target.view.pathSpacePosition = Vec3(0.0f, 0.0f, 100.0f);
  target.view.pathLocalPosition = Vec3(4.0f, 2.0f, 0.0f);
  target.view.riderHeight = 2.0f;
  target.view.trackPosition = 100.0f;
  camera->GameStateChanged(GameState::MainMenu);
  Frames(600);
  // Outside the shop the offset settles at a quarter of the rider height: 2 / 4 = 0.5.
  EXPECT_NEAR(camera->charHeightOffset, 0.5f, 1e-3f);
  // Sideways movement is followed at nine tenths, so the expected point is (3.6, 6.5, 100).
  const Vec3 expectedTarget(0.9f * 4.0f, 2.0f + 0.5f + 4.0f, 100.0f);
  EXPECT_LT(glm::length(camera->targetPosition - expectedTarget), 1e-3f);

  const Quat r = camera->pathRotation * camera->rotation;
  // Offset, animation and shake are added unrotated, while sway and distance are turned with the
  // view. The distance enters as negative z, which puts the camera behind its target.
  const Vec3 expected = camera->targetPosition + camera->offset + camera->animationOffset + camera->shakeOffset +
                        r * (camera->ambientOffset - Vec3(0.0f, 0.0f, camera->distance));
  EXPECT_LT(glm::length(camera->transform().position() - expected), 1e-4f);
  // The background keeps pace along the track but keeps its own sideways place.
  EXPECT_FLOAT_EQ(background.transform().position().z, camera->transform().position().z);
  EXPECT_FLOAT_EQ(background.transform().position().x, 7.0f);

  const Vec4 forward = Material::GetGlobalVector(GameCamera::CAMERA_FORWARD);
  EXPECT_LT(glm::length(Vec3(forward) - camera->transform().forward()), 1e-5f);
  EXPECT_FLOAT_EQ(forward.w, 0.0f);
  EXPECT_LT(glm::length(Vec3(Material::GetGlobalVector(GameCamera::CAMERA_UP)) - camera->transform().up()), 1e-5f);
  EXPECT_NEAR(Material::GetGlobalFloat(GameCamera::CAMERA_ROLL), camera->transform().eulerAngles().z, 1e-3f);

  // The idle sway is small and lives in x and y only.
  EXPECT_LE(std::fabs(camera->ambientOffset.x), 0.05f);
  EXPECT_LE(std::fabs(camera->ambientOffset.y), 0.1f);
  EXPECT_EQ(camera->ambientOffset.z, 0.0f);
}

TEST_F(GameCameraTest, ShopRaisesTheRiderHeightOnlyPartly) {
  target.view.riderHeight = 2.0f;
  camera->GameStateChanged(GameState::Shop);
  Frames(600);
  // Two smoothings per step, towards h + 1 and then towards h / 4, settle in between.
  EXPECT_GT(camera->charHeightOffset, 0.5f + 0.01f);
  EXPECT_LT(camera->charHeightOffset, 3.0f);
}

TEST_F(GameCameraTest, SpeedLinesFollowSpeedUntilStopped) {
  target.view.forwardSpeed = 80.0f;
  target.view.trackPosition = 50.0f;
  camera->GameStateChanged(GameState::Gameplay);
  Frames(2);
  EXPECT_TRUE(camera->speedLines.playing);
  EXPECT_FLOAT_EQ(camera->speedLines.startSizeMultiplier, 1.0f);
  EXPECT_FLOAT_EQ(camera->speedLines.emissionRate, 130.0f);
  EXPECT_FLOAT_EQ(camera->speedLines.trailLifetime, 0.3f);
  EXPECT_EQ(camera->speedLines.startColor, Vec4(1.0f));
  // The lines are centred 16 units above the track point at the player's position, the height at
  // which the pipe pitch is zero.
  EXPECT_LT(glm::length(camera->speedLines.position - Vec3(0.0f, 16.0f, 50.0f)), 1e-4f);

  target.view.forwardSpeed = 50.0f;  // a quarter of the way: colour alpha at half
  Frames(1);
  EXPECT_NEAR(camera->speedLines.startColor.w, 0.5f, 1e-5f);
  // (50 - 40) / 40 = 0.25 of the range, so the rate is 5 + 31.25 = 36.25.
  EXPECT_NEAR(camera->speedLines.emissionRate, 5.0f + 125.0f * 0.25f, 1e-3f);

  camera->StopSpeedParticles();
  target.view.forwardSpeed = 80.0f;
  Frames(1);
  EXPECT_FALSE(camera->speedLines.playing);
  // The rate stays at 36.25 although speed 80 would call for 130: stopping freezes the values as
  // well as clearing the playing flag.
  EXPECT_NEAR(camera->speedLines.emissionRate, 5.0f + 125.0f * 0.25f, 1e-3f);
}

TEST_F(GameCameraTest, SpeedLinesEffectTakesTheStepsValuesAndStopsAtTheFinish) {
  // Made a child of the camera on purpose: the position check below then proves that the effect is
  // placed in world space and not carried along by its parent.
  GameObject& linesObject = engine.scene().CreateGameObject("SpeedLines", &camera->transform());
  ParticleSystem& lines = linesObject.AddComponent<ParticleSystem>();
  // Without this the effect could start by itself, and isPlaying would say nothing about the
  // camera.
  lines.main.playOnAwake = false;
  lines.main.simulationSpace = ParticleSystem::SimulationSpace::World;
  camera->speedParticles = &lines;
  target.view.forwardSpeed = 80.0f;
  target.view.trackPosition = 50.0f;
  camera->GameStateChanged(GameState::Gameplay);
  Frames(30);
  EXPECT_TRUE(lines.isPlaying()) << "the camera starts its effect";
  EXPECT_FLOAT_EQ(lines.emission.rateOverTime, 130.0f);
  EXPECT_FLOAT_EQ(lines.main.startSizeMultiplier, 1.0f);
  EXPECT_EQ(lines.main.startColor, Vec4(1.0f));
  EXPECT_TRUE(lines.trails.enabled);
  EXPECT_FLOAT_EQ(lines.trails.lifetime, 0.3f);
  EXPECT_LT(glm::length(linesObject.transform().position() - Vec3(0.0f, 16.0f, 50.0f)), 1e-3f);
  EXPECT_GT(lines.particleCount(), 0);

  target.view.forwardSpeed = 40.0f;  // at the base maximum: faint, short and few
  Frames(1);
  // At the bottom of the range the rate keeps its base of 5, but the trails are switched off
  // altogether.
  EXPECT_FLOAT_EQ(lines.emission.rateOverTime, 5.0f);
  EXPECT_FALSE(lines.trails.enabled);
  EXPECT_FLOAT_EQ(lines.main.startColor.w, 0.0f);

  camera->StopSpeedParticles();
  Frames(1);
  EXPECT_FALSE(lines.isPlaying());
}

TEST_F(GameCameraTest, ShakeFadesOverTenSegmentsAndEndsAtZero) {
  target.present = false;
  camera->GameStateChanged(GameState::MainMenu);
  Frames(1);
  // 1 s over ten segments at 40 frames a second: four frames a segment, exact in floats.
  constexpr float FRAME = 0.025f;
  camera->Shake(1.0f, 0.3f, 15.0f);
  std::vector<Vec3> rollAtSegmentEnd;
  std::vector<Vec3> offsetAtSegmentEnd;
  float largestRoll = 0.0f;
  for (int frame = 1; frame <= 40; ++frame) {
    Frames(1, FRAME);
    // The peak is recorded so that a shake that never moves cannot pass the upper bounds below.
    largestRoll = std::max(largestRoll, std::fabs(camera->shakeRot.z));
    // Frames 4, 8 and so on up to 40 close a segment, and frame 4 * (k + 1) fills index k.
    if (frame % 4 == 0) {
      rollAtSegmentEnd.push_back(camera->shakeRot);
      offsetAtSegmentEnd.push_back(camera->shakeOffset);
    }
  }
  ASSERT_EQ(rollAtSegmentEnd.size(), 10u);
  EXPECT_GT(largestRoll, 0.0f);
  for (size_t k = 0; k < 10; ++k) {
    SCOPED_TRACE(k);
    const float t = 0.1f * static_cast<float>(k);
    // The goals are random, so only their shrinking limit can be checked: 15 degrees for k = 0,
    // 7.5 for k = 5 and 3 for k = 8.
    EXPECT_LE(std::fabs(rollAtSegmentEnd[k].z), 15.0f * (1.0f - t) + 1e-4f);
    EXPECT_EQ(rollAtSegmentEnd[k].x, 0.0f);
    EXPECT_LE(glm::length(offsetAtSegmentEnd[k]), 0.3f * (1.0f - t) + 1e-4f);
  }
  EXPECT_LE(std::fabs(rollAtSegmentEnd[8].z), 3.0f + 1e-4f);
  // The limit for the last segment would still allow 1.5 degrees, but its goal is exactly zero, so
  // the camera comes to rest without a jump.
  EXPECT_EQ(rollAtSegmentEnd[9], Vec3(0.0f));
  EXPECT_EQ(offsetAtSegmentEnd[9], Vec3(0.0f));
  Frames(2, FRAME);
  EXPECT_FALSE(camera->shaking());
  EXPECT_EQ(camera->shakeRot, Vec3(0.0f));
  EXPECT_EQ(camera->shakeOffset, Vec3(0.0f));
}

TEST_F(GameCameraTest, NewShakeStartsFromTheCurrentValues) {
  target.present = false;
  camera->GameStateChanged(GameState::MainMenu);
  Frames(1);
  camera->Shake(1.0f, 0.3f, 15.0f);
  // Six frames end half way through the second segment, so the new shake interrupts a move in
  // progress.
  Frames(6, 0.025f);
  const Vec3 before = camera->shakeRot;
  camera->Shake(1.0f, 0.3f, 15.0f);
  // The first segment begins where the old shake stood (it runs its first frame at once) and
  // covers a quarter of the way per frame.
  EXPECT_TRUE(camera->shaking());
  // The new goal is at most 15 degrees from zero, so the way to it is at most |before| + 15. If
  // the old roll was 8, one frame may move it by 0.25 * 23 = 5.75.
  EXPECT_LE(std::fabs(camera->shakeRot.z - before.z), 0.25f * (std::fabs(before.z) + 15.0f) + 1e-4f);
  const Vec3 first = camera->shakeRot;
  Frames(1, 0.025f);
  EXPECT_LE(std::fabs(camera->shakeRot.z - first.z), 0.25f * (std::fabs(before.z) + 15.0f) + 1e-4f);
}

TEST_F(GameCameraTest, TransitionsRunOnRealTimeWhilePaused) {
  target.present = false;
  camera->GameStateChanged(GameState::MainMenu);
  Frames(1);
  // Scaled time stands still from here, so progress can come only from real time.
  Time::SetTimeScale(0.0f);
  camera->OpenGameTransition();
  // The offset is in place as soon as the call returns, before a frame could show the camera at
  // its normal place.
  EXPECT_EQ(camera->animationOffset, Vec3(0.0f, 10.0f, 0.0f));
  Frames(19);  // within the 0.2 s delay
  EXPECT_EQ(camera->animationOffset, Vec3(0.0f, 10.0f, 0.0f));
  // 60 frames make 0.6 s; less the delay that is 0.4 s of 0.8 s, so half of the 10 units remain.
  Frames(41);  // half way through the 0.8 s move: the smooth curve is at one half
  EXPECT_NEAR(camera->animationOffset.y, 5.0f, 0.4f);
  Frames(45);
  EXPECT_FALSE(camera->transitioning());
  EXPECT_EQ(camera->animationOffset, Vec3(0.0f));

  camera->CloseGameTransition();
  // Well past the end of the move: the camera must stay raised and not fall back to zero.
  Frames(200);
  EXPECT_EQ(camera->animationOffset, Vec3(0.0f, 10.0f, 0.0f));
  Time::SetTimeScale(1.0f);
}

TEST_F(GameCameraTest, AnchorReplacesThePlayerAsTarget) {
  GameObject& anchor = engine.scene().CreateGameObject("Anchor");
  anchor.transform().SetLocalPosition(Vec3(20.0f, 5.0f, -3.0f));
  camera->cameraOrientations[static_cast<size_t>(GameState::Shop)].transform = &anchor.transform();
  // Puts the player far from the anchor, so following the wrong one cannot pass. The anchor's
  // position is also taken as it is, without the 4 unit lift.
  target.view.pathSpacePosition = Vec3(0.0f, 0.0f, 100.0f);
  camera->GameStateChanged(GameState::Shop);
  Frames(600);
  EXPECT_LT(glm::length(camera->targetPosition - anchor.transform().position()), 1e-3f);
}

// A pawn stand-in that rides one unit along the track in every physics step.
class Rider : public ComponentOf<Rider> {
 public:
  // Must be set before the first physics step, since FixedUpdate uses it unchecked.
  CameraPlayerView* view = nullptr;

 protected:
  // Both values advance together so that the path frame and the track position describe the same
  // place.
  void FixedUpdate() override {
    view->pathSpacePosition.z += 1.0f;
    view->trackPosition += 1.0f;
  }
};

TEST_F(GameCameraTest, FollowsThePlayersPoseOfTheSameStep) {
  target.view.riderHeight = 0.0f;
  camera->GameStateChanged(GameState::Gameplay);
  // Enabled after the camera, as the track's pawns are: the camera still poses itself after
  // the rider's step.
  GameObject& rider = engine.scene().CreateGameObject("Rider");
  rider.AddComponent<Rider>().view = &target.view;
  for (int step = 1; step <= 3; ++step) {
    SCOPED_TRACE(step);
    Frames(1);
    EXPECT_FLOAT_EQ(target.view.pathSpacePosition.z, static_cast<float>(step));
    // The rider moves a whole unit per step, so a camera that ran before it would be one unit
    // behind, far outside the tolerance.
    EXPECT_NEAR(camera->targetPosition.z, target.view.pathSpacePosition.z, 1e-4f);
    const Quat r = camera->pathRotation * camera->rotation;
    const Vec3 pose = camera->targetPosition + camera->offset + camera->animationOffset + camera->shakeOffset +
                      r * (camera->ambientOffset - Vec3(0.0f, 0.0f, camera->distance));
    EXPECT_LT(glm::length(camera->transform().position() - pose), 1e-4f);
  }
}

TEST_F(GameCameraTest, IdleSwayFollowsScaledGameTime) {
  target.present = false;
  camera->GameStateChanged(GameState::MainMenu);
  struct Case {
    float timeScale;
    int frames;
  };
  // Frames of 0.01 s: past a quarter and a half turn of the sine, and on into the slow cosine.
  const Case cases[] = {{1.0f, 157}, {1.0f, 157}, {0.5f, 400}, {1.0f, 600}};
  for (const Case& c : cases) {
    Time::SetTimeScale(c.timeScale);
    Frames(c.frames);
    // Read from the clock, not computed from the frame count: at half scale the 400 frames add 2 s
    // instead of 4 s.
    const float t = static_cast<float>(Time::time());
    SCOPED_TRACE(t);
    EXPECT_NEAR(camera->ambientOffset.y, 0.1f * std::sin(t), 1e-5f);
    EXPECT_NEAR(camera->ambientOffset.x, 0.05f * std::cos(0.25f * t), 1e-5f);
    EXPECT_EQ(camera->ambientOffset.z, 0.0f);
  }
  Time::SetTimeScale(1.0f);
}

TEST_F(GameCameraTest, ShaderGlobalsCarryTheCamerasYawAndRoll) {
  struct Case {
    Vec3 trackEuler;  // the track's turn ahead of the player
    float yaw;        // expected "_CameraYaw", degrees 0..360
  };
  // A turn of -45 degrees is expected as 315, because the published yaw is wrapped to 0..360.
  const Case cases[] = {{Vec3(0.0f, 30.0f, 0.0f), 30.0f}, {Vec3(0.0f, 200.0f, 0.0f), 200.0f},
                        {Vec3(0.0f, -45.0f, 0.0f), 315.0f}};
  camera->GameStateChanged(GameState::MainMenu);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    target.trackRotation = math::Euler(c.trackEuler);
    // The camera turns smoothly to the track's new direction, so each case needs time to settle.
    Frames(800);
    EXPECT_NEAR(Material::GetGlobalFloat(GameCamera::CAMERA_YAW), c.yaw, 0.05f);
    EXPECT_NEAR(Material::GetGlobalFloat(GameCamera::CAMERA_YAW), camera->transform().eulerAngles().y, 1e-3f);
  }
  // A shake's roll reaches "_CameraRoll" through the smoothed rotation.
  camera->Shake(10.0f, 0.0f, 15.0f);
  // 40 frames of 0.025 s cover the first of the shake's ten one-second segments.
  Frames(40, 0.025f);
  EXPECT_NE(camera->shakeRot.z, 0.0f);
  EXPECT_NEAR(Material::GetGlobalFloat(GameCamera::CAMERA_ROLL), camera->transform().eulerAngles().z, 1e-3f);
  // The remainder brings the angle to -180..180, so a roll just under 360 counts as nearly none
  // and cannot pass as a large one.
  EXPECT_GT(std::fabs(std::remainder(Material::GetGlobalFloat(GameCamera::CAMERA_ROLL), 360.0f)), 0.01f);
}

TEST_F(GameCameraTest, ShakesDrawFromTheGamesGeneratorSeededAtTheLevelStart) {
  Frames(1);  // the fixture's own camera has started and drawn its seed
  // One shake segment of a fresh camera started with the game's generator at `seed`.
  auto firstSegment = [this](uint32_t seed) {
    // Seeding has to come before the new camera starts, because the start draws the camera's own
    // seed from this generator.
    Random::Global().Seed(seed);
    GameObject& object = engine.scene().CreateGameObject("Level Camera");
    GameCamera& levelCamera = object.AddComponent<GameCamera>();
    levelCamera.cameraOrientations = camera->cameraOrientations;
    levelCamera.GameStateChanged(GameState::MainMenu);
    Frames(1);  // its start
    levelCamera.Shake(1.0f, 0.3f, 15.0f);
    // Four frames make up 0.1 s, one full segment, so the values read are the segment's random
    // goals.
    Frames(4, 0.025f);
    // Copied out before the camera is destroyed.
    const std::pair<Vec3, Vec3> shake{levelCamera.shakeRot, levelCamera.shakeOffset};
    engine.scene().Destroy(&object);
    Frames(1);
    return shake;
  };
  const auto a = firstSegment(11);
  const auto again = firstSegment(11);
  const auto other = firstSegment(12);
  EXPECT_EQ(a, again) << "the same seed shakes the same";
  // If these matched, the shake would be ignoring the generator's seed.
  EXPECT_NE(a.first, other.first) << "another level shakes its own way";
  EXPECT_NE(a.second, other.second);
}

}  // namespace
