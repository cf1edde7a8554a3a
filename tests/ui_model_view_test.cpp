// Models inside the UI: a model widget takes its place in the UI's drawing order, the world's
// camera leaves its objects out, and the UI's pass draws them framed, turning and fading with
// the screen into the widget's rect, cut by the clip rects above it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_primitives.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/model_shot.hpp"
#include "engine/render/render_layers.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_model_view.hpp"
#include "engine/ui/ui_render_device.hpp"
#include "engine/ui/ui_scroll_view.hpp"
#include "support/recording_render_device.hpp"
#include "support/ui_harness.hpp"

using namespace velora;
using velora::test::UiHarness;

namespace {

// Draws nothing; notes what it met in order and runs the model pass at each model's batch,
// as the GL device does.
class OrderRecordingUiDevice : public UiRenderDevice {
 public:
  void Draw(const UiDrawList& list, int, int, const ModelPass& models) override {
    order.clear();
    for (const UiDrawBatch& b : list.batches()) {
      if (b.model >= 0) {
        order.push_back("model");
        if (models) models(list.models()[static_cast<size_t>(b.model)]);
      } else {
        order.push_back("quads");
      }
    }
  }
  std::vector<std::string> order;
};

class UiModelViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Material::ClearGlobals();
    GameObject& cameraObject = h.scene().CreateGameObject("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.AddComponent<Camera>();
    cameraObject.transform().SetPosition(Vec3(0, 2, -10));
    Canvas& canvas = UiFactory::CreateCanvas(h.scene(), "Canvas");
    root = canvas.gameObject().GetComponent<RectTransform>();
    UiFactory::CreateImage(*root, "Panel", Vec4(0, 0, 1, 1)).gameObject().GetComponent<RectTransform>()->Pin(
        Vec2(0.5f), Vec2(800, 800));
    RectTransform& viewRect = UiFactory::CreateRect(*root, "ModelView");
    viewRect.Pin(Vec2(0.5f), Vec2(400, 600), Vec2(100, 200));
    view = &viewRect.gameObject().AddComponent<UiModelView>();
    UiFactory::CreateImage(*root, "Badge", Vec4(1, 0, 0, 1)).gameObject().GetComponent<RectTransform>()->Pin(
        Vec2(0.5f), Vec2(100, 100));
  }
  void TearDown() override { Material::ClearGlobals(); }

  // A box model in front of the world's camera, as a display copy would stand before it joins
  // the UI.
  GameObject& MakeModel(const Vec3& size = Vec3(3.0f, 1.0f, 4.5f)) {
    GameObject& model = h.scene().CreateGameObject("Kart");
    model.transform().SetPosition(Vec3(0, 0, 5));
    GameObject& body = h.scene().CreateGameObject("Body", &model.transform());
    auto& r = body.AddComponent<MeshRenderer>();
    r.mesh = box = MeshPrimitives::Box(size);
    r.sharedMaterial = std::make_shared<Material>("Paint", "Scenery");
    return model;
  }
  int DrawsOfBox(const std::vector<DrawCommand>& draws) const {
    int n = 0;
    for (const DrawCommand& c : draws) n += c.mesh == box ? 1 : 0;
    return n;
  }

  UiHarness h;
  RectTransform* root = nullptr;
  UiModelView* view = nullptr;
  MeshPtr box;
};

