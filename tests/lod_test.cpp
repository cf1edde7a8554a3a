// Levels of detail: the level a model's group picks by its height on the screen, and a rider and
// a vehicle of the game's own race drawn by the renderer: the fine level near the camera (googly
// eyes, a vehicle's small parts and all), the lower one further off, nothing when it is a speck,
// ForceLod pinning a level whatever the distance, and a copy shown in the UI at the fine level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/lod_group.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/racing/player.hpp"
#include "game/racing/skins/char_skin.hpp"
#include "game/racing/skins/pawn_skin.hpp"
#include "game/world/level_option.hpp"
#include "support/game_fixture.hpp"
#include "support/recording_render_device.hpp"

namespace velora::test {
namespace {

TEST(LodGroupTest, TheLevelIsTheFirstWhoseHeightTheModelReachesAndNoneUnderTheLast) {
  LodGroup group;
  group.screenRelativeHeights = {0.3f, 0.1f, 0.02f};
  struct Case {
    float height;
    int level;
  };
  const Case cases[] = {{1.0f, 0}, {0.3f, 0}, {0.29f, 1}, {0.1f, 1}, {0.05f, 2}, {0.02f, 2}, {0.019f, -1}, {0.0f, -1}};
  for (const Case& c : cases) EXPECT_EQ(group.LevelFor(c.height), c.level) << "height " << c.height;
  group.screenRelativeHeights = {0.5f, 0.0f};
  EXPECT_EQ(group.LevelFor(0.0f), 1) << "a last level at 0 is never culled";
}

class LodRaceTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    GameLogic::SetLinks(nullptr);  // the real scene's systems
    InitServices();
  }
  // What the renderer drew with `camera` standing `distance` in front of `target`: each draw's
  // mesh and where (riders of the same character share their meshes).
  std::vector<DrawCommand> DrawnFrom(Camera& camera, const Transform& target, float distance) {
    camera.transform().SetPosition(target.position() + Vec3(0.0f, 1.5f, -distance));
    camera.transform().SetRotation(math::LookRotation(glm::normalize(target.position() + Vec3(0.0f, 1.5f, 0.0f) -
                                                                    camera.transform().position()),
                                                      Vec3(0.0f, 1.0f, 0.0f)));
    device_.draws.clear();
    renderer_.Render(engine_->scene(), &camera, 540, 960);
    return device_.draws;
  }
  // The model's renderers of `level` whose group is `group` (a vehicle's riders have their own).
  static std::vector<const MeshRenderer*> OfLevel(const Component& model, int level, const LodGroup* group = nullptr) {
    std::vector<const MeshRenderer*> found;
    for (const MeshRenderer* r : model.gameObject().GetComponentsInChildren<MeshRenderer>(true))
      if (r->lodLevel == level && r->mesh && (!group || LodGroup::Of(*r) == group)) found.push_back(r);
    return found;
  }
  static size_t Triangles(const std::vector<const MeshRenderer*>& renderers) {
    size_t n = 0;
    for (const MeshRenderer* r : renderers) n += r->mesh->indices.size() / 3;
    return n;
  }
  // How many of `renderers` were drawn: their mesh at their place.
  static size_t CountDrawn(const std::vector<DrawCommand>& drawn, const std::vector<const MeshRenderer*>& renderers) {
    size_t n = 0;
    for (const MeshRenderer* r : renderers)
      for (const DrawCommand& c : drawn)
        if (c.mesh == r->mesh && glm::length(Vec3(c.model[3]) - r->transform().position()) < 1e-3f) {
          ++n;
          break;
        }
    return n;
  }

  RecordingRenderDevice device_;
  Renderer renderer_{device_};
};

