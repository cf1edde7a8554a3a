/*
 * Checks how a level's surroundings are chosen, built, recoloured and slowed down. The environment
 * choice is tested as a plain function, fed by a query and a seeded random source, with no scene.
 * The other tests share a fixture that runs an engine with a live world and background props. They
 * set state directly, step frames where time or deferred destruction matters, and read the result
 * from the objects or from process-wide state such as the time scale and material globals. That
 * state outlives a test, so the fixture resets it first. A second fixture adds a breakable prop to
 * this one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/shader_globals.hpp"
#include "engine/scene/engine.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/items/destruction_effect.hpp"
#include "game/items/prop.hpp"
#include "game/items/prop_skin.hpp"
#include "game/scene/game_scene_links.hpp"
#include "game/track/resource_manager.hpp"
#include "game/track/surface.hpp"
#include "game/track/track.hpp"
#include "game/track/track_links.hpp"
#include "game/track/track_piece.hpp"
#include "game/track/track_piece_skin.hpp"
#include "game/world/background_props.hpp"
#include "game/world/curved_world.hpp"
#include "game/world/game_camera.hpp"
#include "game/world/skybox.hpp"
#include "game/world/world.hpp"

using namespace velora;

namespace {

// Builds a query whose variation counts come from the two lists, indexed by environment. Each list
// needs at least as many entries as its matching count.
World::EnvironmentQuery Query(int environments, std::vector<int> variations, int bonusEnvironments = 0,
                              std::vector<int> bonusVariations = {}) {
  World::EnvironmentQuery q;
  q.environmentCount = environments;
  q.bonusEnvironmentCount = bonusEnvironments;
  // The lists are captured by value, so the callback stays usable after the arguments of this
  // function are gone.
  q.variationCount = [variations, bonusVariations](bool bonus, int e) {
    const std::vector<int>& list = bonus ? bonusVariations : variations;
    // The index is not checked, so the chooser has to wrap an environment id before it asks. An id
    // of -1 cast to size_t would land far outside the list.
    return list[static_cast<size_t>(e)];
  };
  return q;
}

TEST(WorldEnvironmentChoiceTest, NormalLevelTakesSavedEnvironmentAndStageVariation) {
  struct Case {
    int environmentId, stage, tutorialLevel;
    int environment, variation;
    bool progress;
  };
  // The wrap must stay non-negative. With three environments, id 5 gives 5 mod 3 = 2, and id -1
  // also gives 2, where the plain % operator would give -1.
  const Case cases[] = {
      {0, 0, 0, 0, 0, false},  // first tutorial level: no progress display
      {1, 1, 1, 1, 1, true},
      {1, 2, 3, 1, 0, true},   // stage 2 of an environment with two variations uses variation 0
      {2, 4, 3, 2, 1, true},   // three variations: 4 mod 3
      {5, 0, 3, 2, 0, true},   // an id past the list wraps instead of reading past it
      {-1, 0, 3, 2, 0, true},
  };
  for (const Case& c : cases) {
    // The trace number tells which case failed: id 2 with stage 4 prints 204, id -1 with stage 0
    // prints -100.
    SCOPED_TRACE(c.environmentId * 100 + c.stage);
    World::EnvironmentQuery q = Query(3, {3, 2, 3});
    q.environmentId = c.environmentId;
    q.environmentStageId = c.stage;
    q.tutorialLevel = c.tutorialLevel;
    q.environmentStageCount = 3;
    Random random(1);
    const World::EnvironmentChoice choice = World::ChooseEnvironment(q, random);
    EXPECT_FALSE(choice.bonus);
    EXPECT_EQ(choice.environment, c.environment);
    EXPECT_EQ(choice.variation, c.variation);
    EXPECT_EQ(choice.showProgress, c.progress);
    if (c.progress) {
      EXPECT_EQ(choice.progressStageCount, 3);
      // The displayed stage is the saved one, not the wrapped variation. Stage 4 stays 4 here,
      // although the stage count is 3 and the variation came out as 1.
      EXPECT_EQ(choice.progressStage, c.stage);
    }
  }
}

TEST(WorldEnvironmentChoiceTest, BonusLevelDrawsEnvironmentAndVariationAndHidesProgress) {
  World::EnvironmentQuery q = Query(3, {3, 3, 3}, 2, {2, 4});
  // This flag alone moves the choice to the bonus lists; the normal environments stay filled in,
  // so a pick from the wrong list could show up as an index of 2.
  q.transitionLevelActive = true;
  // A normal level with a tutorial level above zero shows its progress in the cases above, so the
  // hidden progress below comes from the bonus level and not from the tutorial.
  q.tutorialLevel = 5;
  std::set<std::pair<int, int>> seen;
  Random random(7);
  for (int i = 0; i < 200; ++i) {
    const World::EnvironmentChoice choice = World::ChooseEnvironment(q, random);
    ASSERT_TRUE(choice.bonus);
    EXPECT_FALSE(choice.showProgress);
    ASSERT_GE(choice.environment, 0);
    ASSERT_LT(choice.environment, 2);
    ASSERT_GE(choice.variation, 0);
    // The variation limit depends on the environment drawn: two for environment 0, four for
    // environment 1.
    ASSERT_LT(choice.variation, choice.environment == 0 ? 2 : 4);
    seen.insert({choice.environment, choice.variation});
  }
  // Two variations plus four make six pairs. If both draws are even, the rarest pair has a chance
  // of 1/2 * 1/4 = 1/8 per round, so 200 rounds leave practically no room for a missing one, and
  // the fixed seed makes the run repeatable.
  EXPECT_EQ(seen.size(), 6u);  // every pair is reachable

  // With no bonus environments the choice does not fall back on the three normal ones; it reports
  // -1 for both indices, which callers have to check before indexing.
  q.bonusEnvironmentCount = 0;
  const World::EnvironmentChoice none = World::ChooseEnvironment(q, random);
  EXPECT_EQ(none.environment, -1);
  EXPECT_EQ(none.variation, -1);
}

TEST(WorldEnvironmentChoiceTest, NoEnvironmentsGiveNone) {
  Random random(1);
  // Both lists are empty, so the chooser must return before it asks for a variation count; the
  // callback would index an empty vector.
  const World::EnvironmentChoice choice = World::ChooseEnvironment(Query(0, {}), random);
  EXPECT_EQ(choice.environment, -1);
  EXPECT_EQ(choice.variation, -1);
}

// Runs each test in a fresh engine scene that already holds a world and its background props. The
// clock and the material globals are static and survive the engine, so they are reset before the
// components are created.
struct WorldSceneTest : ::testing::Test {
  void SetUp() override {
    Time::Reset();
    Time::SetFixedDeltaTime(0.01f);
    Material::ClearGlobals();
    world = &engine.scene().CreateGameObject("World").AddComponent<World>();
    props = &engine.scene().CreateGameObject("BackgroundProps").AddComponent<BackgroundProps>();
  }
  // The time scale is static too, so a test that stops in the middle of slow motion would
  // otherwise slow the ones after it.
  void TearDown() override { Time::SetTimeScale(1.0f); }
  // Steps the engine n times. With the default dt, which equals the fixed step set above, 100
  // frames are one second of real time.
  void Frames(int n, float dt = 0.01f) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
  // A prototype tree outside the scene, as the variation's background templates are.
  GameObject& Prototype(const std::string& name) {
    GameObject& o = store.CreateGameObject(name);
    return o;
  }

  Engine engine;
  Scene store{false};
  World* world = nullptr;
  BackgroundProps* props = nullptr;
};

TEST_F(WorldSceneTest, RegistersWorldAndBackgroundProps) {
  EXPECT_EQ(The::world, world);
  EXPECT_EQ(The::backgroundProps, props);
  engine.scene().Destroy(&world->gameObject());
  engine.scene().Destroy(&props->gameObject());
  // Destroy is deferred, so a frame has to run before the registered pointers can be expected to
  // be cleared.
  Frames(1);
  EXPECT_EQ(The::world, nullptr);
  EXPECT_EQ(The::backgroundProps, nullptr);
}

TEST_F(WorldSceneTest, BackgroundCountIsLimitedByAnchors) {
  // Three anchors against four templates: the anchors are the tighter limit, so no template needs
  // to repeat.
  props->CreateAnchors({Vec3(-200, 0, 0), Vec3(0, -50, 200), Vec3(200, 0, 0)});
  const std::vector<const GameObject*> templates = {&Prototype("Mountain"), &Prototype("Island"),
                                                    &Prototype("Tower"), &Prototype("Moon")};
  std::set<size_t> counts;
  Random random(3);
  for (int run = 0; run < 60; ++run) {
    // The copies are destroyed before the list is cleared, because the list is how the test
    // reaches them. Otherwise the copies of earlier runs would pile up under the anchors.
    for (GameObject* o : world->backgroundProps) engine.scene().DestroyImmediate(o);
    world->backgroundProps.clear();
    world->CreateBackgroundProps(props->LiveAnchors(), templates, 2, 4, random);
    counts.insert(world->backgroundProps.size());
    // Each template at most once while the pool lasts, each on its own anchor, unrotated.
    std::set<std::string> names;
    // A copy is parented to its anchor, so distinct parents prove that no anchor was used twice.
    std::set<Transform*> anchors;
    for (GameObject* o : world->backgroundProps) {
      names.insert(o->name);
      anchors.insert(o->transform().parent());
      EXPECT_EQ(o->transform().position(), o->transform().parent()->position());
      EXPECT_LT(math::Angle(o->transform().rotation(), Quat(1, 0, 0, 0)), 1e-3f);
    }
    EXPECT_EQ(names.size(), world->backgroundProps.size());
    EXPECT_EQ(anchors.size(), world->backgroundProps.size());
  }
  // The count is drawn from 2 to 4 and then cut to the three anchors, so a draw of 4 ends as 3.
  // Seeing both sizes over 60 runs also shows that the upper bound is reached.
  EXPECT_EQ(counts, (std::set<size_t>{2, 3}));
}

TEST_F(WorldSceneTest, BackgroundDropsAnchorsThatAreGoneAndRefillsThePool) {
  props->CreateAnchors({Vec3(0), Vec3(1), Vec3(2), Vec3(3), Vec3(4)});
  // One of the five anchors is destroyed without touching the list of spawn points, so LiveAnchors
  // has to leave it out itself.
  engine.scene().DestroyImmediate(&props->envPropSpawnPoints[1]->gameObject());
  const std::vector<Transform*> live = props->LiveAnchors();
  EXPECT_EQ(live.size(), 4u);
  // One template, four anchors, a fixed count of four: the pool refills after every draw.
  const std::vector<const GameObject*> templates = {&Prototype("Rock")};
  Random random(1);
  world->CreateBackgroundProps(live, templates, 4, 4, random);
  EXPECT_EQ(world->backgroundProps.size(), 4u);

  // Negative counts count as none; no templates or no anchors create nothing.
  world->backgroundProps.clear();
  world->CreateBackgroundProps(live, templates, -3, -1, random);
  world->CreateBackgroundProps({}, templates, 2, 4, random);
  world->CreateBackgroundProps(live, {}, 2, 4, random);
  EXPECT_TRUE(world->backgroundProps.empty());
}

TEST_F(WorldSceneTest, SlowMotionHoldsThenReturnsOverHalfASecondOfRealTime) {
  // The game logic is needed for the pause check at the end of the test, where its paused flag
  // blocks a new slow motion.
  GameLogic& logic = engine.scene().CreateGameObject("GameLogic").AddComponent<GameLogic>();
  Frames(1);
  world->SlowMotion(0.5f, 0.25f);
  EXPECT_TRUE(world->slowMotionEnabled);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
  // 45 frames are 0.45 s, just short of the 0.5 s hold.
  Frames(45);  // real time: the hold is not stretched by the slow clock
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
  // At 0.75 s in total the return is under way. Measured on the slowed clock only about 0.19 s
  // would have passed and the scale would still be 0.25, so this step is the one that tells the
  // two clocks apart.
  Frames(30);  // 0.25 s into the return: half way along the smooth curve
  // Half way from 0.25 to 1 is 0.25 + 0.75 * 0.5 = 0.625; the tolerance leaves room for a frame or
  // two of offset.
  EXPECT_NEAR(Time::timeScale(), 0.625f, 0.06f);
  EXPECT_TRUE(world->slowMotionEnabled);
  // This brings the total to 1.05 s, past the 0.5 s hold plus the 0.5 s return.
  Frames(30);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(world->slowMotionEnabled);

  // A new call replaces a running one; paused, nothing starts.
  world->SlowMotion(1.0f, 0.5f);
  world->SlowMotion(1.0f, 0.2f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
  // Two seconds cover the 1 s hold and the return. They also give the replaced run time to show
  // itself if it were still writing the scale.
  Frames(200);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  logic.paused = true;
  world->SlowMotion(1.0f, 0.2f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(world->slowMotionEnabled);
}

TEST_F(WorldSceneTest, LevelEndingDuringSlowMotionRestoresFullSpeed) {
  world->SlowMotion(5.0f, 0.3f);
  // The world goes while 5 s of hold are still ahead, so nothing is left to run the return. The
  // scale has to be restored by the removal itself, or the next level would start at 0.3.
  engine.scene().Destroy(&world->gameObject());
  Frames(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(WorldSceneTest, PaletteRecoloursSceneryObstaclesAndPropsAndPiecesTakeTheirTrackMaterial) {
  using Shape = TrackPieceTypes::TrackShapeType;
  Frames(1);  // the world's start: an empty track of its own, filled here
  ASSERT_NE(world->track, nullptr);
  Track& track = *world->track;
  const MaterialPtr own = std::make_shared<Material>("Own", "Scenery");
  const MaterialPtr palette = std::make_shared<Material>("Palette", "Scenery");
  const MaterialPtr trackMaterial = std::make_shared<Material>("Track", "Scenery");
  const MaterialPtr defaultTrackMaterial = std::make_shared<Material>("DefaultTrack", "Scenery");
  // Makes a child object with a renderer wearing the shared "own" material, so any later change of
  // its material is the work of SetPalette. The tag marks shadows, and the flag makes parts that
  // start switched off.
  auto renderer = [&](GameObject& parent, const char* name, bool on = true, const char* tag = "") -> MeshRenderer& {
    GameObject& o = engine.scene().CreateGameObject(name, &parent.transform());
    o.tag = tag;
    o.SetActive(on);
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.sharedMaterial = own;
    return r;
  };

  GameObject& scenery = engine.scene().CreateGameObject("Hill");
  MeshRenderer& hill = renderer(scenery, "HillMesh");
  world->backgroundProps.push_back(&scenery);
  // Obstacles and pieces are switched off by the distance culling when the palette is set.
  GameObject& wall = engine.scene().CreateGameObject("Wall");
  MeshRenderer& wallFace = renderer(wall, "Face");
  MeshRenderer& wallShadow = renderer(wall, "Shadow", true, "Shadow");
  GameObject& farWall = engine.scene().CreateGameObject("FarWall");
  MeshRenderer& farWallFace = renderer(farWall, "Face", false);
  for (GameObject* o : {&wall, &farWall}) track.obstacles.push_back(&o->AddComponent<Obstacle>());
  farWall.SetActive(false);
  GameObject& crate = engine.scene().CreateGameObject("Crate");
  MeshRenderer& crateBody = renderer(crate, "Body");
  Prop& prop = crate.AddComponent<Prop>();
  track.props.push_back(&prop);

  GameObject& pieces = engine.scene().CreateGameObject("Pieces");
  // The parent is switched off before the pieces are made, so none of them is active in the
  // hierarchy and the recolouring must still reach them.
  pieces.SetActive(false);
  struct PieceParts {
    MeshRenderer* road;
    MeshRenderer* shadow;
  };
  // Builds a piece as the track expects it: the piece points to its skin, and the skin to the
  // holder whose children are the road and its shadow.
  auto piece = [&](Shape shape) {
    GameObject& o = engine.scene().CreateGameObject("Piece", &pieces.transform());
    TrackPiece& p = o.AddComponent<TrackPiece>();
    p.shape = shape;
    GameObject& skinObject = engine.scene().CreateGameObject("Skin", &o.transform());
    TrackPieceSkin& skin = skinObject.AddComponent<TrackPieceSkin>();
    GameObject& geometry = engine.scene().CreateGameObject("Geometry", &skinObject.transform());
    skin.geometryHolder = &geometry.transform();
    p.trackPieceSkin = &skin;
    track.allTrackPieces.push_back(&p);
    return PieceParts{&renderer(geometry, "Road"), &renderer(geometry, "Shadow", true, "Shadow")};
  };
  const PieceParts pipe = piece(Shape::WidePipe);
  const PieceParts spiral = piece(Shape::Spiral);

  ResourceManager& registry = engine.scene().CreateGameObject("Resources").AddComponent<ResourceManager>();
  // The defaults do hold a material for the spiral, so the null result below shows that the lookup
  // passes over them. It is also why the spiral's road keeps its own material.
  registry.defaultGeometrySkins = {{Shape::Spiral, defaultTrackMaterial, nullptr}};
  TrackLinks links;
  registry.links = &links;
  Environment::EnvironmentVariation variation;
  variation.trackGeometrySkin = {{Shape::WidePipe, trackMaterial, nullptr}};
  links.currentVariation = &variation;
  // Only the variation's own track materials count; the defaults' skins bring none here.
  EXPECT_EQ(registry.GetTrackPieceMaterialFromSkinPool(Shape::WidePipe), trackMaterial);
  EXPECT_EQ(registry.GetTrackPieceMaterialFromSkinPool(Shape::Spiral), nullptr);
  links.currentVariation = nullptr;
  EXPECT_EQ(registry.GetTrackPieceMaterialFromSkinPool(Shape::WidePipe), nullptr);
  links.currentVariation = &variation;
  world->currentVariation = &variation;

  for (const bool withPalette : {false, true}) {
    SCOPED_TRACE(withPalette ? "palette" : "no palette");
    // Materials are put back before each pass, so a result left over from the first cannot pass
    // for one of the second.
    for (MeshRenderer* r : {&hill, &wallFace, &wallShadow, &farWallFace, &crateBody, pipe.road, pipe.shadow, spiral.road})
      r->sharedMaterial = own;
    // A null palette means that scenery, obstacles and props keep their materials; it does not
    // clear them.
    variation.palette = withPalette ? palette : nullptr;
    world->SetPalette();
    // Inside the loop this name is the expected material and hides the hill object of the same
    // name.
    const MaterialPtr& scenery = withPalette ? palette : own;
    EXPECT_EQ(hill.sharedMaterial, scenery);
    EXPECT_EQ(wallFace.sharedMaterial, scenery);
    EXPECT_EQ(farWallFace.sharedMaterial, scenery) << "a switched-off obstacle wears it when it comes into view";
    EXPECT_EQ(crateBody.sharedMaterial, scenery);
    EXPECT_EQ(wallShadow.sharedMaterial, own);
    // Pieces take the variation's track material for their shape either way.
    EXPECT_EQ(pipe.road->sharedMaterial, trackMaterial);
    EXPECT_EQ(pipe.shadow->sharedMaterial, own);
    EXPECT_EQ(spiral.road->sharedMaterial, own);
  }
  // The variation is a local of this test while the world lives until the fixture is torn down, so
  // the world's pointer to it is dropped here.
  world->currentVariation = nullptr;
}

TEST_F(WorldSceneTest, SkyboxPublishesItsSkyAndFogAndClipsTheCameraAtTheFogsEnd) {
  GameObject& cameraObject = engine.scene().CreateGameObject("Main Camera");
  Camera& engineCamera = cameraObject.AddComponent<Camera>();
  cameraObject.AddComponent<GameCamera>();
  struct Case {
    Skybox sky;
    float fading;
  };
  Skybox plain;  // the defaults: fading on, black bottom, fog from 200 to 300
  Skybox evening;
  evening.useSkyFading = false;
  evening.topColor = Vec4(0.9f, 0.4f, 0.2f, 1.0f);
  evening.bottomColor = Vec4(0.3f, 0.1f, 0.4f, 1.0f);
  evening.fogStart = 150.0f;
  evening.fogEnd = 420.0f;
  evening.texture = Texture::FromImage(Image(4, 2), "evening");
  // The evening's picture is published first, so the plain sky after it must clear it.
  for (const Case& c : {Case{evening, 0.0f}, Case{plain, 1.0f}}) {
    SCOPED_TRACE(c.sky.fogEnd);
    ApplySkybox(c.sky);
    // The -1 fallback is a value no case expects, so a global that was never published fails the
    // check instead of passing by chance.
    EXPECT_EQ(Material::GetGlobalFloat(ShaderGlobals::USE_SKY_FADING, -1.0f), c.fading);
    EXPECT_EQ(Material::GetGlobalVector(ShaderGlobals::SKY_TOP_COLOR), c.sky.topColor);
    EXPECT_EQ(Material::GetGlobalVector(ShaderGlobals::SKY_BOTTOM_COLOR), c.sky.bottomColor);
    // Fog takes the sky's bottom colour, so a change of that colour changes both.
    EXPECT_EQ(Material::GetGlobalVector(ShaderGlobals::FOG_COLOR), c.sky.bottomColor);
    EXPECT_EQ(Material::GetGlobalFloat(ShaderGlobals::FOG_START, -1.0f), c.sky.fogStart);
    EXPECT_EQ(Material::GetGlobalFloat(ShaderGlobals::FOG_END, -1.0f), c.sky.fogEnd);
    EXPECT_EQ(engineCamera.farClipPlane, c.sky.fogEnd);
    EXPECT_EQ(Material::GetGlobalTexture(ShaderGlobals::SKY_TEXTURE), c.sky.texture);
  }
  EXPECT_EQ(plain.bottomColor, Vec4(0.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(plain.fogStart, 200.0f);
  EXPECT_TRUE(plain.useSkyFading);
}

TEST_F(WorldSceneTest, CurvedWorldSetsTheGlobalCurvature) {
  GameObject& o = engine.scene().CreateGameObject("CurvedWorld");
  // The object is switched off before the component is added, which delays its waking until the
  // curvature has been set.
  o.SetActive(false);
  o.AddComponent<CurvedWorld>().curvature = 0.0005f;
  // The fixture cleared the globals and the component has not woken yet, so the fallback comes
  // back.
  EXPECT_FLOAT_EQ(Material::GetGlobalFloat(CurvedWorld::WORLD_CURVATURE, -1.0f), -1.0f);
  o.SetActive(true);
  EXPECT_FLOAT_EQ(Material::GetGlobalFloat(CurvedWorld::WORLD_CURVATURE), 0.0005f);
  // Added to a live object it wakes at once, so the value must come with it.
  engine.scene().CreateGameObject("Live").AddComponent<CurvedWorld>(0.0007f);
  EXPECT_FLOAT_EQ(Material::GetGlobalFloat(CurvedWorld::WORLD_CURVATURE), 0.0007f);
}

}  // namespace

namespace {

// Adds a prop with a model below it, and below the model an impact effect and a group of pieces
// with one rigid body. Both effects start switched off, so a test can tell when Impact or Break
// shows them.
struct PropSkinTest : WorldSceneTest {
  void SetUp() override {
    // The base set-up comes first because it creates the world that is given its garbage holder
    // below.
    WorldSceneTest::SetUp();
    GameSceneLinks::Install();  // the game's own links hand the world's garbage holder on
    world->garbageHolder = &engine.scene().CreateGameObject("GarbageHolder").transform();
    GameObject& prop = engine.scene().CreateGameObject("Prop");
    GameObject& model = engine.scene().CreateGameObject("Model", &prop.transform());
    skin = &model.AddComponent<PropSkin>();
    impact = &engine.scene().CreateGameObject("Impact", &model.transform());
    pieces = &engine.scene().CreateGameObject("Pieces", &model.transform());
    impact->SetActive(false);
    pieces->SetActive(false);
    skin->impactEffect = impact;
    GameObject& piece = engine.scene().CreateGameObject("Piece", &pieces->transform());
    body = &piece.AddComponent<Rigidbody>();
    skin->breakEffect = &pieces->AddComponent<DestructionEffect>();
  }
  PropSkin* skin = nullptr;
  GameObject* impact = nullptr;
  GameObject* pieces = nullptr;
  Rigidbody* body = nullptr;
};

TEST_F(PropSkinTest, ImpactShowsItsEffectOnlyWhileTheModelIsOn) {
  skin->gameObject().SetActive(false);
  // An impact on a switched-off model is dropped, not kept for later: switching the model on shows
  // nothing until Impact is called again.
  skin->Impact();
  EXPECT_FALSE(impact->activeSelf());
  skin->gameObject().SetActive(true);
  skin->Impact();
  EXPECT_TRUE(impact->activeSelf());
}

TEST_F(PropSkinTest, BreakReleasesThePiecesIntoTheGarbageHolderWhereTheyOutliveTheProp) {
  // Break moves the pieces to another parent, and this position shows whether they keep their
  // place in the world when it does.
  pieces->transform().SetPosition(Vec3(3, 4, 5));
  skin->Break(Vec3(0, 10, 0));
  EXPECT_EQ(pieces->transform().parent(), world->garbageHolder);
  EXPECT_TRUE(pieces->activeInHierarchy());
  EXPECT_EQ(pieces->transform().position(), Vec3(3, 4, 5)) << "the pieces start where the model was";
  EXPECT_GT(body->velocity().y, 5.0f) << "blown apart with the force";
  // The prop switches itself off after the break; its pieces stay.
  skin->transform().parent()->gameObject().SetActive(false);
  EXPECT_TRUE(pieces->activeInHierarchy());
}

TEST_F(PropSkinTest, PaletteReachesTheModelIncludingSwitchedOffPartsButNotShadows) {
  GameObject& propObject = skin->transform().parent()->gameObject();
  Prop& prop = propObject.AddComponent<Prop>();
  prop.skin = skin;
  // This renderer hides the fixture's rigid body of the same name for the rest of the test.
  MeshRenderer& body = skin->gameObject().AddComponent<MeshRenderer>();
  // The pieces have been switched off since the set-up, so this renderer stands for parts that
  // appear only after a break and must already wear the palette by then.
  MeshRenderer& hidden = pieces->AddComponent<MeshRenderer>();
  GameObject& shadowObject = engine.scene().CreateGameObject("Shadow", &skin->transform());
  shadowObject.tag = "Shadow";
  MeshRenderer& shadow = shadowObject.AddComponent<MeshRenderer>();
  const MaterialPtr own = std::make_shared<Material>("Own", "Scenery");
  body.sharedMaterial = hidden.sharedMaterial = shadow.sharedMaterial = own;
  const MaterialPtr palette = std::make_shared<Material>("Palette", "Scenery");
  prop.SetupPalette(palette);
  EXPECT_EQ(body.sharedMaterial, palette);
  EXPECT_EQ(hidden.sharedMaterial, palette);
  EXPECT_EQ(shadow.sharedMaterial, own);
}

}  // namespace
