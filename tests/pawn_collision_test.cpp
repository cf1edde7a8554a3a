// Pawn collisions with props and pawns, deaths, ragdolls and the respawn.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/time.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "game/items/prop.hpp"
#include "game/racing/pawn.hpp"
#include "game/racing/skins/char_skin.hpp"
#include "game/services/orvanta.hpp"
#include "game/track/resource_manager.hpp"
#include "game/track/surface.hpp"
#include "game/track/track_piece.hpp"
#include "support/pawn_harness.hpp"

using namespace velora;

namespace {

using Mode = Pawn::PhysicsMode;
using Death = Pawn::DeathType;

// Drives pawns along a straight track into walls, loose boxes and other pawns, kills them in
// various ways, and checks the speeds, bodies, riders and materials that result. A test builds the
// track, spawns a pawn, sets its speed directly with the throttle off where an exact figure
// matters, then steps the harness and reads the pawn's public state. Tests that loop over cases
// build a harness of their own for each pass, so that wrecks and walls of one case cannot touch
// the next. The two helpers here serve several tests: one stops at the first prop contact, the
// other seats riders on a pawn.
struct CollisionTest : ::testing::Test {
  PawnHarness stage;

  // Drives at `speed` without throttle until the first prop contact; false if none came.
  static bool DriveUntilContact(PawnHarness& s, RecordedPawn& pawn, int maxSteps = 240) {
    // Steps singly and compares the contact count around each step, so the caller reads the pawn's
    // speed right after the step that hit, before later steps change it. The step limit ends the
    // loop when the pawn never arrives.
    for (int i = 0; i < maxSteps; ++i) {
      const int before = pawn.propContacts;
      s.Step(1);
      if (pawn.propContacts > before) return true;
    }
    return false;
  }

  // Riders on seats of the pawn's graphics holder, each with a body that is kinematic while riding.
  std::vector<CharSkin*> AddRiders(RecordedPawn& pawn, int count) {
    // The chain is pawn, graphics holder, seat, rider, so the riders move with the pawn until a
    // death takes them off their seats.
    GameObject& holder = stage.engine.scene().CreateGameObject("Graphics", &pawn.transform());
    pawn.graphicsHolder = &holder.transform();
    std::vector<CharSkin*> riders;
    for (int i = 0; i < count; ++i) {
      GameObject& seat = stage.engine.scene().CreateGameObject("Seat", &holder.transform());
      // Seats lie one unit apart along z, starting at -1: three riders sit at -1, 0 and 1, a
      // single one at -1.
      seat.transform().SetLocalPosition(Vec3(0, 1, static_cast<float>(i) - 1.0f));
      GameObject& riderObject = stage.engine.scene().CreateGameObject("Rider", &seat.transform());
      CharSkin& rider = riderObject.AddComponent<CharSkin>();
      rider.body = &riderObject.AddComponent<Rigidbody>();
      // A seated rider must not be moved by physics, so its body is kinematic without gravity and
      // its collider is off. The ragdoll test checks that a death reverses the kinematic flag and
      // the collider, and that the respawn restores both.
      rider.body->SetKinematic(true);
      rider.body->SetUseGravity(false);
      rider.shapeCollider = &riderObject.AddComponent<CapsuleCollider>(0.4f, 1.6f);
      rider.shapeCollider->SetEnabled(false);
      rider.parentHolder = &seat.transform();
      // Differs from the scale of 1 that a seated rider has, so a test can tell whether the flying
      // rider got this value and whether the respawn undid it.
      rider.originalScale = Vec3(1.5f);
      riders.push_back(&rider);
    }
    pawn.charSkins = riders;
    return riders;
  }
};

}  // namespace

TEST_F(CollisionTest, AStaticWallStopsThePawnAndPushesItBack) {
  stage.BuildStraightTrack(3);
  Prop& wall = stage.AddWall(60, Vec3(0, 3, 0), Vec3(30, 6, 2), false);
  RecordedPawn& pawn = stage.SpawnPawn(Vec3(0, 0, 20));
  pawn.throttle = 0;
  pawn.velocity.z = 80;
  ASSERT_TRUE(DriveUntilContact(stage, pawn));
  // The speed into the wall is gone and 5 away from it is added.
  EXPECT_NEAR(pawn.velocity.z, -5.0f, 1e-3f);
  // This wall is made unbreakable, so the hit changes the pawn alone and the object stays active.
  EXPECT_FALSE(wall.broken);
  EXPECT_TRUE(wall.gameObject().activeSelf());
  // At the old speed of 80, half a second would carry the pawn 40 further, well past the wall at
  // 60. Ending below 58 shows that it was held.
  stage.StepSeconds(0.5f);
  EXPECT_LT(pawn.position.z, 58.0f);  // never drove through
}