TEST_F(LodRaceTest, ARiderIsDrawnFineNearTheCameraLowerFarOffNotAtAllAsASpeckAndForceLodPinsALevel) {
  std::string error;
  ASSERT_TRUE(LevelOption::WriteSave(5, error)) << error;
  ASSERT_TRUE(BootToMainMenu());
  Logic().StartGame();
  RunFrames(30);
  ASSERT_NE(The::player, nullptr);
  ASSERT_FALSE(The::player->charSkins.empty());
  CharSkin& rider = *The::player->charSkins[0];
  LodGroup* group = rider.gameObject().GetComponentInChildren<LodGroup>();
  ASSERT_NE(group, nullptr) << "the shipped rig gives riders levels of detail";
  const std::vector<const MeshRenderer*> fine = OfLevel(rider, 0);
  const std::vector<const MeshRenderer*> low = OfLevel(rider, 1);
  ASSERT_FALSE(fine.empty());
  ASSERT_FALSE(low.empty());
  size_t fineTriangles = 0, lowTriangles = 0;
  for (const MeshRenderer* r : fine) fineTriangles += r->mesh->indices.size() / 3;
  for (const MeshRenderer* r : low) lowTriangles += r->mesh->indices.size() / 3;
  EXPECT_LT(lowTriangles, fineTriangles) << "the lower level is lighter";

  GameObject& eye = engine_->scene().CreateGameObject("TestCamera");
  Camera& camera = eye.AddComponent<Camera>();
  camera.farClipPlane = 2000.0f;
  const Transform& target = rider.transform();
  {
    SCOPED_TRACE("near: the fine level only");
    const std::vector<DrawCommand> drawn = DrawnFrom(camera, target, 8.0f);
    EXPECT_EQ(group->currentLevel(), 0);
    EXPECT_GT(CountDrawn(drawn, fine), 0u);
    EXPECT_EQ(CountDrawn(drawn, low), 0u);
  }
  {
    SCOPED_TRACE("further off: the lower level only");
    const std::vector<DrawCommand> drawn = DrawnFrom(camera, target, 60.0f);
    EXPECT_EQ(group->currentLevel(), 1);
    EXPECT_EQ(CountDrawn(drawn, fine), 0u);
    EXPECT_GT(CountDrawn(drawn, low), 0u);
  }
  {
    SCOPED_TRACE("a speck: nothing of the rider");
    const std::vector<DrawCommand> drawn = DrawnFrom(camera, target, 400.0f);
    EXPECT_EQ(group->currentLevel(), -1);
    EXPECT_EQ(CountDrawn(drawn, fine) + CountDrawn(drawn, low), 0u);
  }
  {
    SCOPED_TRACE("ForceLod(0): the fine level far off as near");
    rider.ForceLod(0);
    EXPECT_FALSE(group->switching());
    const std::vector<DrawCommand> drawn = DrawnFrom(camera, target, 60.0f);
    EXPECT_GT(CountDrawn(drawn, fine), 0u);
    EXPECT_EQ(CountDrawn(drawn, low), 0u);
    for (const MeshRenderer* r : rider.gameObject().GetComponentsInChildren<MeshRenderer>(true))
      if (r->lodLevel >= 0) EXPECT_EQ(r->enabled(), r->lodLevel == 0) << r->gameObject().name;
  }
  {
    SCOPED_TRACE("ForceLod(1): the lower level near as far");
    rider.ForceLod(1);
    const std::vector<DrawCommand> drawn = DrawnFrom(camera, target, 8.0f);
    EXPECT_EQ(CountDrawn(drawn, fine), 0u);
    EXPECT_GT(CountDrawn(drawn, low), 0u);
  }
}