TEST_F(UiModelViewTest, TheModelSitsBetweenThePanelBelowAndTheBadgeAboveAndTheWorldCameraLeavesItOut) {
  test::RecordingRenderDevice world;
  Renderer renderer(world);
  GameObject& model = MakeModel();
  renderer.Render(h.scene(), Camera::main(), UiHarness::WIDTH, UiHarness::HEIGHT);
  ASSERT_EQ(DrawsOfBox(world.draws), 1) << "the box stands in the world camera's view";

  view->Adopt(model);
  EXPECT_EQ(model.layer, RenderLayers::UI);
  EXPECT_EQ(model.transform().GetChild(0)->gameObject().layer, RenderLayers::UI);
  renderer.Render(h.scene(), Camera::main(), UiHarness::WIDTH, UiHarness::HEIGHT);
  EXPECT_EQ(DrawsOfBox(world.draws), 0) << "a model of the UI is not drawn by the world's camera";

  h.Run(1);
  const UiDrawList& list = h.ui.drawList();
  ASSERT_EQ(list.models().size(), 1u);
  ASSERT_EQ(list.batches().size(), 3u);
  EXPECT_EQ(list.batches()[0].model, -1);
  EXPECT_EQ(list.batches()[1].model, 0);
  EXPECT_EQ(list.batches()[2].model, -1);
  // Canvas rect centre (540+100, 960+200), 400x600: canvas y 860..1460, so at scale 0.5
  // pixels x 220..420 and y 230..530 from the top.
  const UiRect& px = list.models()[0].pixels;
  EXPECT_FLOAT_EQ(px.x, 220.0f);
  EXPECT_FLOAT_EQ(px.y, 230.0f);
  EXPECT_FLOAT_EQ(px.width, 200.0f);
  EXPECT_FLOAT_EQ(px.height, 300.0f);
  EXPECT_FALSE(list.models()[0].view->raycastTarget) << "a press goes through to what lies beneath";
}

TEST_F(UiModelViewTest, TheUiPassDrawsTheModelIntoItsRectOverTheScreenInItsPlaceInTheOrder) {
  test::RecordingRenderDevice world;
  Renderer renderer(world);
  OrderRecordingUiDevice uiDevice;
  UiSystem ui(&uiDevice);  // the program's own UI system, drawing through a device
  ui.SetModelRenderer(&renderer);
  view->Adopt(MakeModel());
  renderer.Render(h.scene(), Camera::main(), UiHarness::WIDTH, UiHarness::HEIGHT);
  const int worldDraws = renderer.stats().drawCalls;
  ui.Update(h.scene(), Vec2(UiHarness::WIDTH, UiHarness::HEIGHT), InputState());
  ui.Draw();

  EXPECT_EQ(uiDevice.order, (std::vector<std::string>{"quads", "model", "quads"}));
  ASSERT_EQ(DrawsOfBox(world.draws), 1);
  const FrameUniforms& f = world.frame;
  EXPECT_TRUE(f.overlay) << "over the UI: no clear of the colour, no sky";
  EXPECT_FALSE(f.drawSky);
  EXPECT_FALSE(f.fogEnabled);
  // GL's viewport counts from the bottom: pixels y 230..530 from the top of 960 are 430..730.
  EXPECT_EQ(f.viewportX, 220);
  EXPECT_EQ(f.viewportY, 430);
  EXPECT_EQ(f.viewportWidth, 200);
  EXPECT_EQ(f.viewportHeight, 300);
  EXPECT_EQ(f.scissorWidth, 200);
  EXPECT_EQ(f.scissorHeight, 300);
  const DrawCommand& c = world.draws[0];
  EXPECT_EQ(c.shader, DrawCommand::Shader::Lit);
  EXPECT_FALSE(c.fog);
  EXPECT_TRUE(c.depthWrite);
  EXPECT_EQ(c.curvature, Vec2(0.0f));
  EXPECT_EQ(c.blend, DrawCommand::Blend::Opaque);
  EXPECT_EQ(renderer.stats().drawCalls, worldDraws + 1) << "the model's draw counts in the frame";
}

