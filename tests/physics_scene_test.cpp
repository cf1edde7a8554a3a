/*
 * Checks how scene objects and the physics world stay in step: transforms placing bodies and
 * colliders, simulated bodies writing their transforms back, and contacts and overlaps arriving as
 * component callbacks. The fixture couples an Engine with a ScenePhysics, and Run advances both by
 * whole frames of one fixed step. Reporter components log what their objects receive, and the
 * tests compare those logs, raycasts and positions with worked-out values. Physics components need
 * a living ScenePhysics when they are added; the last test covers what happens without one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/scene_physics.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/template.hpp"

using namespace velora;

namespace {

// Used both as the fixed step and as the frame time, so each engine.Frame(STEP) is meant to run
// one physics step.
constexpr float STEP = 0.02f;
// The expected fall and impact figures rest on this, so it has to agree with the gravity the world
// uses.
constexpr float G = 9.81f;

// Writes down every physics report its object receives.
class Reporter : public ComponentOf<Reporter> {
 public:
  // For trigger reports collision stays empty. other is kept as a bare pointer and only compared
  // by address, so an entry may outlast its collider.
  struct Entry {
    std::string what;
    Collider* other;
    Collision collision;
  };
  std::vector<Entry> entries;

  // Without other, reports from any collider count; with it, only those naming that collider.
  int Count(const std::string& what, const Collider* other = nullptr) const {
    int n = 0;
    for (const Entry& e : entries) n += e.what == what && (!other || e.other == other);
    return n;
  }
  // The pointer leads into entries, so it holds only until the next report is added. Read it after
  // Run, not across another Run.
  const Entry* First(const std::string& what) const {
    for (const Entry& e : entries)
      if (e.what == what) return &e;
    return nullptr;
  }

 protected:
  void OnTriggerEnter(Collider& other) override { entries.push_back({"TriggerEnter", &other, {}}); }
  void OnTriggerExit(Collider& other) override { entries.push_back({"TriggerExit", &other, {}}); }
  void OnCollisionEnter(const Collision& c) override { entries.push_back({"CollisionEnter", c.collider, c}); }
  void OnCollisionExit(const Collision& c) override { entries.push_back({"CollisionExit", c.collider, c}); }
};

// Moves its object along x in every fixed step, as a pawn's own motion does.
class Slider : public ComponentOf<Slider> {
 public:
  float speed = 5.0f;

 protected:
  // Moves the transform and never touches the body, so it shows whether the physics picks the
  // motion up. At 5 per second a step of 0.02 moves it by 0.1.
  void FixedUpdate() override {
    transform().SetLocalPosition(transform().localPosition + Vec3(speed * Time::fixedDeltaTime(), 0.0f, 0.0f));
  }
};

struct PhysicsSceneTest : ::testing::Test {
  // The members engine and physics are already built when this body runs, so the clock is reset
  // and the step set after them, but before a test's first frame.
  PhysicsSceneTest() {
    Time::Reset();
    Time::SetFixedDeltaTime(STEP);
  }
  void Run(float seconds) {
    // Rounds because the division may land just under a whole number: 0.2 / 0.02 has to give 10
    // frames, and cutting off could give 9.
    const int frames = static_cast<int>(std::lround(seconds / STEP));
    for (int i = 0; i < frames; ++i) engine.Frame(STEP);
  }
  GameObject& Floor(int layer = 0) {
    GameObject& floor = engine.scene().CreateGameObject("floor");
    floor.layer = layer;
    // The box is 1 high, so centring it at -0.5 puts its top at y = 0. Resting heights in the
    // tests can then be read directly: a ball of radius 0.5 lies at 0.5.
    floor.transform().SetLocalPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>(Vec3(40, 1, 40));
    return floor;
  }
  GameObject& Ball(const Vec3& at, float radius = 0.5f) {
    GameObject& ball = engine.scene().CreateGameObject("ball");
    ball.transform().SetLocalPosition(at);
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>(radius);
    return ball;
  }

  // The order matters: physics is built on engine and, being declared later, is destroyed first,
  // while the engine still exists.
  Engine engine;
  ScenePhysics physics{engine};
};

}  // namespace

TEST_F(PhysicsSceneTest, DynamicBodyFallsWritesItsTransformAndReportsTheLanding) {
  GameObject& floor = Floor();
  Reporter& floorLog = floor.AddComponent<Reporter>();
  GameObject& ball = Ball({0, 5, 0});
  Reporter& ballLog = ball.AddComponent<Reporter>();
  Collider* ballCollider = ball.GetComponent<Collider>();
  Rigidbody* ballBody = ball.GetComponent<Rigidbody>();

  Run(0.5f);
  // Free fall gives 5 - 1.23 = 3.77 after half a second. Stepping at 0.02 may differ from that by
  // about 0.05, hence the tolerance of 0.1.
  EXPECT_NEAR(ball.transform().position().y, 5 - 0.5f * G * 0.5f * 0.5f, 0.1f);
  Run(2.0f);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);

  // Exactly one report each: a ball that comes to rest on the floor must not be reported as
  // landing again.
  ASSERT_EQ(floorLog.Count("CollisionEnter"), 1);
  ASSERT_EQ(ballLog.Count("CollisionEnter"), 1);
  const Collision& seenByFloor = floorLog.First("CollisionEnter")->collision;
  const Collision& seenByBall = ballLog.First("CollisionEnter")->collision;
  EXPECT_EQ(seenByFloor.collider, ballCollider);
  EXPECT_EQ(seenByFloor.rigidbody, ballBody);
  EXPECT_EQ(seenByFloor.gameObject, &ball);
  EXPECT_EQ(seenByBall.collider, floor.GetComponent<Collider>());
  EXPECT_EQ(seenByBall.thisCollider, ballCollider);
  EXPECT_EQ(seenByBall.rigidbody, nullptr);
  // The centre falls from 5 to its resting height of 0.5, so 4.5 units count: sqrt(2 * 9.81 * 4.5)
  // = 9.4.
  const float impact = std::sqrt(2 * G * 4.5f);
  EXPECT_NEAR(glm::length(seenByFloor.relativeVelocity), impact, 0.05f * impact);
  EXPECT_NEAR(seenByFloor.relativeVelocity.y, -impact, 0.05f * impact);  // the ball came down on it
  EXPECT_NEAR(seenByBall.relativeVelocity.y, impact, 0.05f * impact);    // the floor came up at it
  ASSERT_GE(seenByBall.contactCount, 1);
  EXPECT_NEAR(seenByBall.contacts[0].normal.y, 1.0f, 1e-3);   // from the floor towards the ball
  EXPECT_NEAR(seenByFloor.contacts[0].normal.y, -1.0f, 1e-3);
  // Each side gets the impulse that acted on itself: the ball is pushed up, the floor down.
  EXPECT_GT(seenByBall.impulse.y, 0.0f);
  EXPECT_LT(seenByFloor.impulse.y, 0.0f);
}

TEST_F(PhysicsSceneTest, KinematicPawnMovedByItsTransformTriggersPickUps) {
  GameObject& pawn = engine.scene().CreateGameObject("pawn");
  pawn.transform().SetLocalPosition({-5, 0.5f, 0});
  Rigidbody& body = pawn.AddComponent<Rigidbody>();
  // A kinematic body is not moved by forces, so the Slider alone decides where the pawn goes.
  body.SetKinematic(true);
  body.SetUseGravity(false);
  Collider& pawnCollider = pawn.AddComponent<BoxCollider>(Vec3(1));
  pawn.AddComponent<Slider>();
  Reporter& pawnLog = pawn.AddComponent<Reporter>();

  GameObject& coin = engine.scene().CreateGameObject("coin");
  coin.transform().SetLocalPosition({0, 0.5f, 0});
  SphereCollider& coinCollider = coin.AddComponent<SphereCollider>(0.5f);
  coinCollider.SetTrigger(true);
  Reporter& coinLog = coin.AddComponent<Reporter>();

  Run(2.0f);
  // Two seconds at 5 per second lead from -5 to 5. The tolerance is just over the 0.1 of one step,
  // so being one step early or late passes.
  EXPECT_NEAR(pawn.transform().position().x, 5.0f, 0.11f);
  EXPECT_NEAR(body.position().x, pawn.transform().position().x, 1e-4);
  EXPECT_EQ(coinLog.Count("TriggerEnter", &pawnCollider), 1);
  EXPECT_EQ(coinLog.Count("TriggerExit", &pawnCollider), 1);
  EXPECT_EQ(pawnLog.Count("TriggerEnter", &coinCollider), 1);
  EXPECT_EQ(pawnLog.Count("TriggerExit", &coinCollider), 1);
  // The coin is a trigger, so passing through it must give trigger reports and no collision.
  EXPECT_EQ(pawnLog.Count("CollisionEnter"), 0);
}

TEST_F(PhysicsSceneTest, KinematicPushesWhatItSlidesIntoButARespawnJumpLaunchesNothing) {
  struct Case {
    const char* name;
    float startX;      // the pusher ends each case at x = -0.9, against the prop
    int steps;
    float minSpeed;
    float maxSpeed;
  };
  // Both cases end with the box face at -0.4, which is 0.1 inside the ball's edge at -0.5. The
  // slide covers 4 units in 40 steps; the jump covers 50 in one, which as a speed would be 2500.
  const Case cases[] = {
      {"slide at 5 per second", -0.9f - 5.0f * STEP * 40, 40, 4.0f, 6.0f},
      {"respawn jump of 50", -50.9f, 1, 0.0f, 30.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine local;
    ScenePhysics localPhysics(local);
    // Without gravity the prop hangs still, so whatever speed it has at the end comes from the
    // pusher.
    Physics::SetGravity({0, 0, 0});
    GameObject& prop = local.scene().CreateGameObject("prop");
    prop.AddComponent<Rigidbody>();
    prop.AddComponent<SphereCollider>(0.5f);
    GameObject& pusher = local.scene().CreateGameObject("pusher");
    pusher.transform().SetLocalPosition({c.startX, 0, 0});
    pusher.AddComponent<Rigidbody>().SetKinematic(true);
    pusher.AddComponent<BoxCollider>(Vec3(1));
    // One frame at the starting place first, so that the moves below are seen as motion from
    // there.
    local.Frame(STEP);
    for (int i = 1; i <= c.steps; ++i) {
      const Vec3 at = pusher.transform().localPosition;
      pusher.transform().SetLocalPosition(Vec3(c.startX + (-0.9f - c.startX) * static_cast<float>(i) / c.steps, at.y, at.z));
      local.Frame(STEP);
    }
    const float speed = glm::length(prop.GetComponent<Rigidbody>()->velocity());
    // The slide should pass on roughly its own 5 per second. The jump may still push the
    // overlapping prop out, up to 30, but must not hand on its 2500.
    EXPECT_GE(speed, c.minSpeed);
    EXPECT_LE(speed, c.maxSpeed);
  }
}

TEST_F(PhysicsSceneTest, ChildCollidersBuildTheBodyAboveAndReportToIt) {
  Floor();
  GameObject& crate = engine.scene().CreateGameObject("crate");
  crate.transform().SetLocalPosition({0, 3, 0});
  crate.transform().SetLocalRotation(math::Euler(0, 90, 0));
  // Collider first, body second: the body adopts it.
  BoxCollider& core = crate.AddComponent<BoxCollider>(Vec3(1));
  Rigidbody& body = crate.AddComponent<Rigidbody>();
  GameObject& leg = engine.scene().CreateGameObject("leg", &crate.transform());
  // This place is in the crate's axes. With the crate at height 3 and turned by 90 degrees, the
  // leg stands at (2, 2, 0) in the world.
  leg.transform().SetLocalPosition({0, -1, 2});
  BoxCollider& legCollider = leg.AddComponent<BoxCollider>(Vec3(1));
  Reporter& crateLog = crate.AddComponent<Reporter>();
  Reporter& legLog = leg.AddComponent<Reporter>();

  EXPECT_EQ(core.attachedRigidbody(), &body);
  EXPECT_EQ(legCollider.attachedRigidbody(), &body);
  ASSERT_TRUE(body.body());
  EXPECT_EQ(body.body()->colliderCount(), 2);
  // Two equal boxes at z = 0 and z = 2 balance at z = 1, so the child's mass has been counted in.
  EXPECT_NEAR(body.centerOfMass().z, 1.0f, 1e-3);
  // The leg sits 2 forward in the crate's axes, which turned 90 degrees: world +x.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({10, 2, 0}, {-1, 0, 0}, hit, 20));
  EXPECT_EQ(hit.collider, &legCollider);
  EXPECT_EQ(hit.rigidbody, &body);
  EXPECT_EQ(hit.transform(), &leg.transform());
  // The leg's centre is at x = 2 and its half width is 0.5, so a ray coming from +x meets it at
  // 2.5.
  EXPECT_NEAR(hit.point.x, 2.5f, 1e-3);

  Run(3.0f);
  // The leg lands first; the report reaches the leg's object and the body's object.
  ASSERT_GE(legLog.Count("CollisionEnter"), 1);
  ASSERT_GE(crateLog.Count("CollisionEnter"), 1);
  // The crate's own log names the leg as the collider that touched, so a body can tell which of
  // its parts was hit.
  EXPECT_EQ(crateLog.First("CollisionEnter")->collision.thisCollider, &legCollider);
  // The child keeps its place on the body.
  EXPECT_NEAR(glm::length(leg.transform().position() - crate.transform().TransformPoint({0, -1, 2})), 0.0f, 1e-3);
  EXPECT_LT(crate.transform().position().y, 3.0f);
}

TEST_F(PhysicsSceneTest, SwitchingOffOrDestroyingEndsOverlapsAtOnce) {
  GameObject& pawn = engine.scene().CreateGameObject("pawn");
  Rigidbody& body = pawn.AddComponent<Rigidbody>();
  body.SetKinematic(true);
  pawn.AddComponent<CapsuleCollider>(0.5f, 2.0f);
  Reporter& pawnLog = pawn.AddComponent<Reporter>();
  GameObject& water = engine.scene().CreateGameObject("water");
  BoxCollider& waterCollider = water.AddComponent<BoxCollider>(Vec3(4));
  waterCollider.SetTrigger(true);
  Reporter& waterLog = water.AddComponent<Reporter>();

  Run(STEP);
  ASSERT_EQ(pawnLog.Count("TriggerEnter", &waterCollider), 1);
  water.SetActive(false);
  EXPECT_EQ(pawnLog.Count("TriggerExit", &waterCollider), 1);  // at once, not a step later
  EXPECT_EQ(waterLog.Count("TriggerExit"), 0);                 // the switched-off side knows
  // Further steps must not repeat the exit that was already reported when the water was switched
  // off.
  Run(0.2f);
  EXPECT_EQ(pawnLog.Count("TriggerExit"), 1);
  water.SetActive(true);
  Run(STEP);
  EXPECT_EQ(pawnLog.Count("TriggerEnter", &waterCollider), 2);

  engine.scene().Destroy(&water);  // goes at the end of the frame
  Run(STEP);
  EXPECT_EQ(pawnLog.Count("TriggerExit"), 2);
  // The destroyed water must leave nothing behind: no second exit and no new entry in the steps
  // that follow.
  const size_t before = pawnLog.entries.size();
  Run(0.2f);
  EXPECT_EQ(pawnLog.entries.size(), before);
}

TEST_F(PhysicsSceneTest, StaticCollidersFollowTheirTransformAndLayer) {
  GameObject& piece = engine.scene().CreateGameObject("piece");
  BoxCollider& box = piece.AddComponent<BoxCollider>(Vec3(1));
  // Placed after creation, as a track piece is.
  piece.transform().SetLocalPosition({0, 0, 10});
  piece.transform().SetLocalScale(Vec3(2));
  piece.layer = 4;
  Run(STEP);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 50, LayerMatrix::Bit(4)));
  EXPECT_EQ(hit.collider, &box);
  // The cube's half size becomes 1 with the scale, so its near face is at 10 - 1 = 9.
  EXPECT_NEAR(hit.distance, 9.0f, 1e-3);  // scaled to 2 units
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, LayerMatrix::Bit(0)));

  box.SetCenter({0, 0, -1});  // in the object's axes, scaled with it
  // There is no Run before this ray, so a new centre has to take effect at once. Scaled, it shifts
  // the box by -2, and the near face moves from 9 to 7.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 50));
  EXPECT_NEAR(hit.distance, 7.0f, 1e-3);

  GameObject& parent = engine.scene().CreateGameObject("holder");
  // With false the piece keeps its local position, so the holder's later shift of 5 adds to it: 15
  // - 2 - 1 = 12.
  piece.transform().SetParent(&parent.transform(), false);
  parent.transform().SetLocalPosition({0, 0, 5});
  Run(STEP);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 50));
  EXPECT_NEAR(hit.distance, 12.0f, 1e-3);
}

TEST_F(PhysicsSceneTest, SwitchedOffCollidersCatchUpWhenSwitchedOnAndMovesBetweenStepsCount) {
  GameObject& holder = engine.scene().CreateGameObject("holder");
  GameObject& wall = engine.scene().CreateGameObject("wall", &holder.transform());
  BoxCollider& box = wall.AddComponent<BoxCollider>(Vec3(1));
  wall.transform().SetLocalPosition({0, 0, 10});
  Run(STEP);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 50, LayerMatrix::Bit(0)));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3);

  // Moved and put on another layer while switched off: found there once it is back.
  wall.SetActive(false);
  // The wall is moved through its parent, so its own local position does not change; the collider
  // has to go by the world position. 15 - 0.5 gives the 14.5 below.
  holder.transform().SetLocalPosition({0, 0, 5});
  wall.layer = 6;
  Run(STEP);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50));
  wall.SetActive(true);
  Run(STEP);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, LayerMatrix::Bit(0)));
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 50, LayerMatrix::Bit(6)));
  EXPECT_EQ(hit.collider, &box);
  EXPECT_NEAR(hit.distance, 14.5f, 1e-3);

  // Moved, re-placed in between (a centre change), and moved back before the step: the step
  // puts it back where its transform says.
  holder.transform().SetLocalPosition({0, 0, 20});
  // Setting the centre places the shape at the transform's present position without a step, 30 -
  // 0.5 = 29.5. After the move back, the transform equals that of the last step, so comparing only
  // those two would leave the shape out there.
  box.SetCenter({0, 0, 0});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 50));
  EXPECT_NEAR(hit.distance, 29.5f, 1e-3);
  holder.transform().SetLocalPosition({0, 0, 5});
  Run(STEP);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 50));
  EXPECT_NEAR(hit.distance, 14.5f, 1e-3);
}

TEST_F(PhysicsSceneTest, SwitchedOffBodyStopsAndResumesFromItsTransform) {
  GameObject& ball = Ball({0, 10, 0});
  Run(0.2f);
  ball.SetActive(false);
  // Half a second switched off must not move the ball, and the time spent off is not made up
  // later.
  const float stopped = ball.transform().position().y;
  Run(0.5f);
  EXPECT_FLOAT_EQ(ball.transform().position().y, stopped);
  ball.transform().SetLocalPosition({3, 20, 0});
  ball.SetActive(true);
  Run(STEP);
  EXPECT_NEAR(ball.transform().position().x, 3.0f, 1e-4);
  // Only one step has run since the ball was put at 20, so it can have fallen very little; a body
  // resumed from its old place would be near 10.
  EXPECT_GT(ball.transform().position().y, 19.0f);
  // Moving a dynamic body's transform from code teleports it.
  ball.transform().SetLocalPosition({-3, 30, 0});
  Run(STEP);
  EXPECT_NEAR(ball.transform().position().x, -3.0f, 1e-4);
  EXPECT_GT(ball.transform().position().y, 29.0f);
}

TEST_F(PhysicsSceneTest, TemplatesCloneSettingsNotBodies) {
  const Template prop = Template::Build("prop", [](GameObject& root) {
    Rigidbody& body = root.AddComponent<Rigidbody>();
    body.SetMass(3.0f);
    body.SetMaxAngularVelocity(20.0f);
    // Set before the collider is added, so the check on the clones also shows that adding a
    // collider does not replace a centre of mass given by hand.
    body.SetCenterOfMass({0, -0.25f, 0});
    root.AddComponent<BoxCollider>(Vec3(1)).SetTrigger(false);
  });
  GameObject& a = engine.scene().Instantiate(prop, Vec3(0, 5, 0), Quat(1, 0, 0, 0));
  GameObject& b = engine.scene().Instantiate(prop, Vec3(5, 5, 0), Quat(1, 0, 0, 0));
  Rigidbody* ra = a.GetComponent<Rigidbody>();
  Rigidbody* rb = b.GetComponent<Rigidbody>();
  ASSERT_TRUE(ra->body() && rb->body());
  // The clones share settings, not the simulated body; otherwise putting b to sleep below would
  // stop a as well.
  EXPECT_NE(ra->body(), rb->body());
  EXPECT_FLOAT_EQ(ra->body()->mass(), 3.0f);
  EXPECT_FLOAT_EQ(rb->body()->maxAngularVelocity(), 20.0f);
  EXPECT_NEAR(rb->body()->centerOfMass().y, -0.25f, 1e-4);
  EXPECT_EQ(a.GetComponent<Collider>()->attachedRigidbody(), ra);
  rb->Sleep();
  Run(0.5f);
  // Awake, a falls about 1.23 in half a second and reaches roughly 3.77.
  EXPECT_LT(a.transform().position().y, 4.0f);
  EXPECT_FLOAT_EQ(b.transform().position().y, 5.0f);  // asleep until something wakes it
}

TEST_F(PhysicsSceneTest, OverlapSphereHandsOutComponents) {
  GameObject& near = engine.scene().CreateGameObject("near");
  near.transform().SetLocalPosition({1, 0, 0});
  Collider& nearCollider = near.AddComponent<SphereCollider>(0.5f);
  GameObject& far = engine.scene().CreateGameObject("far");
  far.transform().SetLocalPosition({20, 0, 0});
  far.AddComponent<SphereCollider>(0.5f);
  // Two triangles form a 10 by 10 square at y = -1, wound so that they face up, towards the ray
  // cast from above.
  const auto floorMesh = TriangleMeshData::Create({{-5, -1, -5}, {-5, -1, 5}, {5, -1, 5}, {5, -1, -5}}, {0, 1, 2, 0, 2, 3});
  GameObject& ground = engine.scene().CreateGameObject("ground");
  MeshCollider& groundCollider = ground.AddComponent<MeshCollider>();
  groundCollider.SetSharedMesh(floorMesh);  // built once the mesh arrives
  std::vector<Collider*> found;
  // A radius of 3 reaches the near ball and the ground 1 below, but not the ball at 20.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 3.0f, found), 2);
  EXPECT_NE(std::find(found.begin(), found.end(), &nearCollider), found.end());
  EXPECT_NE(std::find(found.begin(), found.end(), &groundCollider), found.end());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, &groundCollider);
  EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(PhysicsSceneTest, RemovingTheBodyLeavesItsCollidersStatic) {
  GameObject& crate = Ball({0, 5, 0});
  Collider* collider = crate.GetComponent<Collider>();
  Rigidbody* body = crate.GetComponent<Rigidbody>();
  Run(0.2f);
  // Removing a component takes effect at once: the collider has no body on the next line, before
  // another frame has run.
  engine.scene().Destroy(body);
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);
  const float y = crate.transform().position().y;
  Run(0.5f);
  EXPECT_FLOAT_EQ(crate.transform().position().y, y);
  RaycastHit hit;
  // The collider is still in the world where the ball had got to, so a ray from above finds it
  // there.
  ASSERT_TRUE(Physics::Raycast({0, y + 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, collider);
}

// Does without the fixture because the physics has to end before the engine, which the inner block
// brings about.
TEST(PhysicsSceneLifetimeTest, ComponentsOutlivingThePhysicsAreInert) {
  Time::Reset();
  Engine engine;
  GameObject* ball = nullptr;
  {
    ScenePhysics physics(engine);
    ball = &engine.scene().CreateGameObject("ball");
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>();
    engine.Frame(0.02f);
  }
  EXPECT_EQ(ball->GetComponent<Rigidbody>()->body(), nullptr);
  EXPECT_EQ(ball->GetComponent<Collider>()->physicsCollider(), nullptr);
  engine.Frame(0.02f);  // the engine's hook no longer reaches the gone world
  Log::SetEcho(false);
  // Empties the log so that the count below covers only the collider added after the physics has
  // gone.
  Log::Clear();
  engine.scene().CreateGameObject("late").AddComponent<BoxCollider>();
  EXPECT_EQ(Log::ErrorCount("no ScenePhysics"), 1);
  Log::SetEcho(true);
}
