// The animator as a scene component: it plays its controller with the game clock and puts the
// clip's pose on its object, in frames or in fixed steps, and a kinematic body on the object
// carries its colliders along by the same rules as any moved kinematic body.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/anim/animator_component.hpp"
#include "engine/anim/animator_controller_library.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/scene_physics.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/template.hpp"

using namespace velora;

namespace {

// One fixed step in seconds, 50 to the second. Run uses it as its frame length too, so by default
// a frame holds one fixed step.
constexpr float STEP = 0.02f;

// Waits at the origin; "Go" plays a 2 s move to x = 10 (turning a quarter about y on the way).
std::shared_ptr<const AnimatorController> GoController() {
  auto c = std::make_shared<AnimatorController>();
  c->AddTrigger("Go").AddFloat("Offset");
  c->AddState("Wait", AnimationClip("wait", 1.0f, true).AddPositionKey(0.0f, Vec3(0, 0, 0)));
  // Unlike "wait", this clip is not told to loop, so it holds its last keys: x rises by 5 and yaw
  // by 45 degrees a second, then both stay at 10 and 90 from 2 s on.
  c->AddState("Move", AnimationClip("move", 2.0f)
                          .AddPositionKey(0.0f, Vec3(0, 0, 0))
                          .AddPositionKey(2.0f, Vec3(10, 0, 0))
                          .AddRotationKey(0.0f, Vec3(0, 0, 0))
                          .AddRotationKey(2.0f, Vec3(0, 90, 0)));
  // The offset is a share of the clip: with "Offset" at 0.5 the 2 s move is sampled 1 s ahead.
  c->SetCycleOffset("Move", "Offset");
  c->AddTransition("Wait", "Move").If("Go");
  return c;
}

// Shared ground for the tests: a clock with a known fixed step, an empty log, and one engine with
// physics. Time and Log are static, so the constructor resets them, or a time scale or error left
// by one test would reach the next.
struct AnimatorComponentTest : ::testing::Test {
  AnimatorComponentTest() {
    Time::Reset();
    Time::SetFixedDeltaTime(STEP);
    Log::SetEcho(false);
    Log::Clear();
  }
  // An object under a parent at (0, 0, 50), so that the pose is seen to be local.
  AnimatorComponent& Animated(AnimatorComponent::UpdateMode mode, GameObject** object = nullptr) {
    GameObject& parent = engine.scene().CreateGameObject("holder");
    parent.transform().SetLocalPosition(Vec3(0, 0, 50));
    GameObject& o = engine.scene().CreateGameObject("wall", &parent.transform());
    o.transform().SetLocalScale(Vec3(4, 6, 2));
    if (object) *object = &o;
    return o.AddComponent<AnimatorComponent>(GoController(), mode);
  }
  // Rounds the frame count to the nearest, so that a quotient just under a whole number does not
  // lose a frame: 0.5 s at 0.02 makes 25 frames. A time that is no multiple of `frame` is rounded
  // as well.
  void Run(float seconds, float frame = STEP) {
    const int frames = static_cast<int>(std::lround(seconds / frame));
    for (int i = 0; i < frames; ++i) engine.Frame(frame);
  }

  // The order of these two matters: physics is built from the engine, so it must come second and
  // is destroyed first.
  Engine engine;
  ScenePhysics physics{engine};
};

}  // namespace

TEST_F(AnimatorComponentTest, TheClipsPoseIsPutOnTheLocalTransformAsTimeGoesOn) {
  GameObject* wall = nullptr;
  AnimatorComponent& a = Animated(AnimatorComponent::UpdateMode::Normal, &wall);
  wall->transform().SetLocalPosition(Vec3(3, 3, 3));  // the authored place, which the clip overrides
  // "Wait" has no rotation keys but "Move" has, so this roll must be gone once the move plays; the
  // yaw check below would see any rest of it.
  wall->transform().SetLocalRotation(math::Euler(0, 0, 30));
  Run(0.5f);
  EXPECT_NEAR(glm::length(wall->transform().localPosition), 0.0f, 1e-5f) << "waiting at the clip's place";
  a.animator().SetTrigger("Go");
  struct Case {
    float after;  // seconds since the trigger
    float x;
    float yaw;
  };
  // Times count from the trigger and must rise, as one wall plays through them all. At 0.5 s the
  // move is a quarter through: x = 2.5 and yaw = 22.5. The last two lie past the 2 s clip and read
  // its end.
  const Case cases[] = {{0.1f, 0.5f, 4.5f}, {0.5f, 2.5f, 22.5f}, {1.0f, 5.0f, 45.0f}, {1.9f, 9.5f, 85.5f},
                        {2.5f, 10.0f, 90.0f}, {6.0f, 10.0f, 90.0f}};
  float elapsed = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.after << " s after the trigger");
    // Runs the part since the previous case: from 0.1 to 0.5 that is four frames of 0.1 s.
    Run(c.after - elapsed, 0.1f);
    elapsed = c.after;
    const Transform& t = wall->transform();
    EXPECT_NEAR(t.localPosition.x, c.x, 1e-3f);
    // The clip writes a local z of 0, so the world z is the holder's 50. A pose written in world
    // space would give 0.
    EXPECT_NEAR(t.position().z, 50.0f, 1e-4f);
    // One rotation times the inverse of the other leaves the turn between them, whose angle is 0
    // when they agree. This holds for q and -q alike up to a full turn, and at these yaws no such
    // flip arises.
    EXPECT_NEAR(glm::angle(t.localRotation * glm::inverse(math::Euler(0, c.yaw, 0))), 0.0f, 1e-3f);
    EXPECT_EQ(t.localScale, Vec3(4, 6, 2)) << "no scale keys: the scale is left alone";
  }
}

