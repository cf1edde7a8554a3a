/*
 * Each test builds its own PhysicsWorld, fills it through the small helpers below, calls Step a
 * known number of times and compares ray hits, overlaps, events or body state with numbers worked
 * out by hand. Events are read from the world after a Step and describe what changed in that step,
 * so tests that count them read the list once per Step. Queries and most setters are checked
 * without a Step in between, which pins down that they act at once. The last groups cover rejected
 * input, where the shared Log is the evidence, and the Bullet storage behind the world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include <LinearMath/btPoolAllocator.h>

#include "engine/core/log.hpp"
#include "engine/physics/detail/world_bullet.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/triangle_mesh_data.hpp"

using namespace velora;

namespace {

// Step length for most tests, so step counts turn into time: 120 steps are 2 seconds.
constexpr float DT = 1.0f / 60.0f;
// Expected values use this in worlds that leave gravity alone, so it has to equal the strength of
// the world's default gravity, which pulls along -y.
constexpr float G = 9.81f;

// One layer as a query mask. Masks combine with |, so Mask(5) | Mask(7) accepts colliders on
// either layer.
uint32_t Mask(int layer) { return LayerMatrix::Bit(layer); }

// Plain pointers that own nothing: bodies and colliders are removed through the world, and after
// that the matching pointer here must not be followed.
struct Made {
  PhysicsBody* body;
  PhysicsCollider* collider;
};

// Makes the body first because a collider can only be added to an existing one. The collider comes
// back null if the world rejects the shape, which is why tests that use meshes assert on it before
// going on. Mass and the other body settings stay at the BodyDesc defaults.
Made Add(PhysicsWorld& world, PhysicsBody::Type type, const Vec3& position, const ColliderShape& shape,
         int layer = 0, bool trigger = false, void* userData = nullptr) {
  BodyDesc body;
  body.type = type;
  body.position = position;
  PhysicsBody* b = world.CreateBody(body);
  ColliderDesc collider;
  collider.shape = shape;
  collider.layer = layer;
  collider.isTrigger = trigger;
  collider.userData = userData;
  PhysicsCollider* c = world.AddCollider(*b, collider);
  return {b, c};
}

// The size is the full edge length, not half of it: a box of size 1 centred at z = 5 has its near
// face at z = 4.5.
Made StaticBox(PhysicsWorld& w, const Vec3& p, const Vec3& size, int layer = 0, bool trigger = false,
               void* user = nullptr) {
  return Add(w, PhysicsBody::Type::Static, p, ColliderShape::Box(size), layer, trigger, user);
}

// Falls under the world's gravity unless the test sets that to zero first.
Made DynamicSphere(PhysicsWorld& w, const Vec3& p, float radius, int layer = 0) {
  return Add(w, PhysicsBody::Type::Dynamic, p, ColliderShape::Sphere(radius), layer);
}

// A flat floor floor of two triangles at y = 0, facing up.
std::shared_ptr<const TriangleMeshData> FloorQuad(float half) {
  // Corners run so that the right-hand rule gives an upward normal: (0,0,2h) x (2h,0,2h) points
  // along +y. Reversing the order would turn the face down, and rays from above would meet its
  // back.
  std::vector<Vec3> v = {{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}};
  // Both triangles share the diagonal from corner 0 to corner 2 and keep the same winding, so the
  // whole quad faces one way.
  std::vector<uint32_t> i = {0, 1, 2, 0, 2, 3};
  return TriangleMeshData::Create(v, i);
}

// Running totals for one trigger and one other collider over many steps.
struct TriggerCount {
  int enters = 0;
  int exits = 0;
  // Stays -1 until the event is seen. A repeated event would overwrite it, so the step numbers
  // mean something only together with a count of 1.
  int enterStep = -1;
  int exitStep = -1;
};

// Adds to the totals instead of resetting them, so it must run exactly once after each Step:
// calling it twice would count the same events twice, and skipping a step would lose its events.
void CountTriggers(const PhysicsWorld& world, const PhysicsCollider* trigger, const PhysicsCollider* other,
                   int step, TriggerCount& count) {
  for (const TriggerEvent& e : world.TriggerEvents()) {
    if (e.trigger != trigger || e.other != other) continue;
    if (e.kind == TriggerEvent::Kind::Enter) {
      ++count.enters;
      count.enterStep = step;
    } else {
      ++count.exits;
      count.exitStep = step;
    }
  }
}

// Accepts the pair in either order, because which collider ends up as a or b is not something the
// tests rely on. The result points at an entry of the world's event list, so read or copy it
// before the next Step. Returns null when there is no such event.
const ContactEvent* FindContact(const PhysicsWorld& world, ContactEvent::Kind kind, const PhysicsCollider* x,
                                const PhysicsCollider* y) {
  for (const ContactEvent& e : world.ContactEvents())
    if (e.kind == kind && ((e.a == x && e.b == y) || (e.a == y && e.b == x))) return &e;
  return nullptr;
}

// Counts events of one kind over all pairs, so a test can notice an event between colliders it did
// not expect.
int CountContacts(const PhysicsWorld& world, ContactEvent::Kind kind) {
  int n = 0;
  for (const ContactEvent& e : world.ContactEvents()) n += e.kind == kind;
  return n;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Ray casts

TEST(PhysicsRaycastTest, LayerMaskPicksTheClosestColliderInTheMask) {
  PhysicsWorld world;
  // Only the addresses matter, as three distinct user data values; the ints are not read.
  int tags[3];
  const Made near = StaticBox(world, {0, 0, 5}, Vec3(1), 3, false, &tags[0]);
  const Made middle = StaticBox(world, {0, 0, 10}, Vec3(1), 5, false, &tags[1]);
  const Made far = StaticBox(world, {0, 0, 15}, Vec3(1), 7, false, &tags[2]);

  struct Case {
    uint32_t mask;
    float maxDistance;
    const Made* expected;  // null: no hit
    float distance;
  };
  // Near faces lie half a unit before the centres: 4.5, 9.5 and 14.5. A reach of 4.0 ends before
  // the first face, and with mask 5 a reach of 9.0 ends before 9.5, so both miss although a
  // collider lies ahead.
  const Case cases[] = {
      {PhysicsWorld::ALL_LAYERS, 100, &near, 4.5f},
      {Mask(5) | Mask(7), 100, &middle, 9.5f},
      {Mask(7), 100, &far, 14.5f},
      {Mask(3) | Mask(7), 100, &near, 4.5f},
      {Mask(9), 100, nullptr, 0},
      {PhysicsWorld::ALL_LAYERS, 4.0f, nullptr, 0},
      {Mask(5), 9.0f, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << c.mask << " reach " << c.maxDistance);
    PhysicsRaycastHit hit;
    // The direction has length 2 on purpose. Distance and reach must still be in world units, so
    // the first box is reported at 4.5 and not at 2.25.
    const bool any = world.Raycast({0, 0, 0}, {0, 0, 2}, c.maxDistance, c.mask, hit);
    ASSERT_EQ(any, c.expected != nullptr);
    // After a miss there is no hit to compare, so the fields are left alone.
    if (!any) continue;
    EXPECT_EQ(hit.collider, c.expected->collider);
    EXPECT_EQ(hit.body, c.expected->body);
    EXPECT_EQ(hit.userData, c.expected->collider->userData());
    EXPECT_NEAR(hit.distance, c.distance, 1e-3);
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3);
  }
  PhysicsRaycastHit hit;
  // A zero direction has no heading and must count as a miss. The next ray has a valid direction
  // but points away from all three boxes.
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}, 100, PhysicsWorld::ALL_LAYERS, hit));
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, -1}, 100, PhysicsWorld::ALL_LAYERS, hit));
}

// The trigger's near face is at z = 2 and the wall's at z = 7. The trigger is closer, so the
// collider returned shows whether triggers took part in the query.
TEST(PhysicsRaycastTest, TriggersAreHitOnlyWhenAsked) {
  PhysicsWorld world;
  const Made trigger = StaticBox(world, {0, 0, 3}, Vec3(2), 0, true);
  const Made wall = StaticBox(world, {0, 0, 8}, Vec3(2), 0, false);
  PhysicsRaycastHit hit;
  ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 50, PhysicsWorld::ALL_LAYERS, hit));
  EXPECT_EQ(hit.collider, trigger.collider);  // hits triggers by default
  ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 50, PhysicsWorld::ALL_LAYERS, hit,
                            PhysicsWorld::TriggerQuery::Ignore));
  EXPECT_EQ(hit.collider, wall.collider);
  // Changes what a query does when it passes no TriggerQuery. An explicit Ignore or Collide still
  // wins, as the Collide query below shows by finding the trigger again.
  world.SetQueriesHitTriggers(false);
  ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 50, PhysicsWorld::ALL_LAYERS, hit));
  EXPECT_EQ(hit.collider, wall.collider);
  ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 50, PhysicsWorld::ALL_LAYERS, hit,
                            PhysicsWorld::TriggerQuery::Collide));
  EXPECT_EQ(hit.collider, trigger.collider);
  // No Step follows: disabling must take the collider out of queries at once.
  trigger.collider->SetEnabled(false);
  ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 50, PhysicsWorld::ALL_LAYERS, hit,
                            PhysicsWorld::TriggerQuery::Collide));
  EXPECT_EQ(hit.collider, wall.collider);  // a disabled collider is out of the world
}

// One body carries two boxes on layers 2 and 4. The ray must report the child it met, using that
// child's layer and offset after the body's rotation.
TEST(PhysicsRaycastTest, CompoundChildrenAreHitByTheirOwnLayerAndPose) {
  PhysicsWorld world;
  BodyDesc desc;
  desc.position = {10, 0, 0};
  desc.rotation = math::Euler(0, 90, 0);  // body +z now points along world +x
  desc.useGravity = false;
  PhysicsBody* body = world.CreateBody(desc);
  ColliderDesc first;
  first.shape = ColliderShape::Box(Vec3(1));
  first.layer = 2;
  // Copies the shape too, so both boxes have the same volume and weigh the same in the centre of
  // mass checked at the end.
  ColliderDesc second = first;
  second.center = {0, 0, 3};  // world (13, 0, 0)
  second.layer = 4;
  // Seen from the origin along +x, the first box begins at 10 - 0.5 = 9.5 and the second at 13 -
  // 0.5 = 12.5.
  PhysicsCollider* a = world.AddCollider(*body, first);
  PhysicsCollider* b = world.AddCollider(*body, second);
  ASSERT_TRUE(a && b);

  PhysicsRaycastHit hit;
  ASSERT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, 50, PhysicsWorld::ALL_LAYERS, hit));
  EXPECT_EQ(hit.collider, a);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3);
  ASSERT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, 50, Mask(4), hit));
  EXPECT_EQ(hit.collider, b);
  EXPECT_NEAR(hit.distance, 12.5f, 1e-3);
  EXPECT_EQ(hit.body, body);
  // Neither child is on layer 3, so the ray passes through the body as a whole.
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}, 50, Mask(3), hit));
  // The body's origin stays where it was put, whatever its centre of mass.
  EXPECT_NEAR(body->position().x, 10.0f, 1e-4);
  // Two equal boxes at z = 0 and z = 3 balance at 1.5, given in the body's own space and so not
  // affected by its rotation.
  EXPECT_NEAR(body->centerOfMass().z, 1.5f, 1e-4);
}

// Two colliders use the same mesh data with different scales and positions, so neither may disturb
// the other's size or pose.
TEST(PhysicsRaycastTest, SharedMeshIsHitOnItsFrontFaceInEveryInstance) {
  PhysicsWorld world;
  const auto quad = FloorQuad(1.0f);
  ASSERT_TRUE(quad);
  const Made small = Add(world, PhysicsBody::Type::Static, {0, 0, 0}, ColliderShape::Mesh(quad));
  // Scaling the half size of 1 by 5 makes this instance span x from 15 to 25 and z from -5 to 5,
  // at height 2.
  const Made big = Add(world, PhysicsBody::Type::Static, {20, 2, 0}, ColliderShape::Mesh(quad, Vec3(5, 1, 5)));
  ASSERT_TRUE(small.collider && big.collider);

  PhysicsRaycastHit hit;
  ASSERT_TRUE(world.Raycast({0.5f, 3, 0.5f}, {0, -1, 0}, 10, PhysicsWorld::ALL_LAYERS, hit));
  EXPECT_EQ(hit.collider, small.collider);
  EXPECT_NEAR(hit.distance, 3.0f, 1e-4);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4);
  // Scaled instance: 4 units off its centre is inside only because of the scale.
  ASSERT_TRUE(world.Raycast({24, 5, 4}, {0, -1, 0}, 10, PhysicsWorld::ALL_LAYERS, hit));
  EXPECT_EQ(hit.collider, big.collider);
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-4);
  // x = 1.5 is past the small quad's edge at 1 and well short of the big one's at 15, so the ray
  // falls between them.
  EXPECT_FALSE(world.Raycast({1.5f, 3, 0}, {0, -1, 0}, 10, PhysicsWorld::ALL_LAYERS, hit));
  // From below the back face is passed through unless asked for.
  EXPECT_FALSE(world.Raycast({0.5f, -3, 0.5f}, {0, 1, 0}, 10, PhysicsWorld::ALL_LAYERS, hit));
  // With back faces on, the normal is turned towards the ray's origin: the quad faces up, but a
  // ray from below gets a normal pointing down.
  world.SetQueriesHitBackfaces(true);
  ASSERT_TRUE(world.Raycast({0.5f, -3, 0.5f}, {0, 1, 0}, 10, PhysicsWorld::ALL_LAYERS, hit));
  EXPECT_NEAR(hit.normal.y, -1.0f, 1e-4);
}

// Normals do not scale like points. A stretched mesh needs its normals adjusted for the scale, and
// a mirrored one also reverses its winding, so each case checks slope and facing together.
TEST(PhysicsRaycastTest, StretchedAndMirroredMeshesReportTrueNormals) {
  // A ramp rising along +x: (0,0,0) to (1,1,0), wide in z, facing up and back.
  const auto ramp = TriangleMeshData::Create({{0, 0, -5}, {0, 0, 5}, {1, 1, 5}, {1, 1, -5}}, {0, 1, 2, 0, 2, 3});
  ASSERT_TRUE(ramp);
  struct Case {
    Vec3 scale;
    Vec3 origin;
    Vec3 normal;
  };
  // Components of the unit normals: 0.7071 for the 45 degree ramp, 0.4472 for the stretched one.
  const float s2 = std::sqrt(0.5f);
  const float s5 = 1.0f / std::sqrt(5.0f);
  // With x scaled by 2 the slope runs along (2,1,0), whose perpendicular is (-1,2,0) / sqrt(5),
  // about (-0.447, 0.894). Scaling the original normal by 2 would wrongly tilt it the other way.
  // In the mirrored case the face must still point up, or the ray from above would pass through.
  const Case cases[] = {
      {{1, 1, 1}, {0.5f, 5, 0}, {-s2, s2, 0}},
      {{2, 1, 1}, {1.0f, 5, 0}, {-s5, 2 * s5, 0}},   // half as steep
      {{-1, 1, 1}, {-0.5f, 5, 0}, {s2, s2, 0}},      // mirrored: rises along -x
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale x " << c.scale.x);
    // A new world for each case, so that only one ramp stands under the ray.
    PhysicsWorld world;
    Add(world, PhysicsBody::Type::Static, {0, 0, 0}, ColliderShape::Mesh(ramp, c.scale));
    PhysicsRaycastHit hit;
    ASSERT_TRUE(world.Raycast(c.origin, {0, -1, 0}, 10, PhysicsWorld::ALL_LAYERS, hit));
    // Each origin is above the middle of its ramp (0.5 of 1, 1 of 2, -0.5 of -1), so the hit
    // height is 0.5 in all three cases.
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4);
    EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4);
    EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4);
  }
}

// No Step runs in this test. Moves and destruction must reach the structure that ray casts search
// straight away, even for a static body.
TEST(PhysicsRaycastTest, MovedBodiesAreFoundWhereTheyAreNow) {
  PhysicsWorld world;
  const Made box = StaticBox(world, {0, 0, 5}, Vec3(1));
  const Made mover = Add(world, PhysicsBody::Type::Kinematic, {50, 0, 0}, ColliderShape::Sphere(0.5f));
  box.body->SetPosition({0, 0, 20});
  mover.body->SetPosition({0, 0, 10});
  PhysicsRaycastHit hit;
  ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 50, PhysicsWorld::ALL_LAYERS, hit));
  EXPECT_EQ(hit.collider, mover.collider);
  // The sphere's surface is at 10 - 0.5. Once it is destroyed, the ray reaches the box at its new
  // place, 20 - 0.5 = 19.5.
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3);
  world.DestroyBody(mover.body);
  ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 50, PhysicsWorld::ALL_LAYERS, hit));
  EXPECT_EQ(hit.collider, box.collider);
  EXPECT_NEAR(hit.distance, 19.5f, 1e-3);
}

// The single ray cast serves as the reference: for each direction the fan must give the same hit
// or miss and the same result, whatever the mask, reach or trigger setting.
TEST(PhysicsRaycastTest, FanAnswersEachRayAsASeparateRayWould) {
  PhysicsWorld world;
  const auto quad = FloorQuad(10.0f);
  ASSERT_TRUE(quad);
  // Things all around the origin, some close, some past the fan's reach, on two layers.
  Add(world, PhysicsBody::Type::Static, {0, -1, 0}, ColliderShape::Mesh(quad));
  StaticBox(world, {0, 0, 1.5f}, Vec3(1), 0);
  StaticBox(world, {1.2f, 0, 0}, Vec3(0.4f), 3);
  StaticBox(world, {-1.5f, 0.5f, -0.5f}, Vec3(0.5f, 2, 0.5f), 0);
  StaticBox(world, {0, 0, -2.4f}, Vec3(0.2f), 0, true);  // a trigger
  StaticBox(world, {0, 0, 30}, Vec3(1), 0);               // out of reach
  Add(world, PhysicsBody::Type::Kinematic, {0.9f, 0.9f, 0.9f}, ColliderShape::Sphere(0.3f), 3);

  std::vector<Vec3> directions;
  // Yaw goes once round the circle in steps of 15 degrees while pitch cycles through -40, 0 and
  // 25. Lengths vary from 2 to 5, so a fan that forgot to normalise directions would disagree with
  // the single rays.
  for (int i = 0; i < 24; ++i) {
    const float yaw = 15.0f * static_cast<float>(i);
    const float pitch = i % 3 == 0 ? -40.0f : (i % 3 == 1 ? 0.0f : 25.0f);
    directions.push_back(math::Euler(pitch, yaw, 0.0f) * Vec3(0, 0, 2.0f + static_cast<float>(i % 4)));
  }
  // Aimed from the origin used below: (0.1, 0.2, -0.1) + (1.1, -0.2, 0.1) = (1.2, 0, 0), the
  // centre of the small box. The next one adds up to (0.9, 0.9, 0.9), the centre of the sphere.
  directions.push_back(Vec3(1.1f, -0.2f, 0.1f));  // at the small box
  directions.push_back(Vec3(0.8f, 0.7f, 1.0f));   // at the sphere
  directions.push_back(Vec3(0.0f));               // hits nothing, as a single ray would
  struct Case {
    uint32_t mask;
    float reach;
    PhysicsWorld::TriggerQuery triggers;
  };
  // The first two cases differ only in whether the trigger at z = -2.4 may be hit. The last has a
  // reach long enough for the far box at z = 30.
  const Case cases[] = {
      {PhysicsWorld::ALL_LAYERS, 3.0f, PhysicsWorld::TriggerQuery::Ignore},
      {PhysicsWorld::ALL_LAYERS, 3.0f, PhysicsWorld::TriggerQuery::Collide},
      {Mask(3), 3.0f, PhysicsWorld::TriggerQuery::Ignore},
      {Mask(0), 1.2f, PhysicsWorld::TriggerQuery::Ignore},
      {PhysicsWorld::ALL_LAYERS, 100.0f, PhysicsWorld::TriggerQuery::Ignore},
  };
  const Vec3 origin(0.1f, 0.2f, -0.1f);
  const int count = static_cast<int>(directions.size());
  // The result array below has MAX_FAN_RAYS entries, so more directions than that would write past
  // its end.
  ASSERT_LE(count, PhysicsWorld::MAX_FAN_RAYS);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << c.mask << " reach " << c.reach);
    PhysicsRaycastHit fan[PhysicsWorld::MAX_FAN_RAYS];
    // Bit i of the returned mask says whether ray i hit. Only entries whose bit is set are read.
    const uint32_t hitMask = world.RaycastFan(origin, directions.data(), count, c.reach, c.mask, fan, c.triggers);
    int hits = 0;
    for (int i = 0; i < count; ++i) {
      SCOPED_TRACE(testing::Message() << "ray " << i);
      PhysicsRaycastHit single;
      const bool any = world.Raycast(origin, directions[static_cast<size_t>(i)], c.reach, c.mask, single, c.triggers);
      ASSERT_EQ((hitMask >> i) & 1u, any ? 1u : 0u);
      if (!any) continue;
      ++hits;
      EXPECT_EQ(fan[i].collider, single.collider);
      EXPECT_EQ(fan[i].body, single.body);
      // Compared exactly, with no tolerance: the fan has to arrive at the very same floats as the
      // single ray, not just at close ones.
      EXPECT_EQ(fan[i].distance, single.distance);
      EXPECT_EQ(fan[i].point, single.point);
      EXPECT_EQ(fan[i].normal, single.normal);
    }
    // Keeps the comparison meaningful: every case must contain at least one hit and one miss,
    // otherwise agreement would prove little.
    EXPECT_GT(hits, 0);
    EXPECT_LT(hits, count);
  }
}

// ---------------------------------------------------------------------------------------
// Overlap queries

TEST(PhysicsOverlapTest, SphereFindsEachColliderInRangeOnce) {
  PhysicsWorld world;
  const Made inside = StaticBox(world, {1, 0, 0}, Vec3(1), 1);
  // The centre is outside the query radius of 3, but the nearest point is at 3.2 - 0.5 = 2.7, so
  // the sphere counts. The test is against the shape, not the centre.
  const Made touching = Add(world, PhysicsBody::Type::Dynamic, {0, 0, 3.2f}, ColliderShape::Sphere(0.5f), 2);
  const Made otherLayer = StaticBox(world, {-1, 0, 0}, Vec3(1), 6);
  const Made outside = StaticBox(world, {10, 0, 0}, Vec3(1), 1);
  const Made trigger = StaticBox(world, {0, 1, 0}, Vec3(1), 1, true);
  // The plane is 2 units below the query centre: inside a radius of 3, outside a radius of 1.
  const Made floor = Add(world, PhysicsBody::Type::Static, {0, -2, 0}, ColliderShape::Mesh(FloorQuad(20)), 1);

  std::vector<PhysicsCollider*> found;
  // Returns how often a collider was listed, not just whether it was, so duplicates show up as 2
  // or more.
  auto has = [&found](const Made& m) {
    int n = 0;
    for (PhysicsCollider* c : found) n += c == m.collider;
    return n;
  };
  // The four are the near box, the sphere, the trigger and the floor. The box on layer 6 is close
  // enough but masked out, and the box at x = 10 is out of range.
  EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 3.0f, Mask(1) | Mask(2), found), 4);
  EXPECT_EQ(has(inside), 1);
  EXPECT_EQ(has(touching), 1);
  EXPECT_EQ(has(trigger), 1);
  EXPECT_EQ(has(floor), 1);  // many triangles, reported once
  EXPECT_EQ(has(otherLayer), 0);
  EXPECT_EQ(has(outside), 0);

  // The same vector is passed again and must be refilled from scratch; leftovers from the previous
  // call would make the trigger check below fail.
  EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 3.0f, Mask(1), found, PhysicsWorld::TriggerQuery::Ignore), 2);
  EXPECT_EQ(has(trigger), 0);
  // With radius 1 and all layers, the hits are the boxes at x = 1 and x = -1 and the trigger at y
  // = 1, whose near faces are each 0.5 away.
  EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 1.0f, PhysicsWorld::ALL_LAYERS, found), 3);
  EXPECT_EQ(has(otherLayer), 1);
  EXPECT_EQ(has(touching), 0);
  EXPECT_EQ(has(floor), 0);
  EXPECT_EQ(world.OverlapSphere({100, 0, 0}, 1.0f, PhysicsWorld::ALL_LAYERS, found), 0);
}

// ---------------------------------------------------------------------------------------
// Triggers

TEST(PhysicsTriggerTest, PassingThroughEntersOnceAndExitsOnce) {
  PhysicsWorld world;
  world.SetGravity({0, 0, 0});
  int tag = 0;
  const Made trigger = StaticBox(world, {0, 0, 0}, Vec3(2), 0, true, &tag);
  const Made ball = DynamicSphere(world, {-5, 0, 0}, 0.5f);
  ball.body->SetVelocity({6, 0, 0});
  TriggerCount count;
  for (int step = 0; step < 120; ++step) {
    world.Step(DT);
    CountTriggers(world, trigger.collider, ball.collider, step, count);
    for (const TriggerEvent& e : world.TriggerEvents()) EXPECT_EQ(e.triggerUserData, &tag);
  }
  EXPECT_EQ(count.enters, 1);
  EXPECT_EQ(count.exits, 1);
  EXPECT_LT(count.enterStep, count.exitStep);
  // Enter when the ball's leading edge reaches x = -1: 3.5 units at 6 per second.
  EXPECT_NEAR(count.enterStep * DT, 3.5f / 6.0f, 3 * DT);
  // Exit comes when the trailing edge leaves x = 1, with the centre at 1.5: 6.5 units at speed 6,
  // about 1.083 s or 65 steps. Three steps of slack allow for whole-step detection.
  EXPECT_NEAR(count.exitStep * DT, 6.5f / 6.0f, 3 * DT);
  EXPECT_NEAR(ball.body->velocity().x, 6.0f, 1e-4);  // triggers never push
}

// Walks one overlap through its possible endings and checks that each change gives a single event,
// delivered by the Step after the change.
TEST(PhysicsTriggerTest, DisablingOrDestroyingEndsTheOverlapOnce) {
  PhysicsWorld world;
  world.SetGravity({0, 0, 0});
  const Made trigger = StaticBox(world, {0, 0, 0}, Vec3(4), 0, true);
  const Made ball = DynamicSphere(world, {0, 0, 0}, 0.5f);
  world.Step(DT);
  ASSERT_EQ(world.TriggerEvents().size(), 1u);
  EXPECT_EQ(world.TriggerEvents()[0].kind, TriggerEvent::Kind::Enter);
  world.Step(DT);
  EXPECT_TRUE(world.TriggerEvents().empty());  // staying inside reports nothing

  // Disabling reports nothing by itself; the Exit appears in the next Step. Both colliders still
  // exist, so the event can name them both.
  trigger.collider->SetEnabled(false);
  world.Step(DT);
  ASSERT_EQ(world.TriggerEvents().size(), 1u);
  EXPECT_EQ(world.TriggerEvents()[0].kind, TriggerEvent::Kind::Exit);
  EXPECT_EQ(world.TriggerEvents()[0].trigger, trigger.collider);
  EXPECT_EQ(world.TriggerEvents()[0].other, ball.collider);
  world.Step(DT);
  EXPECT_TRUE(world.TriggerEvents().empty());

  // The ball has not moved, yet a new Enter is due because the earlier Exit closed the overlap.
  trigger.collider->SetEnabled(true);
  world.Step(DT);
  ASSERT_EQ(world.TriggerEvents().size(), 1u);
  EXPECT_EQ(world.TriggerEvents()[0].kind, TriggerEvent::Kind::Enter);

  // The Exit must still arrive so that listeners can keep their counts balanced, but the destroyed
  // side is reported as null, along with its user data, because there is no object left to point
  // at.
  world.DestroyCollider(ball.collider);
  world.Step(DT);
  ASSERT_EQ(world.TriggerEvents().size(), 1u);
  const TriggerEvent& exit = world.TriggerEvents()[0];
  EXPECT_EQ(exit.kind, TriggerEvent::Kind::Exit);
  EXPECT_EQ(exit.trigger, trigger.collider);
  EXPECT_EQ(exit.other, nullptr);
  EXPECT_EQ(exit.otherUserData, nullptr);
  // The null Exit must not be repeated: the pair has to be forgotten once it is reported.
  for (int i = 0; i < 5; ++i) {
    world.Step(DT);
    EXPECT_TRUE(world.TriggerEvents().empty());
  }
}

TEST(PhysicsTriggerTest, DestroyingWhileReadingEventsNullsTheLaterOnes) {
  PhysicsWorld world;
  world.SetGravity({0, 0, 0});
  const Made trigger = StaticBox(world, {0, 0, 0}, Vec3(4), 0, true);
  // Both balls are inside the trigger from the start, and at x = -1 and x = 1 with radius 0.5 they
  // do not touch each other.
  const Made first = DynamicSphere(world, {-1, 0, 0}, 0.5f);
  const Made second = DynamicSphere(world, {1, 0, 0}, 0.5f);
  world.Step(DT);
  ASSERT_EQ(world.TriggerEvents().size(), 2u);
  // A pick-up handler destroys whatever it touched, including what a later event names.
  world.DestroyBody(second.body);
  // Destroying the body edits the events already listed: both entries stay, and the one that named
  // it now holds null. Nulls are counted because the order of the two events is not assumed.
  int nulls = 0;
  for (const TriggerEvent& e : world.TriggerEvents()) {
    EXPECT_EQ(e.trigger, trigger.collider);
    if (e.other == nullptr) ++nulls; else EXPECT_EQ(e.other, first.collider);
  }
  EXPECT_EQ(nulls, 1);
  // The destroyed ball's overlap ends in the following Step with one Exit, while the ball still
  // inside reports nothing.
  world.Step(DT);
  ASSERT_EQ(world.TriggerEvents().size(), 1u);
  EXPECT_EQ(world.TriggerEvents()[0].kind, TriggerEvent::Kind::Exit);
  EXPECT_EQ(world.TriggerEvents()[0].other, nullptr);
}

// Neither body is dynamic here. The overlap has to be found although nothing in the pair is moved
// by forces.
TEST(PhysicsTriggerTest, KinematicMovementEntersAndLeavesAStaticTrigger) {
  PhysicsWorld world;
  const Made trigger = StaticBox(world, {0, 0, 0}, Vec3(2), 0, true);
  const Made mover = Add(world, PhysicsBody::Type::Kinematic, {-6, 0, 0}, ColliderShape::Box(Vec3(1)));
  TriggerCount count;
  for (int step = 0; step < 120; ++step) {
    // After step s the centre is at -6 + 0.1 * (s + 1). It reaches -1.5 at s = 44 and 1.5 at s =
    // 74, so the events are expected near those steps, within one step of rounding.
    mover.body->SetPosition({-6 + 0.1f * (step + 1), 0, 0});
    world.Step(DT);
    CountTriggers(world, trigger.collider, mover.collider, step, count);
  }
  EXPECT_EQ(count.enters, 1);
  EXPECT_EQ(count.exits, 1);
  // Overlap begins once the mover's face passes x = -1 (centre -1.5) and ends past x = 1.5.
  EXPECT_NEAR(count.enterStep, 44, 1);
  EXPECT_NEAR(count.exitStep, 75, 1);
  // 120 moves of 0.1 from -6 end at 6: the trigger did not hold the mover back.
  EXPECT_NEAR(mover.body->position().x, 6.0f, 1e-4);
}

TEST(PhysicsTriggerTest, TriggerOnAMovingBodyFollowsIt) {
  PhysicsWorld world;
  world.SetGravity({0, 0, 0});
  // A pawn: kinematic body with a solid box and a pick-up trigger around it.
  BodyDesc desc;
  desc.type = PhysicsBody::Type::Kinematic;
  desc.position = {-10, 0, 0};
  PhysicsBody* pawn = world.CreateBody(desc);
  ColliderDesc solid;
  solid.shape = ColliderShape::Box(Vec3(1));
  ColliderDesc sensor;
  sensor.shape = ColliderShape::Sphere(1.5f);
  sensor.isTrigger = true;
  world.AddCollider(*pawn, solid);
  PhysicsCollider* pickup = world.AddCollider(*pawn, sensor);
  // The coin is solid and does not move; the sensor that detects it travels with the pawn.
  const Made coin = StaticBox(world, {0, 0, 0}, Vec3(0.2f), 0, false);
  TriggerCount count;
  for (int step = 0; step < 60; ++step) {
    // 60 steps of 0.4 carry the pawn from -10 to 14, right over the coin at 0. The sensor must be
    // tested at its body's new pose each step for the overlap to begin and end.
    pawn->SetPosition({-10 + 0.4f * (step + 1), 0, 0});
    world.Step(DT);
    CountTriggers(world, pickup, coin.collider, step, count);
  }
  EXPECT_EQ(count.enters, 1);
  EXPECT_EQ(count.exits, 1);
  EXPECT_TRUE(world.ContactEvents().empty());  // kinematic against static: nothing to push
}

// ---------------------------------------------------------------------------------------
// Contacts

TEST(PhysicsContactTest, FallingSphereReportsItsImpact) {
  PhysicsWorld world;
  int floorTag = 0;
  const Made floor = StaticBox(world, {0, -0.5f, 0}, {10, 1, 10}, 0, false, &floorTag);
  // The gap between the ball's lowest point and the floor's top at y = 0, so the centre starts one
  // radius higher, at 5.5.
  const float drop = 5.0f;
  const Made ball = DynamicSphere(world, {0, drop + 0.5f, 0}, 0.5f);
  ball.body->SetMass(2.0f);

  const ContactEvent* enter = nullptr;
  ContactEvent copy;
  int enters = 0;
  // The fall takes sqrt(2 * 5 / 9.81), about 1.01 s, so four seconds leave time for the ball to
  // land and settle.
  for (int step = 0; step < 240; ++step) {
    world.Step(DT);
    enters += CountContacts(world, ContactEvent::Kind::Enter);
    // Only the first Enter is kept, and it is copied at once because the next Step refills the
    // event list. Later the pointer serves only as a flag that a hit was seen.
    if (!enter && (enter = FindContact(world, ContactEvent::Kind::Enter, floor.collider, ball.collider))) copy = *enter;
  }
  ASSERT_TRUE(enter);
  EXPECT_EQ(enters, 1);
  // The ball may be either side of the pair. Velocity, impulse and normal are given for a relative
  // to b, so they are negated when the ball is b.
  const bool ballIsA = copy.a == ball.collider;
  EXPECT_EQ(ballIsA ? copy.userDataB : copy.userDataA, &floorTag);
  // About 9.90 units per second from v = sqrt(2 g h). The event must carry the speed before the
  // impact, since the ball has already been stopped when the event is read.
  const float expectedSpeed = std::sqrt(2 * G * drop);
  const Vec3 ballRelative = ballIsA ? copy.relativeVelocity : -copy.relativeVelocity;
  EXPECT_NEAR(ballRelative.y, -expectedSpeed, 0.05f * expectedSpeed);
  EXPECT_NEAR(ballRelative.x, 0.0f, 1e-3);
  const Vec3 impulseOnBall = ballIsA ? copy.impulse : -copy.impulse;
  // Stopping a mass of 2 at 9.90 takes an impulse of about 19.8; at least 80 percent of it must
  // show in the event.
  EXPECT_GT(impulseOnBall.y, 0.8f * 2.0f * expectedSpeed);
  ASSERT_GE(copy.pointCount, 1);
  // Midway between the surfaces, which overlap by at most one step of travel.
  EXPECT_NEAR(copy.points[0].point.y, 0.0f, expectedSpeed * DT);
  EXPECT_NEAR((ballIsA ? copy.points[0].normal : -copy.points[0].normal).y, 1.0f, 1e-3);
  EXPECT_GT(copy.points[0].impulse, 0.0f);

  // Resting: Stay every step, then Exit once when lifted away.
  world.Step(DT);
  EXPECT_TRUE(FindContact(world, ContactEvent::Kind::Stay, floor.collider, ball.collider));
  EXPECT_NEAR(ball.body->position().y, 0.5f, 0.02f);
  // Lifts the ball clear of the floor without passing through the space between. The pair's Exit
  // is due in the next Step, and by the one after that nothing is left to report.
  ball.body->Teleport({0, 3, 0}, Quat(1, 0, 0, 0));
  world.Step(DT);
  EXPECT_TRUE(FindContact(world, ContactEvent::Kind::Exit, floor.collider, ball.collider));
  world.Step(DT);
  EXPECT_TRUE(world.ContactEvents().empty());
}

TEST(PhysicsContactTest, CompoundContactsNameTheChildThatWasHit) {
  PhysicsWorld world;
  BodyDesc desc;
  // The table floats: gravity does not act on it, and its mass of 100 keeps the ball's blow from
  // moving it much.
  desc.useGravity = false;
  desc.mass = 100.0f;
  PhysicsBody* table = world.CreateBody(desc);
  ColliderDesc left;
  left.shape = ColliderShape::Box({2, 1, 2});
  left.center = {-3, 0, 0};
  ColliderDesc right = left;
  // The right box spans x from 2 to 4 and the ball drops at x = 3, so a contact naming the left
  // box would mean that the children were mixed up.
  right.center = {3, 0, 0};
  PhysicsCollider* leftTop = world.AddCollider(*table, left);
  PhysicsCollider* rightTop = world.AddCollider(*table, right);
  const Made ball = DynamicSphere(world, {3, 3, 0}, 0.5f);

  bool hitRight = false;
  for (int step = 0; step < 90; ++step) {
    world.Step(DT);
    // Enter is reported in just one step, so the flag keeps the result once it has been seen.
    hitRight = hitRight || FindContact(world, ContactEvent::Kind::Enter, rightTop, ball.collider);
    EXPECT_FALSE(FindContact(world, ContactEvent::Kind::Enter, leftTop, ball.collider));
  }
  EXPECT_TRUE(hitRight);
  // Half the box height plus the ball's radius is 0.5 + 0.5 = 1. It is measured from the
  // collider's current centre because the struck table drifts downwards.
  EXPECT_NEAR(ball.body->position().y - rightTop->worldCenter().y, 1.0f, 0.05f);  // resting on the right top
  EXPECT_NEAR(ball.body->position().x, 3.0f, 0.05f);
  EXPECT_LT(table->velocity().y, 0.0f);  // the heavy table took a little of the blow
}

TEST(PhysicsContactTest, KinematicBodyPushesDynamicAndReportsTheContact) {
  PhysicsWorld world;
  world.SetGravity({0, 0, 0});
  const Made pusher = Add(world, PhysicsBody::Type::Kinematic, {-3, 0, 0}, ColliderShape::Box(Vec3(1)));
  const Made ball = DynamicSphere(world, {0, 0, 0}, 0.5f);
  bool entered = false;
  for (int step = 0; step < 60; ++step) {
    // Only positions are set, at 4 units per second. The world has to work out the body's velocity
    // from the change per step; otherwise the contact would report no speed and the ball would not
    // be driven along properly.
    pusher.body->SetPosition({-3 + 4.0f * DT * (step + 1), 0, 0});
    world.Step(DT);
    if (const ContactEvent* e = FindContact(world, ContactEvent::Kind::Enter, pusher.collider, ball.collider)) {
      entered = true;
      const Vec3 pusherRelative = e->a == pusher.collider ? e->relativeVelocity : -e->relativeVelocity;
      EXPECT_NEAR(pusherRelative.x, 4.0f, 0.1f);
    }
  }
  EXPECT_TRUE(entered);
  EXPECT_GT(ball.body->velocity().x, 3.5f);
  // Touching centres are 0.5 + 0.5 = 1 apart; 0.9 allows for a little overlap but not for the
  // pusher passing through the ball.
  EXPECT_GT(ball.body->position().x, pusher.body->position().x + 0.9f);
}

TEST(PhysicsContactTest, IgnoredLayersPassThroughEachOther) {
  PhysicsWorld world;
  // Setting the pair (1, 2) must also apply to (2, 1), as the next check reads it in the other
  // order.
  world.IgnoreLayerCollision(1, 2);
  EXPECT_TRUE(world.GetIgnoreLayerCollision(2, 1));
  const Made floor = StaticBox(world, {0, -0.5f, 0}, {10, 1, 10}, 2);
  const Made ghost = DynamicSphere(world, {0, 2, 0}, 0.5f, 1);
  const Made solid = DynamicSphere(world, {3, 2, 0}, 0.5f, 3);
  // One body, two layers: only the child on a colliding layer touches the floor.
  BodyDesc desc;
  desc.position = {-3, 2, 0};
  PhysicsBody* mixed = world.CreateBody(desc);
  ColliderDesc low;
  low.shape = ColliderShape::Sphere(0.5f);
  low.layer = 1;
  // This child hangs one unit lower than the other, so it would be the first to land if its layer
  // were not ignored. The floor may only be touched by the child on layer 3.
  low.center = {0, -1, 0};
  ColliderDesc high = low;
  high.layer = 3;
  high.center = {1, 0, 0};
  PhysicsCollider* lowChild = world.AddCollider(*mixed, low);
  PhysicsCollider* highChild = world.AddCollider(*mixed, high);
  bool highTouched = false;
  for (int step = 0; step < 120; ++step) {
    world.Step(DT);
    EXPECT_FALSE(FindContact(world, ContactEvent::Kind::Enter, floor.collider, ghost.collider));
    EXPECT_FALSE(FindContact(world, ContactEvent::Kind::Enter, floor.collider, lowChild));
    highTouched = highTouched || FindContact(world, ContactEvent::Kind::Enter, floor.collider, highChild);
  }
  // Free fall for 2 seconds from y = 2 ends near -17.6, so -5 shows clearly that the floor did not
  // stop the ghost.
  EXPECT_LT(ghost.body->position().y, -5.0f);
  EXPECT_NEAR(solid.body->position().y, 0.5f, 0.05f);
  EXPECT_TRUE(highTouched);
  // The body is held up by its layer 3 child, although the other child is free to sink through the
  // floor.
  EXPECT_GT(mixed->position().y, -1.0f);

  // Changing the matrix later takes effect for pairs already near each other.
  world.IgnoreLayerCollision(3, 2);
  // One second without support is a drop of about 4.9 from y = 0.5, far below the -1 checked next.
  // The existing contact must be let go, not just new ones refused.
  for (int step = 0; step < 60; ++step) world.Step(DT);
  EXPECT_LT(solid.body->position().y, -1.0f);
}

// ---------------------------------------------------------------------------------------
// Dynamics

TEST(PhysicsDynamicsTest, GravityIntegratesOneExactStepAtATime) {
  PhysicsWorld world;
  const Made ball = DynamicSphere(world, {0, 100, 0}, 0.5f);
  world.Step(0.1f);
  EXPECT_NEAR(ball.body->velocity().y, -G * 0.1f, 1e-4);  // one step of 0.1, not six of 1/60
  // Velocity is updated before position, so the first step already moves the ball by 0.981 * 0.1 =
  // 0.0981.
  EXPECT_NEAR(ball.body->position().y, 100 - G * 0.01f, 1e-4);
  for (int i = 1; i < 10; ++i) world.Step(0.1f);
  EXPECT_NEAR(ball.body->velocity().y, -G * 1.0f, 1e-3);
  // Step n moves the ball by n * G * 0.01, and 1 + 2 + ... + 10 = 55, so it drops 5.3955. The
  // exact continuous answer would be 4.905, so this value also tells the integration scheme apart.
  EXPECT_NEAR(ball.body->position().y, 100 - G * 0.01f * 55, 1e-3);  // semi-implicit Euler

  // The new gravity must reach bodies that already exist: 2 * 0.5 gives 1 unit per second along x
  // after the next step.
  world.SetGravity({2, 0, 0});
  EXPECT_EQ(world.gravity(), Vec3(2, 0, 0));
  world.Step(0.5f);
  EXPECT_NEAR(ball.body->velocity().x, 1.0f, 1e-4);

  ball.body->SetUseGravity(false);
  const Vec3 before = ball.body->velocity();
  world.Step(0.5f);
  EXPECT_NEAR(glm::length(ball.body->velocity() - before), 0.0f, 1e-4);
}

TEST(PhysicsDynamicsTest, RestingBodiesFallAsleepAndWakeWhenTouched) {
  PhysicsWorld world;
  StaticBox(world, {0, -0.5f, 0}, {10, 1, 10});
  const Made box = Add(world, PhysicsBody::Type::Dynamic, {0, 1, 0}, ColliderShape::Box(Vec3(1)));
  // Four seconds: enough to fall half a unit, settle and remain still long enough to be put to
  // sleep.
  for (int i = 0; i < 4 * 60; ++i) world.Step(DT);
  EXPECT_TRUE(box.body->IsSleeping());
  EXPECT_NEAR(box.body->position().y, 0.5f, 0.02f);
  // A force on a sleeping body would have no effect unless adding it also woke the body, which is
  // checked before the Step.
  box.body->AddForce({0, 500, 0}, PhysicsBody::ForceMode::Force);
  EXPECT_FALSE(box.body->IsSleeping());
  world.Step(DT);
  EXPECT_GT(box.body->velocity().y, 0.0f);

  // Put to sleep in mid-air, it hangs there until woken.
  const Made hanging = DynamicSphere(world, {5, 5, 0}, 0.5f);
  // Put to sleep before its first Step, so gravity has not acted yet and the height can be
  // compared exactly with 5.
  hanging.body->Sleep();
  for (int i = 0; i < 30; ++i) world.Step(DT);
  EXPECT_TRUE(hanging.body->IsSleeping());
  EXPECT_FLOAT_EQ(hanging.body->position().y, 5.0f);
  // Something falling onto it wakes it.
  const Made hammer = DynamicSphere(world, {5, 7, 0}, 0.5f);
  for (int i = 0; i < 60; ++i) world.Step(DT);
  EXPECT_FALSE(hanging.body->IsSleeping());
  EXPECT_LT(hanging.body->position().y, 4.0f);
  (void)hammer;
}

TEST(PhysicsDynamicsTest, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    PhysicsBody::ForceMode mode;
    float expectedVelocity;  // after one step of 0.1 with force 10 on mass 2
  };
  // With force 10, mass 2 and a step of 0.1 the results are 0.5, 1, 5 and 10. All four differ, so
  // mixing up two modes cannot go unnoticed.
  const Case cases[] = {
      {PhysicsBody::ForceMode::Force, 10.0f / 2.0f * 0.1f},
      {PhysicsBody::ForceMode::Acceleration, 10.0f * 0.1f},
      {PhysicsBody::ForceMode::Impulse, 10.0f / 2.0f},
      {PhysicsBody::ForceMode::VelocityChange, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    PhysicsWorld world;
    world.SetGravity({0, 0, 0});
    const Made ball = DynamicSphere(world, {0, 0, 0}, 0.5f);
    ball.body->SetMass(2.0f);
    ball.body->AddForce({10, 0, 0}, c.mode);
    world.Step(0.1f);
    EXPECT_NEAR(ball.body->velocity().x, c.expectedVelocity, 1e-4);
    world.Step(0.1f);  // forces last one step, impulses are one-off
    EXPECT_NEAR(ball.body->velocity().x, c.expectedVelocity, 1e-4);
  }
}

TEST(PhysicsDynamicsTest, TorqueDragAndAngularSpeedLimit) {
  PhysicsWorld world;
  world.SetGravity({0, 0, 0});
  const Made ball = DynamicSphere(world, {0, 0, 0}, 0.5f);
  PhysicsBody& body = *ball.body;
  // Removes whatever angular drag a new body starts with, so that the speeds checked below are not
  // lowered by it.
  body.SetAngularDrag(0.0f);

  // Off-centre push: r x F = (1,0,0) x (0,0,10) = (0,-10,0).
  body.AddForceAtPosition({0, 0, 10}, {1, 0, 0}, PhysicsBody::ForceMode::Impulse);
  // Read before any Step: an impulse changes the velocity at once.
  EXPECT_NEAR(body.velocity().z, 10.0f, 1e-4);
  EXPECT_LT(body.angularVelocity().y, -1.0f);
  EXPECT_NEAR(body.angularVelocity().x, 0.0f, 1e-4);
  // A point's velocity is v + w x r. With w = (0, wy, 0) and r = (1, 0, 0) the z part is 10 - wy,
  // and since wy is negative this point moves faster than the centre.
  EXPECT_NEAR(body.GetPointVelocity({1, 0, 0}).z, 10.0f - body.angularVelocity().y * -1.0f * -1.0f, 1e-3);

  // The limit applies to the length of the angular velocity. It is enforced during a Step after a
  // large torque and also directly in the setter, where 50 becomes 3.
  body.SetMaxAngularVelocity(3.0f);
  body.AddTorque({0, 0, 1000}, PhysicsBody::ForceMode::Impulse);
  world.Step(DT);
  EXPECT_NEAR(glm::length(body.angularVelocity()), 3.0f, 1e-3);
  body.SetAngularVelocity({0, 50, 0});
  EXPECT_NEAR(body.angularVelocity().y, 3.0f, 1e-4);

  // Drag: v -= k v dt each step.
  body.SetVelocity({10, 0, 0});
  body.SetDrag(2.0f);
  body.SetAngularDrag(1.0f);
  world.Step(0.1f);
  // 10 - 2 * 10 * 0.1 = 8 for the linear part, and 3 - 1 * 3 * 0.1 = 2.7 for the spin. An
  // exponential falloff would give about 8.19 and fail.
  EXPECT_NEAR(body.velocity().x, 8.0f, 1e-4);
  EXPECT_NEAR(body.angularVelocity().y, 2.7f, 1e-4);
}

TEST(PhysicsDynamicsTest, CentreOfMassFollowsCollidersUntilSet) {
  PhysicsWorld world;
  world.SetGravity({0, 0, 0});
  BodyDesc desc;
  desc.position = {5, 0, 0};
  desc.rotation = math::Euler(0, 90, 0);
  PhysicsBody* body = world.CreateBody(desc);
  ColliderDesc piece;
  piece.shape = ColliderShape::Box(Vec3(1));
  world.AddCollider(*body, piece);
  piece.center = {0, 0, 2};
  world.AddCollider(*body, piece);
  // Equal boxes at z = 0 and z = 2 balance at z = 1. The body's turn maps that to world x = 5 + 1
  // = 6.
  EXPECT_NEAR(body->centerOfMass().z, 1.0f, 1e-4);
  EXPECT_NEAR(body->worldCenterOfMass().x, 6.0f, 1e-4);  // body +z is world +x

  // Moving the centre of mass must leave the body's origin and colliders in place: position stays
  // at x = 5 and only the world centre of mass changes, to 5.25.
  body->SetCenterOfMass({0, 0, 0.25f});
  EXPECT_NEAR(body->centerOfMass().z, 0.25f, 1e-4);
  EXPECT_NEAR(body->position().x, 5.0f, 1e-4);
  EXPECT_NEAR(body->worldCenterOfMass().x, 5.25f, 1e-4);
  // A push through the centre of mass does not spin.
  body->AddForceAtPosition({0, 10, 0}, body->worldCenterOfMass(), PhysicsBody::ForceMode::Impulse);
  EXPECT_NEAR(glm::length(body->angularVelocity()), 0.0f, 1e-4);
  // Drops the value set by hand and goes back to the one computed from the colliders.
  body->ResetCenterOfMass();
  EXPECT_NEAR(body->centerOfMass().z, 1.0f, 1e-4);
  EXPECT_NEAR(body->position().x, 5.0f, 1e-4);
}

// Rebuilding a body after a collider is switched works from scratch lists shared by the
// world: each body's centre of mass comes from its own colliders and their masses alone.
TEST(PhysicsDynamicsTest, SwitchingCollidersRebuildsEachBodyFromItsOwnColliders) {
  PhysicsWorld world;
  world.SetGravity({0, 0, 0});
  // The first box has size 1 and sits at the body's origin; the second has the given offset and
  // size. Returns the body with its second collider, the one that is switched on and off.
  auto twoBoxes = [&world](float secondAt, float secondSize) {
    PhysicsBody* body = world.CreateBody(BodyDesc{});
    ColliderDesc piece;
    piece.shape = ColliderShape::Box(Vec3(1));
    world.AddCollider(*body, piece);
    piece.center = {0, 0, secondAt};
    piece.shape = ColliderShape::Box(Vec3(secondSize));
    return std::make_pair(body, world.AddCollider(*body, piece));
  };
  // Mass shares follow volume: size 2 gives 8 against 1, and (1 * 0 + 8 * 9) / 9 = 8. The bodies
  // overlap at the origin, but no Step is taken, so they do not push each other.
  const auto [heavy, heavyEnd] = twoBoxes(9.0f, 2.0f);  // masses 1 and 8: centre at z = 8
  const auto [light, lightEnd] = twoBoxes(2.0f, 1.0f);  // equal masses: centre at z = 1
  EXPECT_NEAR(heavy->centerOfMass().z, 8.0f, 1e-4);
  EXPECT_NEAR(light->centerOfMass().z, 1.0f, 1e-4);

  // The rebuild happens inside SetEnabled, with no Step. With only the box at the origin left, the
  // centre returns to 0.
  lightEnd->SetEnabled(false);
  EXPECT_NEAR(light->centerOfMass().z, 0.0f, 1e-4);
  lightEnd->SetEnabled(true);
  EXPECT_NEAR(light->centerOfMass().z, 1.0f, 1e-4);
  heavyEnd->SetEnabled(false);
  EXPECT_NEAR(heavy->centerOfMass().z, 0.0f, 1e-4);
  heavyEnd->SetEnabled(true);
  EXPECT_NEAR(heavy->centerOfMass().z, 8.0f, 1e-4);
  // Read again after the other body's rebuilds, to show that they did not change this one.
  EXPECT_NEAR(light->centerOfMass().z, 1.0f, 1e-4);
}

// Taking a body out of the simulation must end its contacts, stop its motion and hide it from
// queries, and putting it back must restore all three.
TEST(PhysicsDynamicsTest, BodiesOutOfTheSimulationNeitherMoveNorTouch) {
  PhysicsWorld world;
  const Made floor = StaticBox(world, {0, -0.5f, 0}, {10, 1, 10});
  const Made ball = DynamicSphere(world, {0, 0.5f, 0}, 0.5f);
  world.Step(DT);
  ASSERT_TRUE(FindContact(world, ContactEvent::Kind::Enter, floor.collider, ball.collider));
  ball.body->SetVelocity({1, 0, 0});
  ball.body->SetSimulated(false);
  EXPECT_FALSE(ball.body->simulated());
  world.Step(DT);
  EXPECT_TRUE(FindContact(world, ContactEvent::Kind::Exit, floor.collider, ball.collider));
  for (int i = 0; i < 30; ++i) world.Step(DT);
  // At the speed of 1 it was given, 31 steps would have carried the ball about 0.52 along x had it
  // still been simulated.
  EXPECT_NEAR(ball.body->position().x, 0.0f, 1e-3);
  PhysicsRaycastHit hit;
  ASSERT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}, 10, PhysicsWorld::ALL_LAYERS, hit));
  // The ray comes straight down through the ball's position and would meet the ball first if
  // queries still saw it.
  EXPECT_EQ(hit.collider, floor.collider);
  ball.body->SetSimulated(true);
  world.Step(DT);
  EXPECT_TRUE(FindContact(world, ContactEvent::Kind::Enter, floor.collider, ball.collider));
  // The velocity set before removal is still there. The tolerance leaves room for friction during
  // the one step on the floor.
  EXPECT_NEAR(ball.body->velocity().x, 1.0f, 0.1f);  // its state was kept
}

TEST(PhysicsDynamicsTest, KinematicSwitchFreezesAndReleasesTheBody) {
  PhysicsWorld world;
  const Made wreck = DynamicSphere(world, {0, 10, 0}, 0.5f);
  for (int i = 0; i < 10; ++i) world.Step(DT);
  const float fallen = wreck.body->position().y;
  EXPECT_LT(fallen, 10.0f);
  wreck.body->SetKinematic(true);
  EXPECT_TRUE(wreck.body->isKinematic());
  for (int i = 0; i < 30; ++i) world.Step(DT);
  // Gravity no longer moves the body and no speed from the fall is left to carry it on, so the
  // height must not change.
  EXPECT_FLOAT_EQ(wreck.body->position().y, fallen);
  wreck.body->SetKinematic(false);
  // Set after the switch back to dynamic, so the launch speed is known: one step of gravity leaves
  // 5 - 0.1635 = 4.8365.
  wreck.body->SetVelocity({0, 5, 0});
  world.Step(DT);
  EXPECT_NEAR(wreck.body->velocity().y, 5.0f - G * DT, 1e-4);
  EXPECT_GT(wreck.body->position().y, fallen);
}

// ---------------------------------------------------------------------------------------
// Bad input

TEST(PhysicsValidationTest, BadCollidersAreRejectedWithAReason) {
  // The errors are expected, so they are kept out of the test output. The log is shared by the
  // whole program, so echo is turned on again at the end.
  Log::SetEcho(false);
  Log::Clear();
  PhysicsWorld world;
  BodyDesc dynamicDesc;
  PhysicsBody* moving = world.CreateBody(dynamicDesc);
  BodyDesc staticDesc;
  staticDesc.type = PhysicsBody::Type::Static;
  PhysicsBody* fixed = world.CreateBody(staticDesc);

  struct Case {
    const char* name;
    PhysicsBody* body;
    ColliderDesc desc;
    // A piece of text that the logged error must contain, so a collider rejected for a different
    // reason fails the test.
    const char* error;
  };
  ColliderDesc flatBox;
  flatBox.shape = ColliderShape::Box({1, 0, 1});
  ColliderDesc noRadius;
  noRadius.shape = ColliderShape::Sphere(0);
  ColliderDesc badLayer;
  badLayer.shape = ColliderShape::Sphere(1);
  // Layers are bits of a 32 bit mask, so 31 is the last usable one.
  badLayer.layer = 32;
  ColliderDesc movingMesh;
  // The mesh itself is valid; only the moving body makes this collider unacceptable.
  movingMesh.shape = ColliderShape::Mesh(FloorQuad(1));
  ColliderDesc noMesh;
  noMesh.shape = ColliderShape::Mesh(nullptr);
  const Case cases[] = {
      {"flat box", fixed, flatBox, "box size"},
      {"sphere", moving, noRadius, "sphere radius"},
      {"layer", moving, badLayer, "layer 32"},
      {"mesh on dynamic", moving, movingMesh, "static body"},
      {"no mesh", fixed, noMesh, "no mesh data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case so that the count of 1 covers this call alone.
    Log::Clear();
    EXPECT_EQ(world.AddCollider(*c.body, c.desc), nullptr);
    EXPECT_EQ(Log::ErrorCount(c.error), 1);
  }
  // A rejected collider must leave no trace on the body it was meant for.
  EXPECT_EQ(moving->colliderCount(), 0);

  std::string why;
  // Index 2 needs three vertices, but only two are given. Creation fails with a null result and
  // writes the reason to the string. The second call has enough vertices but two indices, which do
  // not form a triangle.
  EXPECT_FALSE(TriangleMeshData::Create({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}, &why));
  EXPECT_NE(why.find("past the vertices"), std::string::npos);
  EXPECT_FALSE(TriangleMeshData::Create({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}, &why));
  EXPECT_NE(why.find("multiple of 3"), std::string::npos);
  Log::Clear();
  // A static body refuses the switch: an error is logged and the type stays as it was.
  fixed->SetKinematic(true);
  EXPECT_EQ(Log::ErrorCount("static body"), 1);
  EXPECT_EQ(fixed->type(), PhysicsBody::Type::Static);
  Log::SetEcho(true);
}

// Bullet's pool of contact manifolds is kept small (it is made and touched whole with the
// world); a world with more touching pairs than it holds takes the rest from the allocator.
TEST(PhysicsWorldMemoryTest, MoreTouchingPairsThanThePoolHoldsStillTouch) {
  PhysicsWorld world;
  physics_detail::WorldBullet& bullet = world.bullet();
  // Confirms that the configured pool size really reached Bullet, so that the ball count below
  // does exceed the pool.
  EXPECT_EQ(bullet.config.getPersistentManifoldPool()->getMaxCount(), physics_detail::WorldBullet::MANIFOLD_POOL);
  const Made floor = StaticBox(world, Vec3(0.0f, -0.5f, 0.0f), Vec3(80.0f, 1.0f, 80.0f));
  // Balls of diameter 1 stand 2 units apart from -35 to 35, inside the floor's 40 on each side.
  // Starting at 0.49 they sink 0.01 into the floor, so each touches it from the first step.
  const int side = 36;  // 1,296 balls resting on the floor, none touching another
  // If the pool grows to 1,296 or more, this stops compiling instead of letting the test pass
  // without overflowing the pool; side then has to grow too.
  static_assert(side * side > physics_detail::WorldBullet::MANIFOLD_POOL);
  std::vector<Made> balls;
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j)
      balls.push_back(DynamicSphere(world, Vec3(-35.0f + 2.0f * float(i), 0.49f, -35.0f + 2.0f * float(j)), 0.5f));
  world.Step(DT);
  // The first Step reports Enter for each pair, the second reports Stay, which is the kind counted
  // below.
  world.Step(DT);
  // Each ball needs a manifold with the floor, so this many can only be live if the ones beyond
  // the pool were created as well.
  EXPECT_GE(bullet.dispatcher.getNumManifolds(), side * side);
  int touching = 0;
  for (const Made& ball : balls)
    touching += FindContact(world, ContactEvent::Kind::Stay, floor.collider, ball.collider) ? 1 : 0;
  EXPECT_EQ(touching, side * side) << "every ball stands on the floor";
  for (const Made& ball : balls) EXPECT_NEAR(ball.body->position().y, 0.5f, 0.02f);
}

// Storage sized by a running total of created objects would keep growing as levels are loaded and
// dropped. Slots freed by destroyed objects have to be used again.
TEST(PhysicsWorldMemoryTest, SolverRoomFollowsTheObjectsAliveNotEveryObjectEverMade) {
  PhysicsWorld world;
  StaticBox(world, Vec3(0.0f), Vec3(50.0f, 1.0f, 50.0f));
  // A long session: level after level of bodies built, stepped and torn down.
  for (int level = 0; level < 200; ++level) {
    std::vector<Made> made;
    for (int i = 0; i < 10; ++i) made.push_back(DynamicSphere(world, Vec3(float(i), 3.0f, 0.0f), 0.5f));
    // Steps while the bodies are alive, so that room for them is really reserved before they go.
    world.Step(1.0f / 120.0f);
    // Only the ground is left when the next level starts, so the number of live objects does not
    // build up from one level to the next.
    for (const Made& m : made) world.DestroyBody(m.body);
  }
  // Eleven objects at once at most (twelve with the ground's collider): room for a few dozen,
  // never for the 4,000 made over the session.
  EXPECT_LE(world.bullet().reservedObjects, 64);
}