TEST_F(CollisionTest, AWallThatBreaksOnTheHitAlsoTakesThreeQuartersOfTheForwardSpeed) {
  stage.BuildStraightTrack(3);
  Prop& wall = stage.AddWall(60, Vec3(0, 3, 0), Vec3(30, 6, 2), true);
  RecordedPawn& pawn = stage.SpawnPawn(Vec3(0, 0, 20));
  pawn.throttle = 0;
  // The wall allows breaking, but this flag on the pawn is what makes the contact break it.
  pawn.breakPropsOnContact = true;
  pawn.velocity.z = 80;
  ASSERT_TRUE(DriveUntilContact(stage, pawn));
  EXPECT_TRUE(wall.broken);
  EXPECT_FALSE(wall.gameObject().activeSelf());
  // The loss is counted from the speed before the hit, not from what the push left: -5 - 0.75 * 80
  // = -65.
  EXPECT_NEAR(pawn.velocity.z, -5.0f - 0.75f * 80.0f, 1e-3f);
  EXPECT_EQ(pawn.propContacts, 1);  // the other rays' hits on the smashed wall are skipped
  // A prop that cannot be broken stays whatever breaks it.
  Prop& sturdy = stage.AddWall(150, Vec3(0, 3, 0), Vec3(30, 6, 2), false);
  // Break is called directly, without a collision, so the refusal must come from the prop itself.
  sturdy.Break(Vec3(0), &pawn);
  EXPECT_FALSE(sturdy.broken);
  EXPECT_TRUE(sturdy.gameObject().activeSelf());
}

TEST_F(CollisionTest, ObstaclesBounceMirroredWithTheirScale) {
  for (const float mirror : {1.0f, -1.0f}) {
    PawnHarness local;
    local.BuildStraightTrack(3);
    Prop& wall = local.AddWall(60, Vec3(0, 3, 0), Vec3(30, 6, 2), false);
    GameObject& object = wall.gameObject();
    // A negative x scale mirrors the object, and the sideways bounce has to change sign with it,
    // while the backward part stays the same.
    object.transform().SetLocalScale(Vec3(mirror, 1, 1));
    Obstacle& obstacle = object.AddComponent<Obstacle>();
    // Given in the obstacle's own space: 7 sideways and 10 back toward the oncoming pawn.
    obstacle.addedBounceVelocity = Vec3(7, 0, -10);
    // The obstacle is the surface found first on the object.
    Surface* plain = object.GetComponent<Surface>();
    local.engine.scene().Destroy(plain);
    local.Step(1);
    RecordedPawn& pawn = local.SpawnPawn(Vec3(0, 0, 20));
    pawn.throttle = 0;
    pawn.velocity.z = 80;
    ASSERT_TRUE(DriveUntilContact(local, pawn));
    // Every ray on the face adds the bounce; each first takes away the speed along the
    // normal, so only the sideways part adds up.
    const int rays = pawn.propContacts;
    // With a single ray the sum over rays would look the same as one bounce, so the check below
    // needs at least two.
    ASSERT_GE(rays, 2);
    // The backward part does not pile up: a later ray removes the speed along the normal before it
    // adds its own, which leaves -5 - 10 = -15 however many rays hit.
    EXPECT_NEAR(pawn.velocity.z, -5.0f - 10.0f, 0.05f) << mirror;
    // Sideways speed is kept from ray to ray and then damped for one step at 2 per second. Three
    // rays with mirror -1 give -21 * (1 - 2 * dt).
    EXPECT_NEAR(pawn.velocity.x, 7.0f * mirror * static_cast<float>(rays) * (1 - 2 * local.dt()), 0.05f) << mirror;
  }
}

