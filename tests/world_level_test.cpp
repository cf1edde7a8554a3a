/*
 * Checks the level that the game scene builds and the authored content it is built from. The
 * WorldLevelTest cases boot the game to the main menu through the shared fixture and then read the
 * live objects through The::world, The::camera and The::backgroundProps, so the boot has to
 * succeed before those pointers are used. The WorldContentTest cases boot nothing: they take
 * templates, environments and skins from TrackContent::Get(), or JSON through ContentNode, and
 * test rules that hold across the content. Where a loop filters what it looks at, a counter or a
 * set is checked as well, so that a test cannot pass by finding nothing to check.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/shader_globals.hpp"
#include "engine/render/static_batch.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/storage/content_node.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/items/destruction_effect.hpp"
#include "game/items/prop.hpp"
#include "game/items/prop_skin.hpp"
#include "game/racing/pawn.hpp"
#include "game/track/obstacle_animator.hpp"
#include "game/track/resource_manager.hpp"
#include "game/track/surface.hpp"
#include "game/track/track.hpp"
#include "game/world/track_content.hpp"
#include "game/track/track_piece.hpp"
#include "game/track/track_piece_content.hpp"
#include "game/world/background_props.hpp"
#include "game/world/game_camera.hpp"
#include "game/world/world.hpp"
#include "support/game_fixture.hpp"

using namespace velora;

namespace {

struct WorldLevelTest : test::GameFixture {};

TEST_F(WorldLevelTest, GameSceneBuildsTheLevelInsideItsEnvironment) {
  InitServices();
  ASSERT_TRUE(BootToMainMenu());
  ASSERT_NE(The::world, nullptr);
  World& world = *The::world;
  ASSERT_NE(world.currentEnvironment, nullptr);
  ASSERT_NE(world.currentVariation, nullptr);
  ASSERT_NE(world.track, nullptr);
  EXPECT_GT(world.track->allTrackPieces.size(), 5u);
  EXPECT_GT(world.track->length, 100.0f);
  ASSERT_NE(world.track->player, nullptr);
  const Skybox& sky = world.currentVariation->skybox;
  // The shader globals are compared with the current variation's sky, which shows that building
  // the level also put the environment's look into effect and did not just select it.
  EXPECT_EQ(Material::GetGlobalVector(ShaderGlobals::SKY_TOP_COLOR), sky.topColor);
  EXPECT_FLOAT_EQ(Material::GetGlobalFloat(ShaderGlobals::FOG_END), sky.fogEnd);
  ASSERT_NE(The::camera, nullptr);
  // The fixture's links only record state changes, so the camera takes the state machine's
  // state when it starts.
  EXPECT_EQ(The::camera->gameState(), GameLogic::GameState::MainMenu);
  RunFrames(120);  // the camera glides into its menu framing
  EXPECT_FLOAT_EQ(The::camera->camera->farClipPlane, sky.fogEnd);
  // The camera frames the player at the start: in front of it and within the fog.
  const Vec3 toPlayer = world.track->player->transform().position() - The::camera->transform().position();
  // A positive dot product only puts the player in the half space ahead of the camera. It does not
  // prove that the player is inside the view cone.
  EXPECT_GT(glm::dot(toPlayer, The::camera->transform().forward()), 0.0f);
  // Being nearer than fogStart is stricter than being inside the far plane, which sits at fogEnd:
  // the player must not be tinted by fog at all.
  EXPECT_LT(glm::length(toPlayer), sky.fogStart);
  EXPECT_FALSE(world.gameObject().GetComponentsInChildren<StaticBatch>(true).empty());
}

TEST_F(WorldLevelTest, BackgroundSceneryIsPlacedOnTheAnchorsBatchedAndCarriedAlongByTheCamera) {
  InitServices();
  ASSERT_TRUE(BootToMainMenu());
  ASSERT_NE(The::world, nullptr);
  ASSERT_NE(The::backgroundProps, nullptr);
  const World& world = *The::world;
  ASSERT_NE(world.currentVariation, nullptr);
  const Environment::EnvironmentVariation& variation = *world.currentVariation;
  ASSERT_FALSE(variation.backgroundProps.empty()) << "the authored stage brings background scenery";
  const int anchors = static_cast<int>(The::backgroundProps->LiveAnchors().size());
  const int count = static_cast<int>(world.backgroundProps.size());
  // The anchors cap both bounds. With a minimum of 4, a maximum of 8 and 6 live anchors, 4 to 6
  // props pass; with only 3 anchors both bounds become 3, so exactly 3 are required.
  EXPECT_GE(count, std::min(variation.minBackgroundPropCount, anchors));
  EXPECT_LE(count, std::min(variation.maxBackgroundPropCount, anchors));
  for (const GameObject* prop : world.backgroundProps) {
    ASSERT_NE(prop->transform().parent(), nullptr);
    // The chain is prop, anchor, BackgroundProps, so the grandparent is compared. The assertion
    // before it keeps a prop without a parent from being dereferenced here.
    EXPECT_EQ(prop->transform().parent()->parent(), &The::backgroundProps->transform()) << "placed under an anchor";
  }
  const auto batches = The::backgroundProps->gameObject().GetComponentsInChildren<StaticBatch>(true);
  ASSERT_FALSE(batches.empty());
  size_t parts = 0;
  for (const StaticBatch* batch : batches) parts += batch->parts().size();
  // The counts match only while each scenery prop carries a single batched renderer. A prop with a
  // second static renderer in a child would need this comparison changed.
  EXPECT_EQ(parts, world.backgroundProps.size()) << "every scenery renderer joins a batch";
  RunFrames(30);
  // Only z is compared, the axis along which the scenery has to keep up with the camera. The small
  // tolerance allows for float rounding.
  EXPECT_NEAR(The::backgroundProps->transform().position().z, The::camera->transform().position().z, 1e-3f);
}

TEST_F(WorldLevelTest, BatchesLeaveOutWhatAPieceSwitchedOffForTheLevelButKeepPiecesTheCullingSwitches) {
  InitServices();
  ASSERT_TRUE(BootToMainMenu());
  const World& world = *The::world;
  int culledPieceParts = 0;
  int leftOut = 0;
  MeshRenderer* spare = nullptr;
  // Sorts the static renderers into two groups: those switched off somewhere inside their piece,
  // which must stay out of the batches, and the rest, which must be in one even when the piece
  // itself is inactive.
  for (TrackPiece* piece : world.track->allTrackPieces) {
    for (MeshRenderer* renderer : piece->gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
      // Renderers that are not static are no candidates for a static batch, so neither expectation
      // applies to them.
      if (!renderer->isStatic) continue;
      bool offInside = false;
      // The walk starts at the renderer and stops before the piece, so the piece's own active flag
      // is not counted. A lane switched off under an active piece counts as off inside; a culled
      // piece whose inner objects are all active does not.
      for (const Transform* t = &renderer->transform(); t != &piece->transform(); t = t->parent())
        offInside = offInside || !t->gameObject().activeSelf();
      if (offInside) {
        EXPECT_FALSE(renderer->isPartOfStaticBatch()) << renderer->gameObject().name;
        ++leftOut;
        // Keeps the first left-out renderer for the last part of the test, which switches it on.
        if (!spare) spare = renderer;
      } else {
        EXPECT_TRUE(renderer->isPartOfStaticBatch()) << renderer->gameObject().name;
        if (!piece->gameObject().activeSelf()) ++culledPieceParts;
      }
    }
  }
  EXPECT_GT(culledPieceParts, 0) << "pieces switched off by the culling keep their parts for later";
  // This has to be an assertion: spare is set only when leftOut is raised, and it is dereferenced
  // right after.
  ASSERT_GT(leftOut, 0) << "the contents switch lanes off";
  // Switched on after all, a left-out lane is a renderer of its own again.
  for (Transform* t = &spare->transform(); t; t = t->parent()) t->gameObject().SetActive(true);
  // A renderer is active in the hierarchy only if its ancestors are too, which is why the loop
  // above switches on everything up to the root and not just the lane.
  EXPECT_TRUE(spare->isActiveAndEnabled());
  EXPECT_FALSE(spare->isPartOfStaticBatch());
}

TEST_F(WorldLevelTest, PropsWithoutTheirOwnLookWearTheEnvironmentsSkinOthersKeepTheirs) {
  InitServices();
  ASSERT_TRUE(BootToMainMenu());
  const World& world = *The::world;
  ASSERT_NE(world.currentEnvironment, nullptr);
  // The expected model name is put together from the environment's name, so an environment called
  // "Desert" would give "Desert/Props/Box". Renaming the skin objects breaks the comparison below.
  const std::string environmentSkin = world.currentEnvironment->name + "/Props/Box";
  ASSERT_NE(world.currentEnvironment->props.GetByType(Prop::PropType::Box), nullptr)
      << "the authored environment brings its own crate";
  int wearing = 0;
  for (const PropView* view : world.track->props) {
    // The track's list may hold empty entries; they are passed over and not treated as failures.
    if (!view) continue;
    const Prop* prop = dynamic_cast<const Prop*>(view);
    ASSERT_NE(prop, nullptr) << "every prop the track lists is a Prop";
    // Jump ramps are exempt from the skin rule, so they must be skipped before the skin pointer is
    // required.
    if (dynamic_cast<const JumpRamp*>(prop)) continue;
    ASSERT_NE(prop->skin, nullptr) << prop->gameObject().name << " is left without a model";
    const std::string& model = prop->skin->gameObject().name;
    if (model == "Model") continue;  // its own look, from the content
    // A prop that gets here wears a borrowed skin, and in this level only boxes may do so. Placing
    // another prop type without its own look in the first level would fail here even if its skin
    // were right.
    EXPECT_EQ(prop->type, Prop::PropType::Box);
    EXPECT_EQ(model, environmentSkin);
    EXPECT_EQ(prop->skin->transform().parent(), &prop->transform());
    ++wearing;
  }
  EXPECT_GT(wearing, 0) << "the first level has crates that name no look of their own";
}

TEST(WorldContentTest, TheRacersDriveAsTheirContentSaysAndCopiesKeepIt) {
  const TrackContent& content = TrackContent::Get();
  // Both the full and the plain racers are covered, so a tuning value changed in just one of the
  // four templates is noticed.
  for (const Template* racer : {&content.player, &content.opponent, &content.plainPlayer, &content.plainOpponent}) {
    const Pawn* pawn = racer->root().GetComponent<Pawn>();
    ASSERT_NE(pawn, nullptr);
    // The shipped values are the design's.
    EXPECT_EQ(pawn->driveTuning.boostedThrottleShare, 0.1f);
    EXPECT_EQ(pawn->driveTuning.boostedBrake, 90.0f);
    EXPECT_EQ(pawn->driveTuning.groundSideGain, 5.0f);
    EXPECT_EQ(pawn->driveTuning.airSideGain, 3.0f);
  }
  // A copy of a template drives as the template does.
  Pawn tuned;
  // 7 differs from the 5 that the shipped racers use, so a copy that fell back to the shipped
  // value would not pass.
  tuned.driveTuning.groundSideGain = 7.0f;
  const Pawn copy(tuned);
  EXPECT_EQ(copy.driveTuning.groundSideGain, 7.0f);
}

TEST(WorldContentTest, EveryPropWithoutItsOwnLookHasADefaultSkin) {
  const TrackContent& content = TrackContent::Get();
  int checked = 0;
  // Regular, finish line and tutorial contents are all searched, since a prop without a look can
  // stand in any of them.
  for (const std::vector<Template>* list : {&content.contents, &content.finishLineContents, &content.tutorialContents})
    for (const Template& t : *list)
      for (const Prop* prop : t.root().GetComponentsInChildren<Prop>(true)) {
        // Jump ramps need no skin, and a prop with a PropSkin anywhere below it, active or not,
        // already has its look. What is left depends on the default graphics for its type.
        if (dynamic_cast<const JumpRamp*>(prop) || prop->gameObject().GetComponentInChildren<PropSkin>(true)) continue;
        EXPECT_NE(content.defaultPropGraphics.GetByType(prop->type), nullptr) << t.name() << " " << prop->gameObject().name;
        ++checked;
      }
  EXPECT_GT(checked, 0);
  // The registry receives them.
  ResourceManager registry;
  content.FillRegistry(registry);
  EXPECT_EQ(registry.defaultPropGraphics.skins, content.defaultPropGraphics.skins);
}

TEST(WorldContentTest, EveryAuthoredStageHasBackgroundScenery) {
  const TrackContent& content = TrackContent::Get();
  std::vector<const Environment*> all;
  for (const auto& e : content.environments) all.push_back(e.get());
  for (const auto& e : content.bonusEnvironments) all.push_back(e.get());
  ASSERT_FALSE(all.empty());
  for (const Environment* environment : all) {
    for (const Environment::EnvironmentVariation& variation : environment->environmentVariations) {
      SCOPED_TRACE(environment->name + "/" + variation.Name);
      EXPECT_FALSE(variation.backgroundProps.empty());
      // The two counts form a range for the number of props to place, so the lower one must not
      // exceed the upper. Equal values are fine and fix the number.
      EXPECT_LE(variation.minBackgroundPropCount, variation.maxBackgroundPropCount);
      for (const GameObject* prop : variation.backgroundProps) {
        ASSERT_NE(prop, nullptr);
        // The renderer is looked for on the prop itself, not in its children. It must also be
        // static, or it would drop out of the batches that the background scenery test counts.
        const MeshRenderer* renderer = prop->GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_TRUE(renderer->isStatic);
        EXPECT_GT(renderer->mesh->triangleCount(), 0u);
      }
    }
  }
}

// Every colour a part of `parts` (a list of {"color": [r, g, b]}) is drawn in.
void PartColours(const nlohmann::json& parts, std::vector<Vec3>& out) {
  // Appends to the list it is given, so several sources can be gathered in one vector. A part
  // without a colour adds nothing.
  for (const nlohmann::json& part : parts)
    if (part.contains("color")) out.emplace_back(part["color"][0], part["color"][1], part["color"][2]);
}

TEST(WorldContentTest, EveryStageHasATrackColourOfItsOwnApartFromRacersCoinsPropsAndSpeedLanes) {
  // What rides and lies on the track: the teams, the coins, the default props, the speed lanes.
  std::vector<Vec3> onTrack;
  const nlohmann::json teams = ContentNode::LoadFile("skins/teams.json");
  for (const nlohmann::json& team : teams["Items"])
    onTrack.emplace_back(team["color"][0], team["color"][1], team["color"][2]);
  const nlohmann::json registry = ContentNode::LoadFile("track/registry.json");
  PartColours(registry["items"]["coin"]["parts"], onTrack);
  const nlohmann::json props = ContentNode::LoadFile("track/default_props.json");
  for (const auto& prop : props["props"].items()) PartColours(prop.value()["parts"], onTrack);
  const nlohmann::json pieces = ContentNode::LoadFile("track/pieces.json");
  const nlohmann::json& speedLane = pieces["colors"]["speedLane"];
  onTrack.emplace_back(speedLane[0], speedLane[1], speedLane[2]);
  // Guards the distance checks below, which would pass without comparing anything if the files
  // yielded no colours.
  ASSERT_GE(onTrack.size(), 6u);

  const TrackContent& content = TrackContent::Get();
  std::vector<std::pair<std::string, Vec3>> tracks;
  auto add = [&](const Environment& environment) {
    for (const Environment::EnvironmentVariation& variation : environment.environmentVariations) {
      // The assertion leaves only the lambda: the test is marked as failed, but the environments
      // after this one are still gathered.
      ASSERT_FALSE(variation.trackGeometrySkin.empty()) << environment.name << "/" << variation.Name;
      // The first geometry skin stands for the whole variation, and its alpha is dropped because
      // only red, green and blue are compared.
      const Vec4 c = variation.trackGeometrySkin.front().trackMaterial->color;
      tracks.emplace_back(environment.name + "/" + variation.Name, Vec3(c));
    }
  };
  for (const auto& e : content.environments) add(*e);
  for (const auto& e : content.bonusEnvironments) add(*e);
  ASSERT_GE(tracks.size(), 9u);
  // Apart by this much in red, green and blue: a stage's track reads as its own, and what rides
  // on it stands out.
  constexpr float APART = 0.15f;
  // Both limits are straight-line distances in colour space. Two greys 0.1 apart in each channel
  // are about 0.17 apart, enough between two tracks but not between a track and a coin; that needs
  // about 0.145 in each channel.
  constexpr float APART_FROM_WHAT_RIDES = 0.25f;
  for (size_t i = 0; i < tracks.size(); ++i) {
    SCOPED_TRACE(tracks[i].first);
    // Starting at i + 1 compares each pair once and no track with itself. Variations of the same
    // environment are held to the limit too.
    for (size_t j = i + 1; j < tracks.size(); ++j)
      EXPECT_GE(glm::distance(tracks[i].second, tracks[j].second), APART) << "as " << tracks[j].first;
    for (const Vec3& c : onTrack) EXPECT_GE(glm::distance(tracks[i].second, c), APART_FROM_WHAT_RIDES);
  }
}

TEST(WorldContentTest, MoversLiquidsAndCratesStandInContentsTheLevelsUse) {
  const TrackContent& content = TrackContent::Get();
  std::set<const TrackPieceContent*> raced;
  // Contents are told apart by address, so a set has to refer to the template's own
  // TrackPieceContent component. An equal copy would count as not raced.
  for (const ContentSet& set : content.trackPieceContentSets) raced.insert(set.contents.begin(), set.contents.end());
  int movers = 0, liquids = 0, crates = 0;
  for (const Template& t : content.contents) {
    SCOPED_TRACE(t.name());
    const GameObject& root = t.root();
    const bool moving = !root.GetComponentsInChildren<ObstacleAnimator>(true).empty();
    const bool wet = !root.GetComponentsInChildren<Liquid>(true).empty();
    bool crate = false;
    for (const Prop* prop : root.GetComponentsInChildren<Prop>(true))
      crate = crate || (prop->breakable && prop->pawnBlocker && prop->gameObject().GetComponent<Rigidbody>() &&
                        prop->gameObject().GetComponent<Rigidbody>()->isKinematic());
    // A content with none of the three features may stay out of the sets; one with any of them
    // must be in at least one.
    if (moving || wet || crate) {
      EXPECT_TRUE(raced.count(root.GetComponent<TrackPieceContent>())) << "no content set races it";
    }
    // Counts contents, not objects: a content with three animators adds one here, and one that
    // also holds liquid adds one to each total.
    movers += moving ? 1 : 0;
    liquids += wet ? 1 : 0;
    crates += crate ? 1 : 0;
  }
  EXPECT_GE(movers, 6);
  EXPECT_GE(liquids, 3);
  EXPECT_GE(crates, 3);
}

TEST(WorldContentTest, EveryStageBreaksItsCratesAndOtherBreakablePropsIntoPieces) {
  const TrackContent& content = TrackContent::Get();
  // The types the contents place breakable without a look of their own: they wear the stage's.
  std::set<Prop::PropType> skinned;
  // Collects the types from the contents instead of listing them here, so a newly placed breakable
  // type is checked against the stages without touching this test.
  for (const Template& t : content.contents)
    for (const Prop* prop : t.root().GetComponentsInChildren<Prop>(true))
      if (prop->breakable && !prop->gameObject().GetComponentInChildren<PropSkin>(true)) skinned.insert(prop->type);
  ASSERT_FALSE(skinned.empty());
  std::vector<const Environment*> all;
  for (const auto& e : content.environments) all.push_back(e.get());
  for (const auto& e : content.bonusEnvironments) all.push_back(e.get());
  for (const Environment* environment : all)
    for (const Prop::PropType type : skinned) {
      SCOPED_TRACE(environment->name + " / prop type " + std::to_string(static_cast<int>(type)));
      // The default graphics are passed as a fallback, so a stage need not bring its own skin for
      // a type as long as the shared one can break.
      const PropSkin* skin = environment->props.GetByType(type, &content.defaultPropGraphics);
      ASSERT_NE(skin, nullptr);
      ASSERT_TRUE(skin->breakEffect) << "no pieces to break into";
      // The search has to include inactive objects because the effect is stored switched off. Two
      // bodies are the least that reads as breaking apart.
      EXPECT_GE(skin->breakEffect->gameObject().GetComponentsInChildren<Rigidbody>(true).size(), 2u);
      EXPECT_FALSE(skin->breakEffect->gameObject().activeSelf()) << "the pieces show only once smashed";
    }
}

TEST(WorldContentTest, EveryStageNamesASkyPanoramaThatDecodes) {
  const TrackContent& content = TrackContent::Get();
  std::vector<const Environment*> all;
  for (const auto& e : content.environments) all.push_back(e.get());
  for (const auto& e : content.bonusEnvironments) all.push_back(e.get());
  for (const Environment* environment : all)
    for (const Environment::EnvironmentVariation& variation : environment->environmentVariations) {
      SCOPED_TRACE(environment->name + "/" + variation.Name);
      ASSERT_NE(variation.skybox.texture, nullptr);
      const Image image = variation.skybox.texture->ReadPixels();
      ASSERT_FALSE(image.empty());
      // For example, 2048 by 1024 passes and a square picture does not.
      EXPECT_EQ(image.width, 2 * image.height) << "a panorama spans 360 degrees across and 180 down";
    }
  // Stages that share a picture share one texture, so it is uploaded once.
  const auto& meadow = content.environments.front()->environmentVariations;
  ASSERT_GE(meadow.size(), 2u);
  // Compares the texture pointers, so two separately loaded textures with the same pixels would
  // fail.
  EXPECT_EQ(meadow[0].skybox.texture, meadow[1].skybox.texture);
}

TEST(WorldContentTest, AContentFileReferenceStaysInsideTheContentFolder) {
  const struct {
    const char* value;
    const char* message;  // empty: accepted
  } cases[] = {
      {"world/sky/meadow.png", ""},
      {"world/sky/nothing.png", "names no file: content/world/sky/nothing.png"},
      {"/etc/passwd.png", "should be a path inside the content folder"},
      {"../content/world/sky/meadow.png", "should be a path inside the content folder"},
      {"world/../../x.png", "should be a path inside the content folder"},
      {"world\\sky\\meadow.png", "should be a path inside the content folder"},
      {"world/sky/meadow.json", "ending in .png"},
      {".png", "ending in .png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const nlohmann::json json = {{"texture", c.value}};
    // The node's name and path are the source of the "test: field 'skybox.texture'" prefix that
    // the errors are checked for below.
    const ContentNode node("test", json, "skybox");
    try {
      const std::string path = node.File("texture", ".png");
      // Reached only when the reference was accepted. For a row that should have been refused,
      // this fails and prints the message that was expected.
      EXPECT_STREQ(c.message, "");
      // The returned path may have the content folder in front, so only its end is compared.
      EXPECT_TRUE(path.ends_with(c.value));
    } catch (const ContentError& error) {
      // An empty message is found in any string, so a wrongly refused valid row would slip through
      // this check; the next one catches it.
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
      EXPECT_NE(std::string(c.message), "") << error.what();
      EXPECT_NE(std::string(error.what()).find("test: field 'skybox.texture'"), std::string::npos) << error.what();
    }
  }
}

}  // namespace