TEST_F(AnimatorComponentTest, EachUpdateModeAdvancesOnItsOwnClock) {
  struct Case {
    const char* name;
    AnimatorComponent::UpdateMode mode;
    float timeScale;
    float frame;
    float expectedX;  // after 20 frames with the trigger set
  };
  // At 5 units a second, 20 frames of 0.05 s make 1 s and x = 5. The fixed-step case has 20 frames
  // of two 0.02 s steps, 0.8 s in all, so x = 4.
  const Case cases[] = {
      {"frames, scaled", AnimatorComponent::UpdateMode::Normal, 1.0f, 0.05f, 5.0f},
      {"frames, paused", AnimatorComponent::UpdateMode::Normal, 0.0f, 0.05f, 0.0f},
      {"real time while paused", AnimatorComponent::UpdateMode::UnscaledTime, 0.0f, 0.05f, 5.0f},
      {"fixed steps, two a frame", AnimatorComponent::UpdateMode::AnimatePhysics, 1.0f, 2 * STEP, 4.0f},
      {"fixed steps, none while paused", AnimatorComponent::UpdateMode::AnimatePhysics, 0.0f, 2 * STEP, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Time::SetTimeScale(c.timeScale);
    GameObject* wall = nullptr;
    AnimatorComponent& a = Animated(c.mode, &wall);
    a.animator().SetTrigger("Go");
    for (int i = 0; i < 20; ++i) engine.Frame(c.frame);
    EXPECT_NEAR(wall->transform().localPosition.x, c.expectedX, 1e-3f);
    // The cases share one scene, so the finished wall is switched off through its holder before
    // the next one is made.
    wall->transform().parent()->gameObject().SetActive(false);
  }
  // The time scale is static and the last case leaves it at 0.
  Time::SetTimeScale(1.0f);
}

TEST_F(AnimatorComponentTest, InstancesRunTheirOwnMachinesAndKeepThemWhileSwitchedOff) {
  // The controller is made once with the template and its instances point to it, while parameters
  // and the current state belong to each instance's animator.
  const Template wallTemplate = Template::Build("Wall", [](GameObject& root) {
    root.AddComponent<AnimatorComponent>(GoController(), AnimatorComponent::UpdateMode::Normal);
  });
  GameObject& first = engine.scene().Instantiate(wallTemplate);
  GameObject& second = engine.scene().Instantiate(wallTemplate);
  GameObject& late = engine.scene().Instantiate(wallTemplate);
  AnimatorComponent& a = *first.GetComponent<AnimatorComponent>();
  AnimatorComponent& b = *second.GetComponent<AnimatorComponent>();
  AnimatorComponent& c = *late.GetComponent<AnimatorComponent>();
  EXPECT_EQ(a.controller(), b.controller()) << "one shared controller";
  a.animator().SetTrigger("Go");
  // Half of the 2 s clip is 1 s, so after 1 s of play this instance is sampled at 2 s and stands
  // at x = 10, where `first` is at 5.
  c.animator().SetFloat("Offset", 0.5f);  // starts its move half-way
  c.animator().SetTrigger("Go");
  Run(1.0f);
  EXPECT_NEAR(first.transform().localPosition.x, 5.0f, 1e-3f);
  EXPECT_NEAR(second.transform().localPosition.x, 0.0f, 1e-6f) << "a trigger of one instance is not another's";
  EXPECT_EQ(b.animator().currentStateName(), "Wait");
  EXPECT_NEAR(late.transform().localPosition.x, 10.0f, 1e-3f);
  first.SetActive(false);
  // Long enough to finish the move had it gone on. The later 0.5 s then adds 2.5 to the kept 5,
  // which shows that neither the state nor its time was reset.
  Run(3.0f);
  EXPECT_NEAR(first.transform().localPosition.x, 5.0f, 1e-3f) << "switched off, it stands still";
  first.SetActive(true);
  Run(0.5f);
  EXPECT_NEAR(first.transform().localPosition.x, 7.5f, 1e-3f) << "and goes on from there";
  // Without a controller nothing plays and nothing is moved.
  GameObject& bare = engine.scene().CreateGameObject("bare");
  bare.transform().SetLocalPosition(Vec3(1, 2, 3));
  bare.AddComponent<AnimatorComponent>();
  Run(0.5f);
  EXPECT_EQ(bare.transform().localPosition, Vec3(1, 2, 3));
}

TEST_F(AnimatorComponentTest, AnAnimatedKinematicBodyCarriesItsColliderWhereverTheClipTakesIt) {
  GameObject* wall = nullptr;
  AnimatorComponent& a = Animated(AnimatorComponent::UpdateMode::AnimatePhysics, &wall);
  wall->AddComponent<Rigidbody>().SetKinematic(true);
  wall->AddComponent<BoxCollider>(Vec3(1.0f));  // 4 x 6 x 2 after the object's scale
  Run(STEP);
  RaycastHit hit;
  // Rays down the track at x = 0 and x = 10, in front of the wall.
  const auto hitsAt = [&](float x) { return Physics::Raycast(Vec3(x, 0, 40), Vec3(0, 0, 1), hit, 20.0f); };
  EXPECT_TRUE(hitsAt(0.0f));
  EXPECT_FALSE(hitsAt(10.0f));
  a.animator().SetTrigger("Go");
  // Half a second past the end of the clip, so the wall stands still at x = 10, turned by 90
  // degrees.
  Run(2.5f);
  EXPECT_FALSE(hitsAt(0.0f)) << "the collider left with the wall";
  ASSERT_TRUE(hitsAt(10.0f));
  // The wall's centre is at z = 50 and its width of 4 now lies along z, so the near face is at 50
  // - 2 = 48. Unturned, with a depth of 2, it would be at 49.
  EXPECT_NEAR(hit.point.z, 48.0f, 1e-3f) << "turned a quarter: its 4 wide side faces the ray";
  ASSERT_NE(hit.rigidbody, nullptr);
  EXPECT_TRUE(hit.rigidbody->isKinematic());
}

TEST_F(AnimatorComponentTest, ASlidingClipPushesWhatItMeetsButAJumpingClipLaunchesNothing) {
  struct Case {
    const char* name;
    float startX;       // the clip moves the pusher from here to x = -0.9, against the ball
    float moveSeconds;
    float minSpeed;
    float maxSpeed;
  };
  // The ball of radius 0.5 rests at the origin and the pusher is a unit box, so they touch at x =
  // -1 and the end at -0.9 overlaps by 0.1. The slide covers 19.1 units in 3.82 s. The jump ends
  // after half a step, so its first sampled pose is already the end; taken as a speed it would be
  // 50 / 0.02 = 2500.
  const Case cases[] = {
      {"slide at about 5 per second", -20.0f, 19.1f / 5.0f, 4.0f, 6.0f},
      {"jump of 50 within one step", -50.9f, 0.5f * STEP, 0.0f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A world of its own for each case, so the ball starts at rest and no earlier pusher is near
    // it.
    Engine local;
    ScenePhysics localPhysics(local);
    // Without gravity the ball stays in the pusher's path, and its speed comes from the contact
    // alone.
    Physics::SetGravity({0, 0, 0});
    GameObject& ball = local.scene().CreateGameObject("ball");
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>(0.5f);
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Push", AnimationClip("push", 10.0f)
                                     .AddPositionKey(0.0f, Vec3(c.startX, 0, 0))
                                     .AddPositionKey(c.moveSeconds, Vec3(-0.9f, 0, 0)));
    GameObject& pusher = local.scene().CreateGameObject("pusher");
    pusher.AddComponent<AnimatorComponent>(controller, AnimatorComponent::UpdateMode::AnimatePhysics);
    pusher.AddComponent<Rigidbody>().SetKinematic(true);
    pusher.AddComponent<BoxCollider>(Vec3(1));
    // Enough steps to reach the last key and one more: the jump gets ceil(0.5) + 1 = 2.
    const int steps = static_cast<int>(std::ceil(c.moveSeconds / STEP)) + 1;
    for (int i = 0; i < steps; ++i) local.Frame(STEP);
    EXPECT_NEAR(pusher.transform().position().x, -0.9f, 1e-3f);
    const float speed = glm::length(ball.GetComponent<Rigidbody>()->velocity());
    EXPECT_GE(speed, c.minSpeed);
    EXPECT_LE(speed, c.maxSpeed);
  }
  // Gravity is static, so the value of 0 would otherwise last into later tests.
  Physics::SetGravity({0, -9.81f, 0});
}

// A rig: bones found by name below the animated object, posed by the state's bone curves,
// standing in their authored pose where a state has no keys, and eased from one state into the
// next over the transition's duration (rotations by slerp), from JSON as from code.
TEST_F(AnimatorComponentTest, BoneCurvesPoseTheRigAndTimedTransitionsBlendThem) {
  // "Down" keys the arm alone while "Raised" keys the hips too, so the way back has to restore the
  // hips from their authored place. The transition up fades over 0.4 s; the one down gives no
  // duration, which reads as 0.
  const char* json = R"({"Items": [{"name": "Rig",
      "parameters": [{"name": "Up", "type": "Bool"}],
      "states": [
        {"name": "Down", "clip": {"duration": 1, "loop": true,
           "bones": {"arm": {"rotation": [{"time": 0, "value": [0, 0, 0]}]}}}},
        {"name": "Raised", "clip": {"duration": 1, "loop": true,
           "bones": {"arm": {"rotation": [{"time": 0, "value": [-180, 0, 0]}]},
                     "hips": {"position": [{"time": 0, "value": [0, 2, 0]}]}}}}],
      "transitions": [{"from": "Down", "to": "Raised", "conditions": [{"parameter": "Up", "mode": "If"}], "duration": 0.4},
                      {"from": "Raised", "to": "Down", "conditions": [{"parameter": "Up", "mode": "IfNot"}]}]}]})";
  const auto library = AnimatorControllerLibrary::Parse(json, "rig.json");
  const auto controller = library.Find("Rig");
  ASSERT_NE(controller, nullptr);
  const auto& transitions = controller->transitions();
  ASSERT_EQ(transitions.size(), 2u);
  EXPECT_FLOAT_EQ(transitions[0].duration, 0.4f);
  EXPECT_FLOAT_EQ(transitions[1].duration, 0.0f);

  GameObject& root = engine.scene().CreateGameObject("rider");
  GameObject& hips = engine.scene().CreateGameObject("hips", &root.transform());
  hips.transform().SetLocalPosition(Vec3(0, 1, 0));  // the authored pose
  GameObject& arm = engine.scene().CreateGameObject("arm", &hips.transform());
  arm.transform().SetLocalPosition(Vec3(0.5f, 1, 0));
  AnimatorComponent& animator = root.AddComponent<AnimatorComponent>(controller);
  Run(0.1f);
  EXPECT_EQ(hips.transform().localPosition, Vec3(0, 1, 0)) << "no keys in Down: the authored pose";
  EXPECT_LT(glm::length(arm.transform().localRotation * Vec3(0, -1, 0) - Vec3(0, -1, 0)), 1e-4f);
  EXPECT_EQ(arm.transform().localPosition, Vec3(0.5f, 1, 0)) << "a rotation-only curve leaves the position";

  animator.animator().SetBool("Up", true);
  Run(0.2f);  // half-way through the fade
  // 0.2 s of the 0.4 s fade is a weight of 0.5. One frame is worth 0.02 / 0.4 = 0.05, so the
  // tolerance allows for a frame either way. The hips go from y = 1 to 2 and are at 1.5 by the
  // same weight.
  EXPECT_NEAR(animator.animator().BlendWeight(), 0.5f, 0.06f);
  EXPECT_NEAR(hips.transform().localPosition.y, 1.5f, 0.06f);
  // Half of a half turn about x: the arm points forward (or back), not through the body.
  const Vec3 half = arm.transform().localRotation * Vec3(0, -1, 0);
  // Half a turn can be eased either way round, so the sign of z is left open. Blending that did
  // not keep the arm's length would fail here.
  EXPECT_NEAR(std::fabs(half.z), 1.0f, 0.05f);
  EXPECT_NEAR(half.y, 0.0f, 0.1f);
  // Brings the time since the switch to 0.5 s, past the 0.4 s fade.
  Run(0.3f);
  EXPECT_FLOAT_EQ(animator.animator().BlendWeight(), 1.0f);
  EXPECT_NEAR(hips.transform().localPosition.y, 2.0f, 1e-4f);
  EXPECT_NEAR((arm.transform().localRotation * Vec3(0, -1, 0)).y, 1.0f, 1e-3f) << "raised";

  animator.animator().SetBool("Up", false);  // a transition without duration cuts
  Run(STEP);
  EXPECT_EQ(hips.transform().localPosition, Vec3(0, 1, 0));
  // A cut has no fade to wait for: after one frame the new state already has its full weight.
  EXPECT_FLOAT_EQ(animator.animator().BlendWeight(), 1.0f);
}