TEST_F(CollisionTest, ALooseBoxIsKnockedUpAndLeftAloneForHalfASecond) {
  stage.BuildStraightTrack(3);
  Prop& box = stage.AddWall(60, Vec3(0, 0.75f, 0), Vec3(1.5f, 1.5f, 1.5f), true, true);
  // The box must be at rest beforehand, so that the motion measured later comes from the hit.
  ASSERT_TRUE(box.body->IsSleeping());
  RecordedPawn& pawn = stage.SpawnPawn(Vec3(0, 0, 20));
  pawn.throttle = 0;
  pawn.velocity.z = 60;
  stage.Step(1);
  // A negative value stands for no hit yet and keeps the loop going.
  float hitAt = -1;
  for (int i = 0; i < 120 && hitAt < 0; ++i) {
    stage.Step(1);
    // Despite its name the field holds the moment of the hit, not a growing duration: the loop
    // further down expects exactly the same value after more steps.
    if (box.timeSinceHitByPawn > 0) hitAt = box.timeSinceHitByPawn;
  }
  ASSERT_GT(hitAt, 0);
  const Vec3 launched = box.body->velocity();
  // The pawn's own world velocity + 3 away from it + 10..20 up + 2..4 of scatter, less one
  // step of gravity.
  EXPECT_GT(launched.y, 10.0f - 4.0f - 1.0f);
  EXPECT_LT(launched.y, 20.0f + 4.0f);
  // The scatter may take up to 4 from the forward speed. The push of 3 away from the pawn is left
  // out of the bound, which makes it looser but valid for a hit at an angle.
  EXPECT_GT(launched.z, 60.0f - 4.0f);
  // Accepts spins from 9.9 to 15.1 about any axis, since the length of the vector is compared and
  // not its direction.
  EXPECT_NEAR(glm::length(box.body->angularVelocity()), 12.5f, 2.6f);
  EXPECT_EQ(pawn.propContacts, 0);  // a loose prop does not stop the pawn
  EXPECT_GT(pawn.velocity.z, 55.0f);
  // Pinned in front of the pawn again, it is not hit a second time within 0.5 s.
  for (int i = 0; i < 40; ++i) {
    // The pawn keeps driving, so the box is put 2.5 ahead of it again before each step, and its
    // speed is cleared to stop it flying off.
    box.transform().SetPositionAndRotation(stage.WorldAt(pawn.position.z + 2.5f, Vec3(0, 0.75f, 0)),
                                           stage.RotationAt(pawn.position.z));
    box.body->SetVelocity(Vec3(0));
    stage.Step(1);
    EXPECT_EQ(box.timeSinceHitByPawn, hitAt);
  }
}

TEST_F(CollisionTest, PawnsCloserThanTwoArePushedApart) {
  stage.BuildStraightTrack(3);
  // The offsets are 0.6 in x and 0.8 in z, so the two start exactly 1 apart and must separate to
  // 2.
  RecordedPawn& a = stage.SpawnPawn(Vec3(0.6f, 0, 50), Mode::HalfPipe, false);
  RecordedPawn& b = stage.SpawnPawn(Vec3(0, 0, 50.8f), Mode::HalfPipe, false);
  // Without throttle and centring, the signs of the speeds checked below come from the push alone.
  a.throttle = b.throttle = 0;
  a.steerToCentre = b.steerToCentre = false;
  stage.Step(1);
  const float dx = a.position.x - b.position.x;
  const float dz = a.position.z - b.position.z;
  EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 2.0f, 0.05f);
  EXPECT_GT(a.velocity.x, 0.0f);  // a is pushed to its side, b to the other
  EXPECT_LT(b.velocity.x, 0.0f);
  EXPECT_LT(a.velocity.z, 0.0f);
  EXPECT_GT(b.velocity.z, 0.0f);
  // A dead pawn is not pushed.
  RecordedPawn& c = stage.SpawnPawn(Vec3(0, 0, 120), Mode::HalfPipe, false);
  RecordedPawn& d = stage.SpawnPawn(Vec3(0.5f, 0, 120), Mode::HalfPipe, false);
  c.throttle = d.throttle = 0;
  // Both are still alive in this step and start 0.5 apart, so they may be pushed. That is why the
  // position and the speed are set anew after the death.
  stage.Step(1);
  d.Death(Vec3(0), Death::Fallout);
  d.position = c.position + Vec3(0.5f, 0, 0);
  c.velocity = Vec3(0);
  const Vec3 before = c.position;
  stage.Step(1);
  // The checks look at the living pawn: a wreck 0.5 away gives it neither a shift nor speed. Exact
  // equality works because its speed was cleared.
  EXPECT_EQ(c.position, before);
  EXPECT_EQ(c.velocity, Vec3(0));
}