TEST(ModelShotTest, TheBoundsFillTheRectsShorterSideAtAnyAspectAndTheTurnSpinsAboutTheirCentre) {
  const Bounds bounds{Vec3(-1.5f, 0.0f, 2.0f), Vec3(1.5f, 1.0f, 6.5f)};
  struct Case {
    const char* name;
    float aspect;
  };
  for (const Case& c : {Case{"portrait tile", 0.6f}, Case{"square", 1.0f}, Case{"wide banner", 2.5f}}) {
    SCOPED_TRACE(c.name);
    ModelShot shot;
    shot.fill = 0.8f;
    shot.turn = 90.0f;
    const ModelShot::Framing f = shot.Frame(bounds, c.aspect);
    // Every corner, turned, lands inside the rect, and the farthest from the centre reaches
    // well out towards the shorter side (measured in units of half the rect's height).
    const Mat4 toClip = f.projection * f.view * f.turn;
    float widest = 0.0f;
    for (int i = 0; i < 8; ++i) {
      const Vec3 corner((i & 1) ? bounds.max.x : bounds.min.x, (i & 2) ? bounds.max.y : bounds.min.y,
                        (i & 4) ? bounds.max.z : bounds.min.z);
      const Vec4 clip = toClip * Vec4(corner, 1.0f);
      ASSERT_GT(clip.w, 0.0f) << "in front of the camera";
      const Vec3 ndc = Vec3(clip) / clip.w;
      EXPECT_LE(std::abs(ndc.x), 1.0f);
      EXPECT_LE(std::abs(ndc.y), 1.0f);
      EXPECT_GT(ndc.z, -1.0f);
      EXPECT_LT(ndc.z, 1.0f);
      widest = std::max(widest, std::max(std::abs(ndc.x) * c.aspect, std::abs(ndc.y)) / std::min(c.aspect, 1.0f));
    }
    EXPECT_GT(widest, 0.45f) << "the model is not lost in a corner of its rect";
    // The turn keeps the centre where it is and swings +x to -z (a quarter turn about up).
    const Vec3 centre = bounds.center();
    EXPECT_NEAR(glm::distance(Vec3(f.turn * Vec4(centre, 1.0f)), centre), 0.0f, 1e-4f);
    const Vec3 side = Vec3(f.turn * Vec4(centre + Vec3(1, 0, 0), 1.0f)) - centre;
    EXPECT_NEAR(side.z, -1.0f, 1e-4f);
  }
}

namespace {

// How far the box's corners reach out in the rect (1 = its edge) on the axis it meets first,
// and whether every corner stays inside.
struct Reach {
  float most = 0.0f;
  bool inside = true;
};
Reach ReachOf(const ModelShot::Framing& f, const Bounds& bounds) {
  const Mat4 toClip = f.projection * f.view * f.turn;
  Reach r;
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner((i & 1) ? bounds.max.x : bounds.min.x, (i & 2) ? bounds.max.y : bounds.min.y,
                      (i & 4) ? bounds.max.z : bounds.min.z);
    const Vec4 clip = toClip * Vec4(corner, 1.0f);
    if (clip.w <= 0.0f) return Reach{0.0f, false};
    const Vec3 ndc = Vec3(clip) / clip.w;
    r.most = std::max(r.most, std::max(std::abs(ndc.x), std::abs(ndc.y)));
    r.inside = r.inside && std::abs(ndc.x) <= 1.0f + 1e-4f && std::abs(ndc.y) <= 1.0f + 1e-4f && ndc.z > -1.0f &&
               ndc.z < 1.0f;
  }
  return r;
}

}  // namespace

