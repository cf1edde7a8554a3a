/*
 * Checks how props and moving scenery behave, from choosing variants, spinning and bobbing to
 * smashing, throwing, sliding walls, debris, impact feedback and skins. The simple components run
 * in a bare Engine under PropsTest, with clock and random seed reset for each test. What needs a
 * track runs on a PawnHarness, either PropStage's or one built in the test, and PlaceContent turns
 * a JSON description into content on one of its pieces. Many tests fill an object while it is
 * inactive and then switch it on, because its components read their fields when they wake.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/anim/animator_component.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/anim/animator_controller_library.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/scene_physics.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/template.hpp"
#include "engine/storage/content_node.hpp"
#include "game/core/game_logic.hpp"
#include "game/items/center_mass.hpp"
#include "game/items/destruction_effect.hpp"
#include "game/items/extended_rigidbody.hpp"
#include "game/items/object_rotation.hpp"
#include "game/items/prop.hpp"
#include "game/items/prop_skin.hpp"
#include "game/items/stage_debris_cluster_animator.hpp"
#include "game/track/environment.hpp"
#include "game/track/object_randomizer.hpp"
#include "game/track/obstacle_animator.hpp"
#include "game/track/resource_manager.hpp"
#include "game/track/surface.hpp"
#include "game/track/track.hpp"
#include "game/world/track_content.hpp"
#include "game/track/track_links.hpp"
#include "game/track/track_piece.hpp"
#include "game/util/game_effect_pooled_object.hpp"
#include "game/util/game_sound.hpp"
#include "game/util/object_pooling.hpp"
#include "game/world/game_camera.hpp"
#include "game/world/world.hpp"
#include "support/pawn_harness.hpp"

using namespace velora;

namespace {

struct PropsTest : ::testing::Test {
  // Clock and random generator are process-wide, so without this a test would depend on those run
  // before it. The fixed seed makes the random picks and bobbing values repeatable.
  void SetUp() override {
    Time::Reset();
    Time::SetFixedDeltaTime(1.0f / 120.0f);
    Random::Global().Seed(7);
  }
  Engine engine;

  // The variants are children of the randomizer's object, as in authored contents.
  std::vector<GameObject*> MakeObjects(GameObject& holder, int count) {
    std::vector<GameObject*> out;
    for (int i = 0; i < count; ++i) out.push_back(&engine.scene().CreateGameObject("variant", &holder.transform()));
    return out;
  }
  // Adds each bool as 0 or 1. activeSelf reads the object's own switch, so the count does not
  // change with the holder being off.
  static int ActiveCount(const std::vector<GameObject*>& objects) {
    int n = 0;
    for (GameObject* o : objects) n += o->activeSelf();
    return n;
  }
};

}  // namespace

// Start leaves all variants on after waking and picks at the first frame, so 5 variants with 2
// asked go from 5 to 2. Manually does nothing by itself, which leaves all 4 on and randomized
// false.
TEST_F(PropsTest, RandomizerSwitchesOnDistinctPicksOnceAtItsMoment) {
  struct Case {
    ObjectRandomizer::RandomizeOnType on;
    int objects;
    int activeCount;
    int expectedAfterAwake;
    int expectedAfterFrame;
  };
  const Case cases[] = {
      {ObjectRandomizer::RandomizeOnType::Start, 5, 2, 5, 2},
      {ObjectRandomizer::RandomizeOnType::Start, 3, 9, 3, 3},  // more asked than there are: all on once
      {ObjectRandomizer::RandomizeOnType::Manually, 4, 1, 4, 4},
  };
  for (const Case& c : cases) {
    GameObject& holder = engine.scene().CreateGameObject("randomizer");
    holder.SetActive(false);  // filled before it wakes, like a template
    std::vector<GameObject*> variants = MakeObjects(holder, c.objects);
    ObjectRandomizer& r = holder.AddComponent<ObjectRandomizer>();
    r.randomizeOn = c.on;
    r.objects = variants;
    r.activeObjectCount = c.activeCount;
    holder.SetActive(true);
    EXPECT_EQ(ActiveCount(variants), c.expectedAfterAwake);
    engine.Frame(1.0f / 120.0f);
    EXPECT_EQ(ActiveCount(variants), c.expectedAfterFrame);
    EXPECT_EQ(r.randomized, c.on != ObjectRandomizer::RandomizeOnType::Manually);
  }
}

// randomizeOn is left at its default, which picks as soon as the holder wakes. Both later calls,
// the manual one and the one naming Awake, must find the work done and leave the picks alone.
TEST_F(PropsTest, RandomizerOnAwakeAndManualCallRunOnlyOnce) {
  GameObject& holder = engine.scene().CreateGameObject("randomizer");
  holder.SetActive(false);
  std::vector<GameObject*> variants = MakeObjects(holder, 6);
  ObjectRandomizer& r = holder.AddComponent<ObjectRandomizer>();
  r.objects = variants;
  r.activeObjectCount = 3;
  holder.SetActive(true);
  ASSERT_EQ(ActiveCount(variants), 3);
  // The whole pattern is kept, not just the number: 3 of 6 can be chosen in 20 ways, and another
  // draw would also leave 3 on.
  std::vector<bool> before;
  for (GameObject* o : variants) before.push_back(o->activeSelf());
  r.Randomize();
  r.Randomize(ObjectRandomizer::RandomizeOnType::Awake);
  for (size_t i = 0; i < variants.size(); ++i) EXPECT_EQ(variants[i]->activeSelf(), before[i]);
}

TEST_F(PropsTest, RandomizerPicksFollowTheGameSeed) {
  auto picks = [&](uint32_t seed) {
    // Seeding comes first in each run, so both draw from the same point of the sequence whatever
    // was drawn before.
    Random::Global().Seed(seed);
    GameObject& holder = engine.scene().CreateGameObject("randomizer");
    std::vector<GameObject*> variants = MakeObjects(holder, 8);
    ObjectRandomizer& r = holder.AddComponent<ObjectRandomizer>();
    r.randomizeOn = ObjectRandomizer::RandomizeOnType::Manually;
    r.objects = variants;
    r.activeObjectCount = 3;
    r.Randomize();
    std::vector<bool> on;
    for (GameObject* o : variants) on.push_back(o->activeSelf());
    return on;
  };
  EXPECT_EQ(picks(11), picks(11));
}

TEST_F(PropsTest, RotationModes) {
  GameObject& parent = engine.scene().CreateGameObject("parent");
  parent.transform().SetLocalRotation(math::Euler(0, 90, 0));
  // Makes a spinner under the parent turned by 90, with the same 30 on yAngle each time; the two
  // flags alone decide whether that is a fixed angle, a speed per second or a step per frame.
  auto make = [&](bool isStatic, bool independent) -> GameObject& {
    GameObject& o = engine.scene().CreateGameObject("spinner", &parent.transform());
    ObjectRotation& rot = o.AddComponent<ObjectRotation>();
    rot.yAngle = 30.0f;
    rot.staticRotation = isStatic;
    rot.independentRotation = independent;
    return o;
  };
  GameObject& pinned = make(true, false);
  GameObject& independent = make(false, true);
  GameObject& perFrame = make(false, false);
  const float frame = 0.05f;
  // Four frames of 0.05 s make 0.2 s. The independent spinner has then turned 30 * 0.2 = 6
  // degrees, the per-frame one 4 * 30 = 120, which with the parent's 90 gives 210.
  for (int i = 0; i < 4; ++i) engine.Frame(frame);
  // Pinned: world yaw 30 whatever the parent does.
  EXPECT_LT(math::Angle(pinned.transform().rotation(), math::Euler(0, 30, 0)), 0.01f);
  // Independent: 30 degrees per second of frame time, in world space.
  EXPECT_LT(math::Angle(independent.transform().rotation(), math::Euler(0, 30.0f * 4 * frame, 0)), 0.05f);
  // Default: 30 degrees per frame in its own space, under the parent's 90.
  EXPECT_LT(math::Angle(perFrame.transform().rotation(), math::Euler(0, 90 + 120, 0)), 0.05f);
}

TEST_F(PropsTest, DebrisPiecesBobAroundTheirStartWithinTheirHeight) {
  GameObject& cluster = engine.scene().CreateGameObject("cluster");
  cluster.SetActive(false);
  std::vector<Transform*> pieces;
  for (int i = 0; i < 4; ++i) {
    GameObject& p = engine.scene().CreateGameObject("piece", &cluster.transform());
    p.transform().SetLocalPosition(Vec3(10.0f * static_cast<float>(i), 5.0f, 2.0f));
    pieces.push_back(&p.transform());
  }
  StageDebrisClusterAnimator& animator = cluster.AddComponent<StageDebrisClusterAnimator>();
  animator.pieceTransforms = pieces;
  cluster.SetActive(true);
  ASSERT_EQ(animator.pieces().size(), 4u);
  for (const auto& piece : animator.pieces()) {
    EXPECT_GE(piece.timeOffset, 0.0f);
    EXPECT_LE(piece.timeOffset, 1.0f);
    EXPECT_GE(piece.bobHeight, 0.5f);
    EXPECT_LE(piece.bobHeight, 1.0f);
    EXPECT_GE(piece.speed, 0.2f);
    EXPECT_LE(piece.speed, 1.0f);
  }
  bool moved = false;
  // 200 frames of 0.05 s make 10 s. Even at the lowest speed of 0.2 the phase advances by 2 from a
  // start between 0 and 1, so it passes the sine's peak at about 1.57, and a piece rises by at
  // least 0.5, more than the 0.3 asked for.
  for (int f = 0; f < 200; ++f) {
    engine.Frame(0.05f);
    const float now = static_cast<float>(Time::time());
    for (const auto& piece : animator.pieces()) {
      // One sine drives both axes. At s = 1 with a bob height of 1, the piece that starts at x =
      // 30 is at y = 6 and x = 30 * 0.97 = 29.1, so it draws in towards the cluster's middle as it
      // rises; the piece at x = 0 only moves up and down.
      const float s = std::sin(piece.timeOffset + now * piece.speed);
      const Vec3 p = piece.transform->localPosition;
      EXPECT_NEAR(p.y, 5.0f + s * piece.bobHeight, 1e-4f);
      EXPECT_NEAR(p.x, piece.initialLocalPosition.x * (1.0f - 0.03f * s * piece.bobHeight), 1e-4f);
      EXPECT_FLOAT_EQ(p.z, 2.0f);
      moved = moved || std::fabs(p.y - 5.0f) > 0.3f;
    }
  }
  EXPECT_TRUE(moved);
}

// ---------------------------------------------------------------------------------------------
// Props on a track: smashing, thrown props, moving obstacles.

namespace {

// A content from `description` placed on piece `index` of `stage` (its movers' positions along
// the track set up as the piece does), with the player that drives its movers.
GameObject& PlaceContent(PawnHarness& stage, const nlohmann::json& description, int index, Pawn& player,
                         const AnimatorControllerLibrary* animations = nullptr) {
  static std::vector<Template> kept;  // templates live for the process, as the library's do
  const TrackContent& shipped = TrackContent::Get();
  // Without its own animations the content is built as the shipped ones are. With them only the
  // controllers differ; pieces, items and caches are still the shipped ones.
  const ContentBuilder builder = animations ? ContentBuilder(*shipped.pieces, *animations, shipped.items, *shipped.caches)
                                            : shipped.contentBuilder();
  kept.push_back(builder.Build(ContentNode("test", description)));
  TrackPiece& piece = *stage.pieces[static_cast<size_t>(index)];
  // The piece's track and the track's player are linked before the movers are set up, since Setup
  // gets the piece alone and must find the rest through it.
  piece.track = stage.track;
  stage.track->player = &player;
  // The content takes the piece's own place and turn, so positions in the description are local to
  // the piece: z 60 on piece 1 comes out at 160 along the track.
  GameObject& content = stage.engine.scene().Instantiate(kept.back(), piece.transform().position(), piece.transform().rotation());
  for (ObstacleAnimator* mover : content.GetComponentsInChildren<ObstacleAnimator>(true)) mover->Setup(piece);
  return content;
}

struct PropStage : ::testing::Test {
  PawnHarness stage;

  void SetUp() override { stage.BuildStraightTrack(4); }

  // A loose box held up in the air at `pathZ`, as the player's throw leaves it.
  Prop& ThrownBox(float pathZ, const Vec3& local) {
    Prop& box = stage.AddWall(pathZ, local, Vec3(2, 2, 2), true, true);
    // Both flags are set, since a prop has to be grabbed before it is thrown. The body is woken so
    // that physics moves it from the next step.
    box.grabbed = true;
    box.throwed = true;
    box.body->WakeUp();
    return box;
  }
};

}  // namespace

// A smashed prop is switched off as well as marked broken, while an unbreakable one ignores the
// call and stays in place. Breaking both twice shows that the first call settles the state.
TEST_F(PropStage, APropIsSmashedOnceAndOnlyWhenBreakable) {
  for (const bool breakable : {true, false}) {
    Prop& prop = stage.AddWall(50, Vec3(0, 1, 0), Vec3(2, 2, 2), breakable);
    prop.Break(Vec3(0, 5, 0), nullptr);
    EXPECT_EQ(prop.broken, breakable);
    EXPECT_EQ(prop.gameObject().activeSelf(), !breakable);
    prop.Break(Vec3(0, 5, 0), nullptr);  // a second time changes nothing
    EXPECT_EQ(prop.broken, breakable);
  }
}

// Three smashes, each short of the shake by one condition until the last: an opponent with the
// flag, the player without it, then the player with it. The one that shakes must come last, or its
// shaking would still show in the later checks.
TEST_F(PropStage, OnlyThePlayersSmashShakesTheCamera) {
  GameLogic::SetLinks(nullptr);  // the game's own links, through which the shake reaches the camera
  GameCamera& camera = stage.engine.scene().CreateGameObject("Camera").AddComponent<GameCamera>();
  RecordedPawn& opponent = stage.SpawnPawn(Vec3(0, 0, 10));
  RecordedPawn& player = stage.SpawnPawn(Vec3(3, 0, 10));
  player.player = true;
  Prop& first = stage.AddWall(50, Vec3(0, 1, 0), Vec3(2, 2, 2), true);
  first.shakeCameraOnBreak = true;
  first.Break(Vec3(0), &opponent);
  EXPECT_TRUE(first.broken);
  EXPECT_FALSE(camera.shaking());
  Prop& second = stage.AddWall(60, Vec3(0, 1, 0), Vec3(2, 2, 2), true);
  second.Break(Vec3(0), &player);  // no shake asked for
  EXPECT_FALSE(camera.shaking());
  Prop& third = stage.AddWall(70, Vec3(0, 1, 0), Vec3(2, 2, 2), true);
  third.shakeCameraOnBreak = true;
  third.Break(Vec3(0), &player);
  EXPECT_TRUE(camera.shaking());
}

// The hit kills at once but only starts the box's timer, so the box outlives the contact. It must
// be whole 1.2 s later and smashed by 1.3 s.
TEST_F(PropStage, AThrownPropKillsAnOpponentAndSmashesItselfLater) {
  RecordedPawn& opponent = stage.SpawnPawn(Vec3(0, 0, 60), Pawn::PhysicsMode::HalfPipe, false);
  opponent.throttle = 0;
  stage.Step(2);
  Prop& box = ThrownBox(50, Vec3(0, 3, 0));
  // Without gravity the box flies level at 40 per second and covers the 10 to the opponent in
  // about a quarter of a second.
  box.body->SetUseGravity(false);
  box.body->SetVelocity(stage.RotationAt(50) * Vec3(0, 0, 40));
  double touched = -1;
  for (int i = 0; i < 120 && touched < 0; ++i) {
    stage.Step(1);
    if (box.breakTimerRunning()) touched = Time::time();
  }
  ASSERT_GT(touched, 0);
  EXPECT_TRUE(opponent.dead);
  EXPECT_FALSE(box.broken);
  stage.StepSeconds(1.2f);
  EXPECT_FALSE(box.broken);
  stage.StepSeconds(0.1f);
  EXPECT_TRUE(box.broken);
  EXPECT_FALSE(box.gameObject().activeSelf());
}

// The same throw with the pawn marked as the player. 0.8 s is over three times what the box needs
// for the 10 between them, so it has had its chance, and the contact must neither kill nor start
// the timer.
TEST_F(PropStage, AThrownPropDoesNotHurtThePlayer) {
  RecordedPawn& player = stage.SpawnPawn(Vec3(0, 0, 60), Pawn::PhysicsMode::HalfPipe, false);
  player.player = true;
  player.throttle = 0;
  stage.Step(2);
  Prop& box = ThrownBox(50, Vec3(0, 3, 0));
  box.body->SetUseGravity(false);
  box.body->SetVelocity(stage.RotationAt(50) * Vec3(0, 0, 40));
  stage.StepSeconds(0.8f);
  EXPECT_FALSE(player.dead);
  EXPECT_FALSE(box.breakTimerRunning());
}

TEST_F(PropStage, AThrownPropThatLandsSmashesItselfAfterItsDelayUnlessFarFromTheCamera) {
  for (const bool nearCamera : {true, false}) {
    // Each round has its own harness, so the far camera of the second can't affect the first and
    // the box falls onto a fresh platform.
    PawnHarness local;
    local.BuildStraightTrack(4);
    if (!nearCamera) local.varLinks.cameraPosition = Vec3(0, 0, -5000);
    // The platform is 1 thick with its centre at -0.5, so its top lies at 0. The box is 2 high
    // with its centre at 3, which leaves it 2 to fall.
    local.AddPlatform(50, Vec3(0, -0.5f, 0), Vec3(40, 1, 40));  // the ground it lands on
    Prop& box = local.AddWall(50, Vec3(0, 3, 0), Vec3(2, 2, 2), true, true);
    box.grabbed = box.throwed = true;
    box.body->WakeUp();
    double touched = -1;
    for (int i = 0; i < 240 && touched < 0; ++i) {
      local.Step(1);
      if (box.breakTimerRunning()) touched = Time::time();
    }
    if (!nearCamera) {
      // In the far round touched keeps its starting value of -1 after 240 steps, so the negative
      // value means that no contact was counted.
      EXPECT_LT(touched, 0) << "a contact out of effects range started the timer";
      EXPECT_FALSE(box.broken);
      continue;
    }
    ASSERT_GT(touched, 0);
    // Looks 0.05 s before the delay ends and again 0.05 s after, which leaves room for the step in
    // which the contact was noticed.
    local.StepSeconds(Prop::THROWN_BREAK_DELAY - 0.05f);
    EXPECT_FALSE(box.broken);
    local.StepSeconds(0.1f);
    EXPECT_TRUE(box.broken);
  }
}

TEST_F(PropStage, AMovingObstacleFiresItsTriggerOnceWhenThePlayerIsNear) {
  AnimatorController controller;
  controller.AddState("Idle", AnimationClip());
  controller.AddTrigger("Swing");
  controller.AddFloat("Offset");
  Animator animator(&controller);

  GameObject& object = stage.engine.scene().CreateGameObject("Mover");
  object.SetActive(false);
  ObstacleAnimator& mover = object.AddComponent<ObstacleAnimator>();
  mover.animator = &animator;
  mover.animationOffset = 0.25f;
  mover.playTriggerWhenNear = "Swing";
  mover.position = 200;
  // Switching the object on wakes the mover, which hands its animationOffset to the animator's
  // Offset parameter; hence the fields are filled while it is off.
  object.SetActive(true);
  EXPECT_FLOAT_EQ(animator.GetFloat("Offset"), 0.25f);
  // The mover stands at 200 with the default trigger distance of 50, so the limit is 150: at 149
  // the player is still 51 away, at 151 only 49. The values beyond test that it does not fire
  // again, not even once the player has passed it.
  const float positions[] = {100, 149, 151, 180, 260};
  int fired = 0;
  for (const float z : positions) {
    const bool before = mover.triggered;
    mover.Refresh(z);
    if (mover.triggered && !before) ++fired;
    EXPECT_EQ(mover.triggered, z > 150);
  }
  EXPECT_EQ(fired, 1);
  // The controller has no transition that could consume the trigger, so it is still set at the
  // end.
  EXPECT_TRUE(animator.GetTrigger("Swing"));
}

TEST_F(PropStage, AContentsMovingWallWaitsUntilThePlayerDrivesNearThenSlidesOnce) {
  // The player coasts at 40 along the wall of the pipe, clear of the wall's whole sweep.
  RecordedPawn& player = stage.SpawnPawn(Vec3(-20, 0, 20));
  player.player = true;
  player.throttle = 0;
  player.steerToCentre = false;
  player.velocity.z = 40;
  GameObject& content = PlaceContent(
      stage, {{"name", "SlideTest"}, {"type", "Obstacles"}, {"canBeFlipped", false},
       {"movers", {{{"type", "MovingWall"}, {"at", {0, 0, 60}}, {"animation", "MovingWallSlide"}, {"trigger", "Move"}}}}},
      1, player);
  ObstacleAnimator& mover = *content.GetComponentInChildren<ObstacleAnimator>();
  const AnimatorComponent& wall = *content.GetComponentInChildren<AnimatorComponent>();
  // The mover must hold the animator of the model inside it and not another, or the trigger would
  // be set where no wall listens.
  ASSERT_EQ(mover.animator, &wall.animator()) << "the mover drives its own model's animator";
  EXPECT_NEAR(mover.position, 160.0f, 0.5f);
  EXPECT_EQ(mover.triggerDistance, 50.0f) << "the default, when the content names none";

  float firedAt = -1.0f;
  float movedAt = -1.0f;
  float lastX = 0.0f;
  bool steady = true;
  for (int i = 0; i < 600 && player.position.z < 200.0f; ++i) {
    // The position is read before the step, so firedAt is where the player was when the step that
    // fired began. With the mover at 160 and a distance of 50 that is about 110.
    const float z = player.position.z;
    stage.Step(1);
    const float x = wall.transform().localPosition.x;
    if (mover.triggered && firedAt < 0) firedAt = z;
    if (x > 0.0f && movedAt < 0) movedAt = z;
    // The tolerance of 1e-5 covers rounding; a slide that looped or sprang back would turn steady
    // false for good.
    steady = steady && x >= lastX - 1e-5f;  // one slide, never back
    lastX = x;
  }
  ASSERT_GE(player.position.z, 200.0f);
  EXPECT_NEAR(firedAt, 110.0f, 1.0f) << "fired within the trigger distance of 50";
  EXPECT_NEAR(movedAt, 110.0f, 2.0f) << "and the wall set off at once";
  EXPECT_TRUE(steady);
  EXPECT_NEAR(lastX, 7.0f, 1e-3f) << "the slide ends at its last key";
  EXPECT_EQ(wall.animator().currentStateName(), "Slide");
  // Shows that the player's line at x = -20 really kept clear, so no collision disturbed its speed
  // and with it the positions measured.
  EXPECT_EQ(player.propContacts, 0);
}

// The pawn coasts at 40 towards a wall whose centre is at 160, and the trigger distance alone
// decides who is first. The wall is 2 deep, so its faces lie at 159 and 161.
TEST(MovingWalls, AWallThatSlidesIntoThePawnsLaneStopsItAndOneThatIsLateLetsItPass) {
  // The wall waits beside the lane and slides across it in half a second when told.
  AnimatorControllerLibrary library = AnimatorControllerLibrary::Parse(R"({"Items": [{
      "name": "SlideIn",
      "parameters": [{"name": "Move", "type": "Trigger"}, {"name": "Offset", "type": "Float"}],
      "states": [
        {"name": "Wait", "clip": {"duration": 1, "loop": true, "position": [{"time": 0, "value": [-12, 0, 0]}]}},
        {"name": "Slide", "clip": {"duration": 0.5,
                                   "position": [{"time": 0, "value": [-12, 0, 0]}, {"time": 0.5, "value": [0, 0, 0]}]}}],
      "transitions": [{"from": "Wait", "to": "Slide", "conditions": [{"parameter": "Move", "mode": "If"}]}]}]})",
                                                                       "walls.json");
  struct Case {
    const char* name;
    float triggerDistance;
    bool blocked;
  };
  // With 30 the wall starts when the pawn is at 130, about 0.7 s before its face, and the slide
  // takes 0.5 s, so it is in the lane. With 4 it starts at 156, and the pawn is past 161 after
  // some 0.13 s, when the wall has covered only about a quarter of its way.
  const Case cases[] = {
      {"in the lane when the pawn arrives", 30.0f, true},
      {"still on its way when the pawn has passed", 4.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PawnHarness local;
    local.BuildStraightTrack(4);
    RecordedPawn& pawn = local.SpawnPawn(Vec3(0, 0, 20));
    pawn.player = true;
    pawn.throttle = 0;
    pawn.steerToCentre = false;
    pawn.velocity.z = 40;
    GameObject& content = PlaceContent(
        local, {{"name", "SlideIn"}, {"type", "Obstacles"}, {"canBeFlipped", false},
                {"movers", {{{"type", "MovingWall"}, {"at", {0, 0, 60}}, {"size", {10, 6, 2}},
                             {"animation", "SlideIn"}, {"trigger", "Move"}, {"triggerDistance", c.triggerDistance}}}}},
        1, pawn, &library);
    ObstacleAnimator& mover = *content.GetComponentInChildren<ObstacleAnimator>();
    const Transform& wall = content.GetComponentInChildren<AnimatorComponent>()->transform();

    float contactSpeed = 0.0f;
    float wallXWhenPassed = 0.0f;
    // Six seconds is the upper bound; the loop normally ends sooner, at the first contact or once
    // the pawn is past 210.
    const int steps = static_cast<int>(6.0f / local.dt());
    for (int i = 0; i < steps && pawn.propContacts == 0 && pawn.position.z < 210.0f; ++i) {
      local.Step(1);
      // The loop stops after the step with the first contact, so this is the speed right after the
      // impact: negative means thrown back, where 40 would mean that it drove on.
      if (pawn.propContacts > 0) contactSpeed = pawn.velocity.z;
      // Keeps the last value from before 163, just beyond the wall's rear face. With even motion
      // the wall would be near -7.8 then, and being 10 wide it would reach only to about -2.8.
      if (pawn.position.z < 163.0f) wallXWhenPassed = wall.localPosition.x;
    }
    EXPECT_TRUE(mover.triggered);
    if (c.blocked) {
      ASSERT_GT(pawn.propContacts, 0) << "the wall never met the pawn";
      EXPECT_NEAR(wall.localPosition.x, 0.0f, 1e-3f) << "it was met in the lane";
      EXPECT_LT(contactSpeed, 0.0f) << "pushed back off the wall";
      // Half a second more catches a pawn that was first thrown back and then let through; 159 is
      // the wall's front face.
      local.StepSeconds(0.5f);
      EXPECT_LT(pawn.position.z, 159.0f) << "never drove through the moving wall";
    } else {
      EXPECT_EQ(pawn.propContacts, 0);
      EXPECT_GT(pawn.position.z, 200.0f);
      EXPECT_LT(wallXWhenPassed, -6.0f) << "the wall was still short of the lane when the pawn passed it";
      // From 156 to 210 the pawn takes over a second, more than the half second of the slide, so
      // the wall has had time to arrive.
      EXPECT_NEAR(wall.localPosition.x, 0.0f, 1e-3f) << "and went on to the lane";
    }
  }
}

TEST(MovingWalls, AWallSlidingIntoAStandingPawnsSidePushesItAlong) {
  // 12 across in 3 s: slower than the 5 a wall's face pushes a pawn away at.
  AnimatorControllerLibrary library = AnimatorControllerLibrary::Parse(R"({"Items": [{
      "name": "Sweep",
      "parameters": [{"name": "Offset", "type": "Float"}],
      "states": [{"name": "Go", "clip": {"duration": 3,
                  "position": [{"time": 0, "value": [-12, 0, 0]}, {"time": 3, "value": [0, 0, 0]}]}}]}]})",
                                                                       "walls.json");
  PawnHarness local;
  local.BuildStraightTrack(4);
  // The pawn stands at the wall's own distance, 160, just to the side of where the wall ends up.
  // The wall is 6 wide and stops at x = 0, so its leading face goes from -9 to 3 and has to carry
  // the pawn from -1 past 3.
  RecordedPawn& pawn = local.SpawnPawn(Vec3(-1, 0, 160));
  pawn.player = true;
  pawn.throttle = 0;
  pawn.steerToCentre = false;
  pawn.velocity = Vec3(0.0f);
  GameObject& content = PlaceContent(
      local, {{"name", "SideSweep"}, {"type", "Obstacles"}, {"canBeFlipped", false},
              {"movers", {{{"type", "MovingWall"}, {"at", {0, 0, 60}}, {"size", {6, 6, 2}}, {"animation", "Sweep"}}}}},
      1, pawn, &library);
  const Transform& wall = content.GetComponentInChildren<AnimatorComponent>()->transform();
  // The sweep takes 3 s, starting without a trigger; the extra half second lets the last push
  // settle.
  local.StepSeconds(3.5f);
  EXPECT_NEAR(wall.localPosition.x, 0.0f, 1e-3f);
  EXPECT_GT(pawn.propContacts, 0);
  EXPECT_GT(pawn.position.x, 3.0f) << "pushed out past the wall's face, not swallowed by it";
}

TEST(MovingWalls, TheAuthoredMoversKeepThePipeWallsFreeMoveSlowerThanAPushAndStayInTheSpanDriversSee) {
  Time::Reset();
  Time::SetFixedDeltaTime(1.0f / 60.0f);
  int movers = 0;
  for (const Template& t : TrackContent::Get().contents) {
    // Each content gets an engine and physics of its own, so the movers of one template can't
    // disturb another's.
    Engine engine;
    ScenePhysics physics(engine);
    GameObject& content = engine.scene().Instantiate(t);
    for (ObstacleAnimator* mover : content.GetComponentsInChildren<ObstacleAnimator>(true)) {
      SCOPED_TRACE(t.name() + "/" + mover->gameObject().name);
      ++movers;
      const AnimatorComponent* model = mover->gameObject().GetComponentInChildren<AnimatorComponent>();
      // The mover carries a child named Sweep with Obstacle data, the span that drivers steer
      // round. The test holds the moving wall inside it, since a wall leaving it would be where
      // drivers do not expect one.
      const Transform* sweep = mover->transform().Find("Sweep");
      ASSERT_NE(model, nullptr);
      ASSERT_NE(sweep, nullptr);
      const Obstacle* sweepData = sweep->gameObject().GetComponent<Obstacle>();
      ASSERT_NE(sweepData, nullptr) << "drivers read the span as an obstacle";
      // Across the content, from the model's own two side faces.
      const auto across = [&](const Transform& o, float side) { return content.transform().InverseTransformPoint(o.TransformPoint(Vec3(side, 0, 0))).x; };
      // Taken before the first frame, so the speed check covers the very first movement too.
      float previous = across(model->transform(), 0.0f);
      float travelled = 0.0f;
      for (int frame = 0; frame < 60 * 12; ++frame) {
        // All movers are triggered by hand, so the player's distance plays no part and those
        // waiting for it are measured as well. The other eleven seconds give the animation time to
        // run.
        if (frame == 60) mover->Trigger();  // whatever its trigger, a second after it appears
        engine.Frame(1.0f / 60.0f);
        const Transform& wall = model->transform();
        const float left = across(wall, -0.5f);
        const float right = across(wall, 0.5f);
        const float centre = across(wall, 0.0f);
        // The floor is 13.6 across: a wall never reaches far up the pipe's walls, so that a
        // rider on a wall (17 or more along the section from the middle) always gets by.
        ASSERT_LE(std::max(std::fabs(left), std::fabs(right)), 12.5f) << "at frame " << frame;
        // Slower than a wall's face pushes a pawn away (5 per second): a wall that comes from
        // the side pushes a standing pawn along instead of swallowing it.
        ASSERT_LE(std::fabs(centre - previous) * 60.0f, 5.0f) << "too fast, at frame " << frame;
        // The side faces are the model's local -0.5 and 0.5 on x, seen from the content, so turns
        // and scales between them are included. 1e-3 allows for rounding where the wall stops
        // right at the end of the span.
        ASSERT_GE(left, across(*sweep, -0.5f) - 1e-3f) << "outside the span drivers steer round, at frame " << frame;
        ASSERT_LE(right, across(*sweep, 0.5f) + 1e-3f) << "outside the span drivers steer round, at frame " << frame;
        travelled += std::fabs(centre - previous);
        previous = centre;
      }
      EXPECT_GT(travelled, 5.0f) << "it should move";
    }
  }
  // Keeps the test from passing without having checked anything, should the movers vanish from the
  // contents.
  EXPECT_GE(movers, 2);
}

// ---------------------------------------------------------------------------------------------
// Destruction, impact feedback and centres of mass.

TEST_F(PropStage, ASmashedPropsPiecesFlyApartThenFadeTogether) {
  GameObject& object = stage.engine.scene().CreateGameObject("Debris");
  object.SetActive(false);
  // One material is shared by all three pieces, as in a prop's model, so that fading it directly
  // would show on it.
  auto shared = std::make_shared<Material>("Prop");
  shared->SetColor("_Color", Vec4(0.8f, 0.4f, 0.2f, 1.0f));
  const Vec3 offsets[] = {{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  for (const Vec3& at : offsets) {
    GameObject& piece = stage.engine.scene().CreateGameObject("Piece", &object.transform());
    piece.transform().SetLocalPosition(Vec3(0, 10, 40) + at);
    piece.AddComponent<Rigidbody>().SetUseGravity(false);
    piece.AddComponent<BoxCollider>(Vec3(0.5f));
    piece.AddComponent<MeshRenderer>().sharedMaterial = shared;
  }
  DestructionEffect& effect = object.AddComponent<DestructionEffect>();
  object.SetActive(true);
  ASSERT_EQ(effect.bodies.size(), 3u);
  ASSERT_EQ(effect.renderers.size(), 3u);
  stage.Step(1);
  const Vec3 force(0, 5, 0);
  std::vector<Vec3> starts;
  // The starts are noted before the blast, because the direction of each piece is judged from
  // where it stood around the common centre.
  for (Rigidbody* body : effect.bodies) starts.push_back(body->position());
  const Vec3 centre = (starts[0] + starts[1] + starts[2]) / 3.0f;
  effect.BlowUp(force);
  for (size_t i = 0; i < effect.bodies.size(); ++i) {
    Rigidbody* body = effect.bodies[i];
    // Taking the common force off leaves the piece's own burst. It points away from the centre,
    // and its length is a whole number from 15 to 19; the spin is likewise a whole number from 5
    // to 9.
    const Vec3 burst = body->velocity() - force;
    const float speed = glm::length(burst);
    EXPECT_NEAR(speed, std::round(speed), 1e-3f);
    EXPECT_GE(speed, 15.0f - 1e-3f);
    EXPECT_LE(speed, 19.0f + 1e-3f);
    EXPECT_GT(glm::dot(burst, starts[i] - centre), 0.0f);  // away from the centre
    const float spin = glm::length(body->angularVelocity());
    EXPECT_NEAR(spin, std::round(spin), 1e-3f);
    EXPECT_GE(spin, 5.0f - 1e-3f);
    EXPECT_LE(spin, 9.0f + 1e-3f);
    // A body's spin is cut off at this limit, so 10 leaves room for the fastest draw of 9.
    EXPECT_FLOAT_EQ(body->maxAngularVelocity(), 10.0f);
  }
  // One copy of the material for all pieces; the shared one is untouched.
  ASSERT_TRUE(effect.fadeMaterial());
  EXPECT_NE(effect.fadeMaterial(), shared);
  for (MeshRenderer* renderer : effect.renderers) EXPECT_EQ(renderer->sharedMaterial, effect.fadeMaterial());
  // The pieces stay opaque for 0.8 s and then lose 1.6 of alpha per second. At 0.75 s alpha is
  // still 1; at 1.1 s it is about 1 - 0.3 * 1.6 = 0.52, well inside the bounds below.
  stage.StepSeconds(0.75f);
  EXPECT_FLOAT_EQ(effect.fadeMaterial()->GetColor("_Color").w, 1.0f);  // still tumbling
  stage.StepSeconds(0.35f);
  const float alpha = effect.fadeMaterial()->GetColor("_Color").w;
  EXPECT_LT(alpha, 0.8f);
  EXPECT_GT(alpha, 0.2f);
  EXPECT_EQ(shared->GetColor("_Color").w, 1.0f);
  EXPECT_FALSE(object.isDestroyed());
  stage.StepSeconds(0.4f);  // 0.8 + 1 / 1.6 s in all: the effect is gone (the object freed)
  EXPECT_EQ(stage.engine.scene().Find("Debris"), nullptr);
}

// Both ends of a range are excluded: 2 and 5 miss soft, and 5 misses hard as well, so they fall to
// the third set, while 5.01 is hard's. A maximum of 0 means no upper limit, which is why 80 and
// 0.1 both end at the third set.
TEST(ImpactFeedback, TheFirstSetWhoseRangeAcceptsTheImpactAnswers) {
  ExtendedRigidbody feedback;
  ExtendedRigidbody::CollisionFeedback soft, hard, any;
  soft.minImpact = 2;
  soft.maxImpact = 5;
  hard.minImpact = 5;
  hard.maxImpact = 50;
  any.minImpact = 0;
  any.maxImpact = 0;
  feedback.collisionSets = {soft, hard, any};
  struct Case {
    float impact;
    int expected;
  };
  const Case cases[] = {{3, 0}, {2, 2}, {5, 2}, {5.01f, 1}, {49, 1}, {80, 2}, {0.1f, 2}};
  for (const Case& c : cases) EXPECT_EQ(feedback.FeedbackFor(c.impact), c.expected) << c.impact;
  feedback.collisionSets = {soft};
  // With no set that accepts the impact the answer is -1, so callers must check before using it as
  // an index.
  EXPECT_EQ(feedback.FeedbackFor(1.0f), -1);
}

TEST_F(PropStage, ABoxLandingHardEnoughGivesImpactFeedbackOnce) {
  // The sound and the effect come from the scene's pool, as in the game's scenes.
  stage.engine.scene().CreateGameObject("ObjectPooling").AddComponent<ObjectPooling>();
  stage.AddPlatform(50, Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
  // The clip and the template are static because the set keeps their addresses, and the stage that
  // may still use them is torn down after the test body has ended.
  static const AudioClip clip("Thud", 10.0f);  // still sounding when the test looks
  static const Template spark = Template::Build("Spark", [](GameObject&) {});
  GameObject& object = stage.engine.scene().CreateGameObject("Crate");
  object.SetActive(false);
  object.transform().SetPositionAndRotation(stage.WorldAt(50, Vec3(0, 6, 0)), stage.RotationAt(50));
  object.AddComponent<Rigidbody>();
  object.AddComponent<BoxCollider>(Vec3(1.0f));
  ExtendedRigidbody& feedback = object.AddComponent<ExtendedRigidbody>();
  ExtendedRigidbody::CollisionFeedback set;
  set.minImpact = 3;
  set.maxImpact = 100;
  set.sounds = {&clip};
  set.volume = 0.05f;  // low enough that the impact's share stays under the source's full volume
  set.effectTemplates = {&spark};
  set.alignEffectToSurface = true;
  feedback.collisionSets = {set};
  object.SetActive(true);
  // Waking raises the body's spin limit to 60.
  EXPECT_FLOAT_EQ(feedback.body->maxAngularVelocity(), 60.0f);
  stage.StepSeconds(1.5f);
  EXPECT_EQ(feedback.firedCount(), 1);
  const GameSound* thud = feedback.lastSound();
  ASSERT_NE(thud, nullptr);
  EXPECT_EQ(thud->source.clip(), &clip);
  EXPECT_TRUE(thud->source.isPlaying());
  EXPECT_NEAR(thud->source.position().y, stage.WorldAt(50, Vec3(0)).y, 0.6f);  // at the contact
  EXPECT_FLOAT_EQ(thud->source.minDistance(), ExtendedRigidbody::SOUND_MIN_DISTANCE);
  EXPECT_FLOAT_EQ(thud->source.spatialBlend(), 1.0f);
  // The impact (over the set's minimum of 3) times the set's volume.
  EXPECT_GT(thud->source.volume(), 3.0f * set.volume);
  // The volume is the impact times 0.05, so an impact under 20 stays below the full 1 and is not
  // cut off; the minimum of 3 alone would give 0.15.
  EXPECT_LT(thud->source.volume(), 1.0f);
  const GameEffectPooledObject* made = feedback.lastEffect();
  ASSERT_NE(made, nullptr);
  ASSERT_NE(made->tempEffect, nullptr);
  EXPECT_EQ(made->tempEffect->name, "Spark");
  EXPECT_TRUE(made->tempEffect->activeInHierarchy());
  EXPECT_TRUE(made->transform().IsChildOf(*ObjectPooling::instance->effectParent)) << "held by the pool";
  EXPECT_NEAR(made->tempEffect->transform().position().y, stage.WorldAt(50, Vec3(0)).y, 0.6f);
}

TEST_F(PropStage, CenterMassMovesTheBodysCentre) {
  GameObject& object = stage.engine.scene().CreateGameObject("Barrel");
  object.SetActive(false);
  object.AddComponent<Rigidbody>();
  object.AddComponent<BoxCollider>(Vec3(1.0f));
  // Set while the object is off, so that the value is there when the component wakes and passes it
  // to the body.
  object.AddComponent<CenterMass>().massCenter = Vec3(0, -0.4f, 0);
  object.SetActive(true);
  stage.Step(1);
  EXPECT_NEAR(glm::distance(object.GetComponent<Rigidbody>()->centerOfMass(), Vec3(0, -0.4f, 0)), 0.0f, 1e-5f);
}

TEST_F(PropStage, APropWearsTheEnvironmentsModelForItsTypeElseTheRegistrysDefault) {
  // Builds a root with a PropSkin under the given name, by which the test later tells which model
  // was chosen.
  auto model = [](const char* name) {
    return Template::Build(name, [](GameObject& root) {
      root.AddComponent<PropSkin>();
      root.transform().SetLocalScale(Vec3(3.0f));  // the copy gets unit scale under its holder
    });
  };
  static const Template crate = model("CrateModel");
  static const Template defaultCrate = model("DefaultCrateModel");
  static const Template defaultCone = model("DefaultConeModel");
  static const Template stray = model("StrayModel");
  Environment environment;
  // The lists point at the skins on the template roots, and the props wear copies; the templates
  // are static so that these pointers stay good to the end.
  environment.props.skins[Prop::PropType::Box] = crate.root().GetComponent<PropSkin>();
  GameObject& registryObject = stage.engine.scene().CreateGameObject("Resources");
  ResourceManager& registry = registryObject.AddComponent<ResourceManager>();
  registry.defaultPropGraphics.skins[Prop::PropType::Box] = defaultCrate.root().GetComponent<PropSkin>();
  registry.defaultPropGraphics.skins[Prop::PropType::Cone] = defaultCone.root().GetComponent<PropSkin>();
  // Planted so that the last row means something: a skin for Unique is there to be found, and the
  // prop must still not wear it.
  registry.defaultPropGraphics.skins[Prop::PropType::Unique] = stray.root().GetComponent<PropSkin>();
  GameObject& worldObject = stage.engine.scene().CreateGameObject("World");
  worldObject.AddComponent<World>();
  // The world hands its choice to the registry through the track's links.
  TrackLinks links;
  registry.links = &links;

  struct Case {
    Prop::PropType type;
    bool inEnvironment;     // the level has the environment, else none
    const char* expected;   // the model's name, or none
  };
  const Case cases[] = {
      {Prop::PropType::Box, true, "CrateModel"},          // the environment's own skin
      {Prop::PropType::Cone, true, "DefaultConeModel"},   // left out there: the default
      {Prop::PropType::Box, false, "DefaultCrateModel"},  // no environment: the default
      {Prop::PropType::Barrel, true, nullptr},            // in neither
      {Prop::PropType::Unique, true, nullptr},            // never a skin, whatever the lists hold
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // The environment is looked up through the links when SetupSkin runs, so changing it here is
    // enough to switch the level for the next prop.
    links.currentEnvironment = c.inEnvironment ? &environment : nullptr;
    GameObject& object = stage.engine.scene().CreateGameObject("Prop");
    object.SetActive(false);
    MeshRenderer& placeholder = object.AddComponent<MeshRenderer>();
    Prop& prop = object.AddComponent<Prop>();
    prop.type = c.type;
    prop.randomYRotation = true;
    object.SetActive(true);
    prop.SetupSkin();
    // The placeholder is hidden even in the rows where no model is found, so such a prop shows
    // nothing.
    EXPECT_FALSE(placeholder.enabled());
    ASSERT_EQ(prop.skin != nullptr, c.expected != nullptr);
    if (!c.expected) continue;
    EXPECT_EQ(prop.skin->gameObject().name, c.expected);
    const Transform& skin = prop.skin->transform();
    EXPECT_EQ(skin.parent(), &object.transform());
    // The template's root has a scale of 3, so this shows that the copy's own scale is reset and
    // not merely left as it was.
    EXPECT_EQ(skin.localScale, Vec3(1.0f));
    EXPECT_EQ(skin.localPosition, Vec3(0.0f));
    // Set up once: a second call keeps the model.
    PropSkin* first = prop.skin;
    prop.SetupSkin();
    EXPECT_EQ(prop.skin.get(), first);
    // The palette reaches every renderer of the model but the shadows.
    GameObject& part = stage.engine.scene().CreateGameObject("Part", &prop.skin->transform());
    MeshRenderer& body = part.AddComponent<MeshRenderer>();
    GameObject& shadow = stage.engine.scene().CreateGameObject("Shadow", &prop.skin->transform());
    // Marks the object as a shadow, so its renderer keeps the material it had while its neighbour
    // takes the palette.
    shadow.tag = "Shadow";
    shadow.SetActive(false);
    MeshRenderer& shade = shadow.AddComponent<MeshRenderer>();
    auto palette = std::make_shared<Material>("Palette");
    prop.SetupPalette(palette);
    EXPECT_EQ(body.sharedMaterial, palette);
    EXPECT_NE(shade.sharedMaterial, palette);
  }
  stage.engine.scene().DestroyImmediate(&worldObject);  // before its first frame builds a level
  // The registry points at the local links, so it is removed before they go out of scope at the
  // end of the test.
  stage.engine.scene().DestroyImmediate(&registryObject);
}