TEST_F(CollisionTest, EachDeathTypeLaunchesTheWreck) {
  struct Case {
    Death type;
    float up;
    int spinMin, spinMax;
  };
  // Columns are the type, the upward launch speed and the smallest and largest spin. A wall splat
  // has no spin, so its bounds are both 0.
  const Case cases[] = {{Death::Explosion, 14, 8, 14}, {Death::BruhGrab, 25, 10, 14}, {Death::Fallout, 0, 3, 4}, {Death::WallSplat, 0, 0, 0}};
  for (const Case& c : cases) {
    PawnHarness local;
    local.BuildStraightTrack(3);
    RecordedPawn& pawn = local.SpawnPawn(Vec3(0, 0, 50));
    local.StepSeconds(0.3f);
    // Must be read before the death, which clears the pawn's own velocity. The wreck inherits this
    // value, and the check for more than 40 makes sure there is something to inherit.
    const Vec3 world = pawn.worldSpaceVelocity;
    ASSERT_GT(world.z, 40.0f);
    pawn.Death(Vec3(1, 2, 3), c.type);
    EXPECT_TRUE(pawn.dead);
    EXPECT_EQ(pawn.velocity, Vec3(0));
    EXPECT_FALSE(pawn.collider->enabled());
    EXPECT_FALSE(pawn.body->isKinematic());
    EXPECT_TRUE(pawn.body->useGravity());
    // The three parts simply add up: an explosion with the extra (1, 2, 3) gives the old world
    // velocity plus (1, 16, 3).
    const Vec3 expected = world + Vec3(0, c.up, 0) + Vec3(1, 2, 3);
    EXPECT_NEAR(glm::distance(pawn.body->velocity(), expected), 0.0f, 1e-3f) << static_cast<int>(c.type);
    const float spin = glm::length(pawn.body->angularVelocity());
    EXPECT_NEAR(spin, std::round(spin), 1e-3f);  // a whole number
    EXPECT_GE(spin, c.spinMin - 1e-3f);
    EXPECT_LE(spin, c.spinMax + 1e-3f);
    // The limit lies above the largest spin in the table, 14, so it does not cut any of them.
    EXPECT_FLOAT_EQ(pawn.body->maxAngularVelocity(), 15.0f);
    // A second death of a dead pawn changes nothing.
    pawn.Death(Vec3(0, 100, 0), Death::Explosion);
    EXPECT_NEAR(glm::distance(pawn.body->velocity(), expected), 0.0f, 1e-3f);
  }
}

TEST_F(CollisionTest, RidersFlyOffAsRagdollsAndAreReseatedAtRespawn) {
  stage.BuildStraightTrack(4);
  RecordedPawn& pawn = stage.SpawnPawn(Vec3(0, 0, 150));
  std::vector<CharSkin*> riders = AddRiders(pawn, 3);
  stage.StepSeconds(0.3f);
  pawn.Death(Vec3(0), Death::Explosion);
  EXPECT_FALSE(pawn.charsAttached);
  // A set drops duplicates, so its size equals the number of riders exactly when no two spins
  // about x are the same.
  std::set<float> spins;
  for (CharSkin* rider : riders) {
    EXPECT_EQ(rider->transform().parent(), nullptr);
    EXPECT_EQ(rider->transform().localScale, Vec3(1.5f));
    EXPECT_FALSE(rider->body->isKinematic());
    EXPECT_TRUE(rider->shapeCollider->enabled());
    EXPECT_NEAR(glm::distance(rider->body->velocity(), riders[0]->body->velocity()), 0.0f, 1e-4f);
    spins.insert(rider->body->angularVelocity().x);
  }
  EXPECT_EQ(spins.size(), 3u);  // the same launch, each its own spin
  EXPECT_GT(riders[0]->body->velocity().y, 13.0f);
  // The wait ends before the 3.1 s are over, so the pawn is still dead. The 1.5 s added later make
  // 3.5 s, past the respawn.
  stage.StepSeconds(2.0f);  // opponents come back after 2.5 + 0.5 + 0.1 s
  EXPECT_TRUE(pawn.dead);
  EXPECT_LT(riders[0]->body->position().y, -5.0f);  // the ragdolls fell
  stage.StepSeconds(1.5f);
  ASSERT_FALSE(pawn.dead);
  EXPECT_TRUE(pawn.charsAttached);
  for (CharSkin* rider : riders) {
    EXPECT_EQ(rider->transform().parent(), rider->parentHolder);
    // Back on the seat a rider has no offset and the scale 1, not the 1.5 it flew with.
    EXPECT_EQ(rider->transform().localPosition, Vec3(0));
    EXPECT_EQ(rider->transform().localScale, Vec3(1));
    EXPECT_TRUE(rider->body->isKinematic());
    EXPECT_FALSE(rider->shapeCollider->enabled());
  }
  EXPECT_TRUE(pawn.collider->enabled());
  EXPECT_TRUE(pawn.body->isKinematic());
}