// A long flat board and a standing rider fill their slot when framed by their box (held
// still) or by the round they sweep (turning, at every angle of the turn), where the loose
// bounding sphere leaves a board small.
TEST(ModelShotTest, ABoxOrItsTurningSweepFillsTheRectWhereTheSphereLeavesALongModelSmall) {
  struct Case {
    const char* name;
    Bounds bounds;
    float aspect;
  };
  const Case cases[] = {
      {"surfboard in a wide slot", Bounds{Vec3(-0.45f, 0.0f, -2.0f), Vec3(0.45f, 0.25f, 2.0f)}, 760.0f / 560.0f},
      {"rider in a wide slot", Bounds{Vec3(-0.6f, 0.0f, -0.3f), Vec3(0.6f, 3.2f, 0.3f)}, 600.0f / 440.0f},
      {"kart in a square slot", Bounds{Vec3(-1.5f, 0.0f, -2.25f), Vec3(1.5f, 1.2f, 2.25f)}, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelShot shot;
    shot.fill = 0.9f;
    shot.turn = 30.0f;
    const Reach sphere = ReachOf(shot.Frame(c.bounds, c.aspect), c.bounds);

    shot.fit = ModelShot::Fit::Box;
    const Reach box = ReachOf(shot.Frame(c.bounds, c.aspect), c.bounds);
    EXPECT_TRUE(box.inside);
    EXPECT_NEAR(box.most, 0.9f, 0.02f) << "the box meets the fill on its tighter axis";
    EXPECT_GT(box.most, sphere.most);

    shot.fit = ModelShot::Fit::Turning;
    float mostOverTheTurn = 0.0f;
    float distance = -1.0f;
    for (float turn = 0.0f; turn < 360.0f; turn += 15.0f) {
      shot.turn = turn;
      const ModelShot::Framing f = shot.Frame(c.bounds, c.aspect);
      const Reach turning = ReachOf(f, c.bounds);
      EXPECT_TRUE(turning.inside) << "at " << turn << " degrees";
      mostOverTheTurn = std::max(mostOverTheTurn, turning.most);
      if (distance < 0.0f) distance = f.distance;
      EXPECT_NEAR(f.distance, distance, 1e-4f) << "the camera holds still while the model turns";
    }
    EXPECT_GT(mostOverTheTurn, 0.8f) << "some side of the turn comes out to the slot's edge";
  }
  // The fault the fits mend: the sphere round a board is four times its width.
  ModelShot loose;
  loose.fill = 0.9f;
  EXPECT_LT(ReachOf(loose.Frame(cases[0].bounds, cases[0].aspect), cases[0].bounds).most, 0.75f);
}

TEST_F(UiModelViewTest, TheModelTurnsInRealTimeFadesWithItsGroupAndIsCutByTheScrollViewAboveIt) {
  test::RecordingRenderDevice world;
  Renderer renderer(world);
  h.ui.SetModelRenderer(&renderer);
  view->Adopt(MakeModel());
  view->turnSpeed = 60.0f;
  Time::SetTimeScale(0.0f);  // a paused game: the shop's model still turns
  h.Run(30);
  Time::SetTimeScale(1.0f);
  EXPECT_NEAR(view->turnAngle, 30.0f, 0.5f);

  CanvasGroup& group = view->gameObject().AddComponent<CanvasGroup>();
  struct Case {
    const char* name;
    float alpha;
    int slots;
    DrawCommand::Blend blend;
  };
  const Case cases[] = {{"shown", 1.0f, 1, DrawCommand::Blend::Opaque},
                        {"fading in", 0.4f, 1, DrawCommand::Blend::Alpha},
                        {"hidden", 0.0f, 0, DrawCommand::Blend::Opaque}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    group.alpha = c.alpha;
    h.Run(1);
    ASSERT_EQ(static_cast<int>(h.ui.drawList().models().size()), c.slots);
    if (c.slots == 0) continue;
    h.ui.DrawModel(h.ui.drawList().models()[0]);
    ASSERT_EQ(DrawsOfBox(renderer.lastModelDraws()), 1);
    EXPECT_NEAR(renderer.lastModelDraws()[0].color.w, c.alpha, 1e-5f);
    EXPECT_EQ(renderer.lastModelDraws()[0].blend, c.blend);
  }
  group.alpha = 1.0f;

  // Under a scroll view whose rect covers only the view's lower half: the scissor keeps that half.
  RectTransform& scroll = UiFactory::CreateRect(*root, "Scroll");
  scroll.Pin(Vec2(0.5f), Vec2(1080, 300), Vec2(0, 50));
  scroll.gameObject().AddComponent<UiScrollView>();
  view->transform().SetParent(&scroll.transform(), false);
  view->gameObject().GetComponent<RectTransform>()->Pin(Vec2(0.5f), Vec2(400, 600), Vec2(0, 150));
  h.Run(1);
  ASSERT_EQ(h.ui.drawList().models().size(), 1u);
  h.ui.DrawModel(h.ui.drawList().models()[0]);
  EXPECT_EQ(world.frame.viewportHeight, 300);
  EXPECT_EQ(world.frame.scissorHeight, 150);
  EXPECT_EQ(world.frame.scissorY, world.frame.viewportY);
}

}  // namespace