// Vehicles with small parts (a bathtub's taps and feet, a carpet's tassels) drop them further
// off and go as specks; one whose parts are all large (the couch) keeps one level; and a copy
// made for the UI shows the fine level, with the lower one off.
TEST_F(LodRaceTest, AVehicleDropsItsSmallPartsFarOffGoesAsASpeckAndShowsWholeInTheUi) {
  std::string error;
  ASSERT_TRUE(LevelOption::WriteSave(5, error)) << error;
  ASSERT_TRUE(BootToMainMenu());
  Logic().StartGame();
  RunFrames(30);
  ASSERT_NE(The::player, nullptr);
  const PawnSkin* couch = PawnSkin::GetPawnSkin("Couch");
  ASSERT_NE(couch, nullptr);
  EXPECT_EQ(couch->gameObject().GetComponent<LodGroup>(), nullptr) << "nothing on a couch is small enough to drop";
  EXPECT_TRUE(OfLevel(*couch, 1).empty());

  for (const char* name : {"Bathtub", "FlyingCarpet"}) {
    SCOPED_TRACE(name);
    The::player->SetSkin(PawnSkin::GetPawnSkin(name));
    RunFrames(2);
    ASSERT_NE(The::player->vehicleSkin, nullptr);
    PawnSkin& vehicle = *The::player->vehicleSkin;
    LodGroup* group = vehicle.gameObject().GetComponent<LodGroup>();
    ASSERT_NE(group, nullptr) << "the shipped vehicles' file gives it levels of detail";
    const std::vector<const MeshRenderer*> fine = OfLevel(vehicle, 0, group);
    const std::vector<const MeshRenderer*> low = OfLevel(vehicle, 1, group);
    ASSERT_FALSE(fine.empty());
    ASSERT_FALSE(low.empty());
    EXPECT_LT(Triangles(low), Triangles(fine)) << "the lower level is lighter";
    // A part list with nothing to drop draws the same mesh at both levels: tell the levels
    // apart by the meshes only one of them has.
    auto only = [](const std::vector<const MeshRenderer*>& these, const std::vector<const MeshRenderer*>& others) {
      std::vector<const MeshRenderer*> kept;
      for (const MeshRenderer* r : these) {
        bool shared = false;
        for (const MeshRenderer* o : others) shared = shared || o->mesh == r->mesh;
        if (!shared) kept.push_back(r);
      }
      return kept;
    };
    const std::vector<const MeshRenderer*> fineOnly = only(fine, low);
    const std::vector<const MeshRenderer*> lowOnly = only(low, fine);
    ASSERT_FALSE(fineOnly.empty());
    ASSERT_FALSE(lowOnly.empty());

    GameObject& eye = engine_->scene().CreateGameObject("TestCamera");
    Camera& camera = eye.AddComponent<Camera>();
    camera.farClipPlane = 3000.0f;
    const Transform& target = vehicle.transform();
    {
      SCOPED_TRACE("near: the fine level only");
      const std::vector<DrawCommand> drawn = DrawnFrom(camera, target, 8.0f);
      EXPECT_EQ(group->currentLevel(), 0);
      EXPECT_EQ(CountDrawn(drawn, fine), fine.size());
      EXPECT_EQ(CountDrawn(drawn, lowOnly), 0u);
    }
    {
      SCOPED_TRACE("further off: the lower level only");
      const std::vector<DrawCommand> drawn = DrawnFrom(camera, target, 250.0f);
      EXPECT_EQ(group->currentLevel(), 1);
      EXPECT_EQ(CountDrawn(drawn, fineOnly), 0u);
      EXPECT_EQ(CountDrawn(drawn, low), low.size());
    }
    {
      SCOPED_TRACE("a speck: nothing of the vehicle");
      const std::vector<DrawCommand> drawn = DrawnFrom(camera, target, 2000.0f);
      EXPECT_EQ(group->currentLevel(), -1);
      EXPECT_EQ(CountDrawn(drawn, fine) + CountDrawn(drawn, low), 0u);
    }
    engine_->scene().Destroy(&eye);
  }

  // A display copy, as the shop and the reward screens make one.
  GameObject& copy = engine_->scene().Instantiate(PawnSkin::GetPawnSkin("Bathtub")->gameObject());
  PawnSkin& shown = *copy.GetComponent<PawnSkin>();
  shown.Setup(nullptr);
  shown.SetupForUI(InventoryItem::UI_RENDER_QUEUE);
  const LodGroup* copyGroup = copy.GetComponent<LodGroup>();
  ASSERT_NE(copyGroup, nullptr);
  EXPECT_FALSE(copyGroup->switching()) << "pinned";
  for (const MeshRenderer* r : copy.GetComponentsInChildren<MeshRenderer>(true)) {
    if (r->lodLevel >= 0) {
      EXPECT_EQ(r->enabled(), r->lodLevel == 0) << r->gameObject().name;
    }
  }
}

}  // namespace
}  // namespace velora::test