TEST_F(CollisionTest, RespawnBehindWhereThePawnDied) {
  struct Case {
    bool player;
    float respawnTime;
    bool previousCanRespawn;
    float expectedZ;
  };
  // Pieces are 100 long and the pawn dies on the third, which starts at 200. It returns 4 past the
  // start of the piece before, at 104; if that piece forbids it, one piece further back, at 4.
  const Case cases[] = {{true, 0.5f, true, 104}, {false, 2.5f, true, 104}, {true, 0.5f, false, 4}};
  for (const Case& c : cases) {
    PawnHarness local;
    Orvanta::gameConfig().playerRespawnTime = 0.5f;
    Orvanta::gameConfig().opponentRespawnTime = 2.5f;
    std::vector<PieceLayout> layouts(4);
    layouts[1].canRespawnOn = c.previousCanRespawn;
    local.BuildTrack(layouts);
    RecordedPawn& pawn = local.SpawnPawn(Vec3(3, 0, 230));
    // Selects which of the two respawn times above applies to this pawn.
    pawn.player = c.player;
    local.StepSeconds(0.2f);
    ASSERT_EQ(pawn.currentTrackPiece, local.pieces[2]);
    const double diedAt = Time::time();
    pawn.Death(Vec3(0), Death::Fallout);
    pawn.Respawn();  // a second respawn while dead does nothing
    int frames = 0;
    // The frame limit turns a respawn that never comes into a failed assertion instead of an
    // endless loop.
    while (pawn.dead && frames < 2000) {
      local.Step(1);
      ++frames;
    }
    ASSERT_FALSE(pawn.dead);
    const double after = Time::time() - diedAt;
    // Wait T, glide 0.5 s, wait 0.1 s, plus frame rounding.
    EXPECT_NEAR(after, c.respawnTime + 0.5 + 0.1, 3.5 * local.dt()) << c.player;
    EXPECT_NEAR(pawn.position.z, c.expectedZ, 1e-3f);
    EXPECT_GE(pawn.position.x, -5.0f);
    EXPECT_LE(pawn.position.x, 5.0f);
    EXPECT_EQ(pawn.position.y, 0.0f);
    EXPECT_EQ(pawn.velocity, Vec3(0));
    EXPECT_EQ(pawn.direction, 0.0f);
    EXPECT_FALSE(pawn.grounded);
    // It lands on the floor in the next step, drawn there (not where the wreck fell), and drives on.
    local.Step(1);
    EXPECT_TRUE(pawn.grounded);
    EXPECT_EQ(pawn.physicsMode, Mode::HalfPipe);
    EXPECT_LT(glm::distance(pawn.transform().position(), local.WorldAt(pawn.position.z, Vec3(pawn.position.x, 0, 0))), 0.5f)
        << c.player;
    local.StepSeconds(0.5f);
    EXPECT_GT(pawn.position.z, c.expectedZ + 10.0f);
  }
}

TEST_F(CollisionTest, ADeathFlashesTheWreckWhiteExceptAFallout) {
  ResourceManager& registry = stage.engine.scene().CreateGameObject("Resources").AddComponent<ResourceManager>();
  // The test supplies the flash material itself, so the renderers can be compared with it by
  // pointer.
  registry.materials.whiteFlash = std::make_shared<Material>("WhiteFlash");
  stage.BuildStraightTrack(3);
  for (const Death type : {Death::Explosion, Death::Fallout}) {
    RecordedPawn& pawn = stage.SpawnPawn(Vec3(0, 0, 50));
    std::vector<CharSkin*> riders = AddRiders(pawn, 1);
    // Both renderers share one material, and getting the same pointer back later shows that the
    // original was restored, not a copy.
    auto paint = std::make_shared<Material>("Paint");
    MeshRenderer& hull = pawn.graphicsHolder->gameObject().AddComponent<MeshRenderer>();
    hull.sharedMaterial = paint;
    MeshRenderer& rider = riders[0]->gameObject().AddComponent<MeshRenderer>();
    rider.sharedMaterial = paint;
    stage.Step(2);
    pawn.Death(Vec3(0), type);
    stage.Step(1);
    // A fallout is expected to leave the paint in place, so the same two comparisons serve both
    // passes.
    const bool flashed = type != Death::Fallout;
    EXPECT_EQ(hull.sharedMaterial == registry.materials.whiteFlash, flashed) << static_cast<int>(type);
    EXPECT_EQ(rider.sharedMaterial == registry.materials.whiteFlash, flashed) << static_cast<int>(type);
    stage.Step(10);
    // Holds in both passes: after an explosion the paint has returned, after a fallout it was
    // never replaced.
    EXPECT_EQ(hull.sharedMaterial, paint);  // back after the flash
  }
}
