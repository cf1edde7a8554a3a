// The renderer's CPU side, drawn into a recording device: culling (with the curvature bend and
// the far distance), static batching, draw order, statistics, frame values, GPU buffer
// bookkeeping and screen capture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/image.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_buffer_cache.hpp"
#include "engine/render/mesh_primitives.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen_capture.hpp"
#include "engine/render/shader_globals.hpp"
#include "engine/render/static_batch.hpp"
#include "engine/scene/engine.hpp"
#include "engine/storage/storage.hpp"
#include "support/recording_render_device.hpp"

// The general decoder on its own (compiled here again, private to this file) and the writer's
// switch that forces a row filter (the engine's copy of the writer).
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

using namespace velora;

namespace {
// Tests here run the renderer against a device that records draw commands instead of drawing them,
// then check those commands, the frame values and the counters. With the RenderTest fixture a test
// adds objects to the engine's scene, calls Render and reads device.draws, device.frame and
// renderer.stats(), which describe the last frame. Tests without the fixture exercise global
// material values, textures, pictures, the buffer cache, screen capture and mesh appending
// directly. Material globals, the log and the texture switches are shared by the whole process, so
// a test that changes them has to leave them reset.
constexpr long BOX_TRIANGLES = 12;

// The renderer keeps using the device given to its constructor, so `device` has to stay declared
// above `renderer`: members are built in declaration order and destroyed in reverse. The camera is
// never moved by SetUp, so it stands at the origin looking along +z, and a box's z is its distance
// ahead.
class RenderTest : public ::testing::Test {
 protected:
  // Globals and log entries outlive a test, so they are cleared before anything is built; a
  // curvature left over from an earlier test would change what is culled. With a 60 degree view
  // the visible half height is tan(30) = 0.577 times the distance, about 11.5 units at 20 ahead.
  void SetUp() override {
    Time::Reset();
    Material::ClearGlobals();
    Log::Clear();
    Log::SetEcho(false);
    GameObject& cameraObject = engine.scene().CreateGameObject("Main Camera");
    cameraObject.tag = "MainCamera";
    camera = &cameraObject.AddComponent<Camera>();
    camera->fieldOfView = 60.0f;
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 100.0f;
  }
  // SetUp silenced the log's echo for the whole process, so it is turned on again here, and the
  // globals are dropped for tests that run without this fixture.
  void TearDown() override {
    Material::ClearGlobals();
    Log::SetEcho(true);
  }

  // Queue 2000 is drawn opaque and 3000 blended, so the queue passed here decides both the place
  // in the draw order and the blending that a test will see. The "Scenery" shader arrives at the
  // device as Lit.
  MaterialPtr MakeMaterial(const std::string& name, int queue = 2000) {
    auto m = std::make_shared<Material>(name, "Scenery");
    m->renderQueue = queue;
    return m;
  }
  // Boxes share the one `box` mesh unless the test replaces it on the returned renderer. The
  // reference belongs to an object in the scene, so it must not be used once that object has been
  // destroyed.
  MeshRenderer& AddBox(const Vec3& position, MaterialPtr material, bool isStatic = false,
                       Transform* parent = nullptr) {
    GameObject& o = engine.scene().CreateGameObject("Box", parent);
    o.transform().SetPosition(position);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = box;
    r.sharedMaterial = std::move(material);
    r.isStatic = isStatic;
    return r;
  }
  // The camera is looked up again for each frame, so switching cameras takes effect at the next
  // call. At 540 by 960 the view is narrower than it is high: the half width is 0.5625 of the half
  // height, about 6.5 units at 20 ahead.
  void Render() { renderer.Render(engine.scene(), Camera::main(), 540, 960); }
  // Draw calls of the last frame that used `mesh`.
  int DrawsOf(const MeshPtr& mesh) const {
    return static_cast<int>(std::count_if(device.draws.begin(), device.draws.end(),
                                          [&](const DrawCommand& c) { return c.mesh == mesh; }));
  }

  Engine engine;
  test::RecordingRenderDevice device;
  Renderer renderer{device};
  Camera* camera = nullptr;
  // Two units along each edge, centred on its origin, so a box placed at z = 98 reaches from 97 to
  // 99. The distances in the tests below rely on that one unit on either side.
  MeshPtr box = MeshPrimitives::Box(Vec3(2.0f));
};

// ---- culling ----

TEST_F(RenderTest, TheMainCameraIsTheFirstEnabledTaggedOneElseTheFirstEnabledOne) {
  Camera& plain = engine.scene().CreateGameObject("plain").AddComponent<Camera>();
  GameObject& secondObject = engine.scene().CreateGameObject("second");
  secondObject.tag = "MainCamera";
  Camera& second = secondObject.AddComponent<Camera>();
  struct Case {
    const char* what;
    std::function<void()> edit;
    const Camera* expected;
  };
  // The cases build on each other and cannot be reordered: each edit acts on the state the one
  // before it left. When the tagged `second` is destroyed the first camera's object is still off,
  // which is why the untagged `plain` is the next choice.
  const Case cases[] = {
      {"two tagged and one plain", [] {}, camera},
      {"the first tagged one switched off", [&] { camera->SetEnabled(false); }, &second},
      {"it comes back", [&] { camera->SetEnabled(true); }, camera},
      {"its object switched off", [&] { camera->gameObject().SetActive(false); }, &second},
      {"the other tagged one is destroyed", [&] { engine.scene().Destroy(&secondObject); }, &plain},
      {"the plain one switched off too", [&] { plain.SetEnabled(false); }, nullptr},
      {"the first object back on", [&] { camera->gameObject().SetActive(true); }, camera},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.edit();
    // No frame runs between the edit and this check, so a switch or a Destroy has to count at the
    // very next lookup.
    EXPECT_EQ(Camera::main(), c.expected);
  }
}

TEST_F(RenderTest, OnlyBoxesInsideTheViewVolumeAreDrawn) {
  struct Case {
    const char* name;
    Vec3 position;
    bool visible;
  };
  // Each position fails or passes for one reason. At 20 ahead the view reaches about 6.5 units
  // sideways and 11.5 up, so 60 and 40 lie well outside. The box at 98 ends at 99, inside the far
  // distance of 100, while the one at 105 starts at 104. The box at 0.5 spans -0.5 to 1.5 and so
  // encloses the camera and the near plane.
  const Case cases[] = {
      {"ahead", {0, 0, 10}, true},
      {"behind", {0, 0, -10}, false},
      {"far left", {-60, 0, 20}, false},
      {"far right", {60, 0, 20}, false},
      {"above", {0, 40, 20}, false},
      {"inside the far distance", {0, 0, 98}, true},
      {"beyond the far distance", {0, 0, 105}, false},
      {"around the camera", {0, 0, 0.5f}, true},
  };
  for (const Case& c : cases) {
    GameObject& o = AddBox(c.position, MakeMaterial("m")).gameObject();
    Render();
    EXPECT_EQ(renderer.stats().drawCalls, c.visible ? 1 : 0) << c.name;
    EXPECT_EQ(renderer.stats().culledObjects, c.visible ? 0 : 1) << c.name;
    // Removed at once, so that the next case renders its own box alone and the counts of 0 or 1
    // keep their meaning.
    engine.scene().DestroyImmediate(&o);
  }
}

TEST_F(RenderTest, TheFarDistanceFollowsTheCamera) {
  AddBox({0, 0, 150}, MakeMaterial("m"));
  Render();
  EXPECT_EQ(renderer.stats().drawCalls, 0);
  // The box spans 149 to 151, past the old limit of 100 and within the new one. Changing the field
  // is enough; the next Render has to pick it up.
  camera->farClipPlane = 300.0f;
  Render();
  EXPECT_EQ(renderer.stats().drawCalls, 1);
}

TEST_F(RenderTest, CurvatureBendsBoxesAboveTheViewIntoIt) {
  // At 60 units ahead the top of the view is 34.6 units up; the box floats at 45. A bend of
  // 0.005 per squared unit lowers it by 18 on screen, into the view.
  AddBox({0, 45, 60}, MakeMaterial("m"));
  // This first frame proves that the box really is out of view without the bend; otherwise the
  // draw counted later would show nothing about curvature. Lowered by 0.005 * 60 * 60 = 18, its
  // centre comes to 27, under the 34.6 limit.
  Render();
  EXPECT_EQ(renderer.stats().drawCalls, 0);
  Material::SetGlobalFloat(ShaderGlobals::WORLD_CURVATURE, 0.005f);
  Render();
  ASSERT_EQ(renderer.stats().drawCalls, 1);
  EXPECT_FLOAT_EQ(device.draws[0].curvature.x, 0.005f);
}

TEST_F(RenderTest, SwitchedOffObjectsDisabledRenderersAndEmptyRenderersAreSkipped) {
  // These boxes all stand in view, so the first three can be missing from the frame only for the
  // one reason each is given. A skip that failed would show up as a second draw call.
  AddBox({0, 0, 10}, MakeMaterial("m")).gameObject().SetActive(false);
  AddBox({0, 0, 12}, MakeMaterial("m")).SetEnabled(false);
  AddBox({0, 0, 14}, MakeMaterial("m")).mesh = nullptr;
  AddBox({0, 0, 16}, nullptr);  // no material: drawn with the default one
  Render();
  EXPECT_EQ(renderer.stats().drawCalls, 1);
  EXPECT_EQ(renderer.stats().triangles, BOX_TRIANGLES);
}

TEST_F(RenderTest, NothingButTheClearWithoutACamera) {
  AddBox({0, 0, 10}, MakeMaterial("m"));
  // The null is passed directly because Camera::main() would find the fixture's camera. The frame
  // is still begun and ended once, so the device's calls stay paired even with nothing to draw.
  renderer.Render(engine.scene(), nullptr, 540, 960);
  EXPECT_EQ(device.framesBegun, 1);
  EXPECT_EQ(device.framesEnded, 1);
  EXPECT_TRUE(device.draws.empty());
}

// ---- order and statistics ----

TEST_F(RenderTest, OpaqueNearToFarThenTransparentFarToNearQueueByQueue) {
  MaterialPtr opaque = MakeMaterial("opaque");
  MaterialPtr late = MakeMaterial("late opaque", 2450);
  MaterialPtr glass = MakeMaterial("glass", 3000);
  MaterialPtr overlay = MakeMaterial("overlay", 4000);
  // The boxes are added in an order that differs from the expected one, so drawing them as they
  // were added cannot pass. The late opaque box at 5 is nearer than both others but has to wait
  // for its queue.
  AddBox({0, 0, 30}, opaque);
  AddBox({0, 0, 10}, opaque);
  AddBox({0, 0, 5}, late);
  AddBox({0, 0, 20}, glass);
  AddBox({0, 0, 40}, glass);
  AddBox({0, 0, 15}, glass);
  AddBox({0, 0, 8}, overlay);
  Render();
  ASSERT_EQ(device.draws.size(), 7u);
  // Queue first, then distance: rising within 2000, falling within 3000. The boxes stand straight
  // ahead, so the distance used for sorting equals their z.
  const std::vector<std::pair<int, float>> expected = {{2000, 10}, {2000, 30}, {2450, 5}, {3000, 40},
                                                       {3000, 20}, {3000, 15}, {4000, 8}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(device.draws[i].renderQueue, expected[i].first) << i;
    EXPECT_NEAR(device.draws[i].sortDistance, expected[i].second, 1e-3) << i;
  }
  // Draw 0 is the nearest opaque box and draw 3 the farthest glass one. Blended draws leave the
  // depth buffer alone, so they depend on the far to near order checked above.
  EXPECT_EQ(device.draws[0].blend, DrawCommand::Blend::Opaque);
  EXPECT_TRUE(device.draws[0].depthWrite);
  EXPECT_EQ(device.draws[3].blend, DrawCommand::Blend::Alpha);
  EXPECT_FALSE(device.draws[3].depthWrite);
}

TEST_F(RenderTest, StatisticsCountDrawsTrianglesAndCulledObjectsEachFrame) {
  MeshPtr big = MeshPrimitives::Plane(4, 4, 3, Vec4(1), Vec4(1));  // 9 cells, 18 triangles
  AddBox({0, 0, 10}, MakeMaterial("m"));
  AddBox({2, 0, 12}, MakeMaterial("m"));
  AddBox({0, 0, -20}, MakeMaterial("m"));
  // The mesh is swapped after the box is made, so this frame mixes two triangle counts: two boxes
  // in view give 24 and the plane 18, 42 together. The box at -20 adds nothing but the one culled
  // object.
  AddBox({0, 1, 10}, MakeMaterial("m")).mesh = big;
  Render();
  EXPECT_EQ(renderer.stats().drawCalls, 3);
  EXPECT_EQ(renderer.stats().triangles, 2 * BOX_TRIANGLES + 18);
  EXPECT_EQ(renderer.stats().visibleObjects, 3);
  EXPECT_EQ(renderer.stats().culledObjects, 1);
  EXPECT_EQ(renderer.drawList().size(), 3u);
  // A new frame starts from zero.
  camera->transform().SetRotation(math::Euler(0, 180, 0));
  // Turned half round, the camera sees just the box that was behind it, so counters carried over
  // from the last frame would show as more than one draw and 12 triangles.
  Render();
  EXPECT_EQ(renderer.stats().drawCalls, 1);
  EXPECT_EQ(renderer.stats().triangles, BOX_TRIANGLES);
}

TEST_F(RenderTest, InstalledItRendersEveryFrameAtThePlatformsSize) {
  AddBox({0, 0, 10}, MakeMaterial("m"));
  HeadlessPlatform platform(1.0f / 60.0f, 300, 400);
  platform.SetFrameLimit(3);
  // The size comes from a callback, so the 300 by 400 of the platform reaches the frame without a
  // direct Render call. The callback refers to the local `platform`, so the engine must not run
  // frames after this test's scope has ended.
  renderer.Install(engine, [&platform] { return platform.ScreenSize(); });
  RunFrames(engine, platform, nullptr);
  EXPECT_EQ(device.framesEnded, 3);
  EXPECT_EQ(device.frame.viewportWidth, 300);
  EXPECT_EQ(device.frame.viewportHeight, 400);
  EXPECT_EQ(renderer.stats().drawCalls, 1);
}

// ---- frame values ----

TEST_F(RenderTest, FrameValuesComeFromTheGlobalsTheCameraAndTheLight) {
  // With no globals set, the frame falls back to the camera: no fog, no sky, and both the clear
  // and the fog colour taken from its background.
  Render();
  EXPECT_FALSE(device.frame.fogEnabled);
  EXPECT_FALSE(device.frame.drawSky);
  EXPECT_EQ(device.frame.clearColor, camera->backgroundColor);
  EXPECT_EQ(device.frame.fogColor, camera->backgroundColor);

  Material::SetGlobalFloat(ShaderGlobals::FOG_START, 200);
  Material::SetGlobalFloat(ShaderGlobals::FOG_END, 300);
  Material::SetGlobalFloat(ShaderGlobals::USE_SKY_FADING, 1);
  // The sky colours are what turn the sky on. No horizon colour is given, so the horizon takes the
  // bottom colour, and the fog takes the horizon's in turn, no longer the camera's background.
  Material::SetGlobalVector(ShaderGlobals::SKY_TOP_COLOR, Vec4(0.5f, 0.5f, 0.5f, 1));
  Material::SetGlobalVector(ShaderGlobals::SKY_BOTTOM_COLOR, Vec4(0.1f, 0, 0, 1));
  GameObject& sun = engine.scene().CreateGameObject("Sun");
  // An unturned light points along +z; a pitch of 90 degrees turns that to -y, hence the expected
  // direction of -1 in y. The intensity of 0.5 scales the light's colour, so its red arrives as
  // 0.5.
  sun.transform().SetRotation(math::Euler(90, 0, 0));  // straight down
  sun.AddComponent<Light>().intensity = 0.5f;
  Render();
  EXPECT_TRUE(device.frame.fogEnabled);
  EXPECT_FLOAT_EQ(device.frame.fogStart, 200);
  EXPECT_FLOAT_EQ(device.frame.fogEnd, 300);
  EXPECT_TRUE(device.frame.skyFading);
  EXPECT_TRUE(device.frame.drawSky);
  EXPECT_EQ(device.frame.sky.horizon, Vec4(0.1f, 0, 0, 1));  // no horizon colour: the bottom one
  EXPECT_EQ(device.frame.fogColor, device.frame.sky.horizon);
  EXPECT_NEAR(device.frame.lightDirection.y, -1.0f, 1e-5);
  EXPECT_NEAR(device.frame.lightColor.x, 0.5f, 1e-5);
  EXPECT_EQ(device.frame.viewportWidth, 540);
  // Render also writes to the camera: the aspect is set from the size of the frame, here 0.5625.
  EXPECT_FLOAT_EQ(camera->aspect, 540.0f / 960.0f);

  // Fog that ends before it starts is off.
  Material::SetGlobalFloat(ShaderGlobals::FOG_END, 100);
  // The start is still 200 and the end is now 100, a range turned round, which has to switch the
  // fog off and not reach the device as it is.
  Render();
  EXPECT_FALSE(device.frame.fogEnabled);
}

TEST_F(RenderTest, TheSkyPictureGoesWithTheSkyAndGoesWhenItIsCleared) {
  const TexturePtr clouds = Texture::FromImage(Image(8, 4), "clouds");
  Material::SetGlobalTexture(ShaderGlobals::SKY_TEXTURE, clouds);
  Render();
  EXPECT_EQ(device.frame.skyTexture, nullptr) << "no sky is drawn without its colours, so no picture either";
  Material::SetGlobalVector(ShaderGlobals::SKY_TOP_COLOR, Vec4(0.5f, 0.6f, 0.9f, 1));
  Render();
  EXPECT_EQ(device.frame.skyTexture, clouds);
  Material::SetGlobalTexture(ShaderGlobals::SKY_TEXTURE, nullptr);
  Render();
  // The sky itself stays because its colour is still set; a null texture takes away just the
  // picture.
  EXPECT_TRUE(device.frame.drawSky);
  EXPECT_EQ(device.frame.skyTexture, nullptr);
}

TEST(MaterialGlobalsTest, ANameKeepsItsNumberAndValuesSetEitherWayAreOne) {
  // The number found for a name is what the fast setters use, while the string forms look the name
  // up. Both must reach the same stored value, so the checks below write one way and read the
  // other.
  const ShaderPropertyId roll = Material::PropertyToID("_TestRoll");
  const ShaderPropertyId yaw = Material::PropertyToID("_TestYaw");
  EXPECT_NE(roll.index, yaw.index);
  Material::SetGlobalFloat(roll, 12.5f);
  Material::SetGlobalVector(yaw, Vec4(1, 2, 3, 0));
  EXPECT_FLOAT_EQ(Material::GetGlobalFloat("_TestRoll"), 12.5f);
  EXPECT_EQ(Material::GetGlobalVector("_TestYaw"), Vec4(1, 2, 3, 0));
  EXPECT_FALSE(Material::HasGlobalVector("_TestRoll")) << "a float and a vector of one name are apart";
  Material::SetGlobalFloat("_TestRoll", 3.0f);
  EXPECT_FLOAT_EQ(Material::GetGlobalFloat("_TestRoll"), 3.0f);

  // Clearing drops the values but not the numbering of names. If numbers were handed out afresh,
  // an id taken before the clear could point at another property's value.
  Material::ClearGlobals();
  EXPECT_FALSE(Material::HasGlobalFloat("_TestRoll"));
  EXPECT_EQ(Material::PropertyToID("_TestRoll").index, roll.index) << "numbers held in statics stay valid";
  Material::SetGlobalFloat(roll, 7.0f);
  EXPECT_FLOAT_EQ(Material::GetGlobalFloat("_TestRoll"), 7.0f);
  Material::ClearGlobals();
}

TEST(TextureTest, AFileIsReadWhenAskedAndAMissingOneIsReportedOnce) {
  const std::string folder = Storage::UseTemporaryDataFolder();
  // The marked pixel is the last one of the 4 by 2 picture, so a wrong row order or row length
  // would move it.
  Image picture(4, 2);
  picture.SetPixel(3, 1, Vec4(1, 0.5f, 0, 1));
  const std::string path = folder + "/sky.png";
  const TexturePtr early = Texture::FromFile(path);  // made before the file exists: nothing read yet
  ASSERT_TRUE(picture.WritePng(path));
  const Image read = early->ReadPixels();
  EXPECT_EQ(read.width, 4);
  EXPECT_EQ(read.PixelRGBA(3, 1), picture.PixelRGBA(3, 1));
  EXPECT_EQ(Texture::FromImage(picture, "in hand")->ReadPixels().PixelRGBA(3, 1), picture.PixelRGBA(3, 1));

  const TexturePtr missing = Texture::FromFile(folder + "/none.png");
  // The log is shared and this test does not clear it, so the count is taken first and compared by
  // difference. Two failed reads may add one entry between them, which keeps a missing picture
  // that is asked for repeatedly from flooding the log.
  const int before = Log::ErrorCount("none.png");
  EXPECT_TRUE(missing->ReadPixels().empty());
  EXPECT_TRUE(missing->ReadPixels().empty());
  EXPECT_EQ(Log::ErrorCount("none.png"), before + 1);
  EXPECT_NE(early->id(), missing->id());
}

TEST(TextureTest, APrefetchDecodesAheadOnceAndOnlyWhereADeviceAskedForIt) {
  const std::string folder = Storage::UseTemporaryDataFolder();
  Image picture(4, 2);
  picture.SetPixel(1, 0, Vec4(0, 1, 0, 1));
  const std::string path = folder + "/sky.png";
  ASSERT_TRUE(picture.WritePng(path));
  const TexturePtr sky = Texture::FromFile(path);

  sky->Prefetch();  // not enabled: nothing starts, so a file changed afterwards is what is read
  // The two pictures differ in width, 4 against 2, so the width read back tells which version of
  // the file the pixels came from.
  Image other(2, 2);
  ASSERT_TRUE(other.WritePng(path));
  EXPECT_EQ(sky->ReadPixels().width, 2);

  Texture::EnablePrefetching(true);
  // The file is rewritten before the prefetch and then left alone until ReadPixels has returned. A
  // decode under way may be reading it at any moment in between, and a change would make the
  // result depend on timing.
  ASSERT_TRUE(picture.WritePng(path));
  sky->Prefetch();
  sky->Prefetch();  // one decode at a time
  const Image first = sky->ReadPixels();
  EXPECT_EQ(first.width, 4);
  EXPECT_EQ(first.PixelRGBA(1, 0), picture.PixelRGBA(1, 0));
  ASSERT_TRUE(other.WritePng(path));
  EXPECT_EQ(sky->ReadPixels().width, 2) << "a prefetch serves one read; the next reads the file again";

  // The texture the device holds is not decoded ahead: the device reads it no more, and the
  // pixels would wait in memory (the next level often has the same sky). Another one is.
  const TexturePtr next = Texture::FromFile(path);
  // The mark goes by the texture's id, not by its path: `next` names the same file as `sky` and is
  // still decoded ahead.
  Texture::SetHeldByDevice(sky->id());
  sky->Prefetch();
  EXPECT_FALSE(sky->prefetchPending());
  next->Prefetch();
  EXPECT_TRUE(next->prefetchPending());
  // Taking the pixels uses the prefetch up, so nothing stays pending and the decoded picture is
  // not kept for a later read.
  EXPECT_EQ(next->ReadPixels().width, 2);
  EXPECT_FALSE(next->prefetchPending());
  // Both settings are static and would carry over into later tests, where a prefetch is expected
  // to start nothing unless a device asked for it.
  Texture::SetHeldByDevice(0);
  Texture::EnablePrefetching(false);
}

TEST_F(RenderTest, MaterialValuesOverrideTheGlobalCurvatureAndUiIsNeverBentOrFogged) {
  Material::SetGlobalFloat(ShaderGlobals::WORLD_CURVATURE, 0.0003f);
  Material::SetGlobalFloat(ShaderGlobals::WORLD_CURVATURE_SIDEWAYS, 0.0001f);
  MaterialPtr own = MakeMaterial("own");
  // The material sets one of the two bends, and the other still comes from the globals: the draw
  // gets 0.001 of its own and 0.0001 from outside. The fallback works value by value, not for the
  // pair.
  own->SetFloat(ShaderGlobals::WORLD_CURVATURE, 0.001f);
  MaterialPtr ui = std::make_shared<Material>("ui", "UI");
  MaterialPtr unlit = std::make_shared<Material>("unlit", "Unlit");
  // A cull value of 0 asks for both sides of each triangle to be drawn, which the device sees as
  // cullBack being false.
  unlit->SetFloat(ShaderGlobals::CULL, 0);
  AddBox({0, 0, 10}, MakeMaterial("global"));
  AddBox({0, 0, 20}, own);
  AddBox({0, 0, 30}, ui);
  AddBox({0, 0, 40}, unlit);
  Render();
  // The boxes stand at 10, 20, 30 and 40, so the draw index follows the order in which they were
  // added.
  ASSERT_EQ(device.draws.size(), 4u);
  EXPECT_EQ(device.draws[0].curvature, Vec2(0.0003f, 0.0001f));
  EXPECT_EQ(device.draws[0].shader, DrawCommand::Shader::Lit);
  EXPECT_EQ(device.draws[1].curvature, Vec2(0.001f, 0.0001f));
  EXPECT_EQ(device.draws[2].curvature, Vec2(0.0f));
  EXPECT_FALSE(device.draws[2].fog);
  EXPECT_EQ(device.draws[3].shader, DrawCommand::Shader::Unlit);
  EXPECT_FALSE(device.draws[3].cullBack);
  EXPECT_TRUE(device.draws[0].cullBack);
}

// ---- static batching ----

TEST_F(RenderTest, StaticBatchingMergesStaticOpaqueRenderersPerMaterial) {
  // Nine boxes, all in view: six that qualify (four red, two blue) and three that each miss one
  // condition. Before the merge every one of them costs a draw call, and the triangle total is
  // kept for comparison afterwards.
  GameObject& root = engine.scene().CreateGameObject("World");
  MaterialPtr red = MakeMaterial("red"), blue = MakeMaterial("blue"), glass = MakeMaterial("glass", 3000);
  for (int i = 0; i < 4; ++i) AddBox({-3.0f + 2.0f * i, 0, 20}, red, true, &root.transform());
  for (int i = 0; i < 2; ++i) AddBox({-3.0f + 2.0f * i, 3, 20}, blue, true, &root.transform());
  AddBox({0, -3, 20}, red, false, &root.transform());  // not static
  AddBox({3, -3, 20}, glass, true, &root.transform());  // transparent stays sortable
  AddBox({0, 6, 20}, red, true);                        // static, but not under the root
  Render();
  EXPECT_EQ(renderer.stats().drawCalls, 9);
  const long triangles = renderer.stats().triangles;

  const StaticBatching::Result result = StaticBatching::Combine(root);
  // One batch per material. The glass box is left out because a merged mesh could not be sorted
  // far to near against other blended objects.
  EXPECT_EQ(result.batches, 2);
  EXPECT_EQ(result.renderers, 6);
  const auto batches = engine.scene().FindObjectsOfType<StaticBatch>();
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0]->material, red);
  EXPECT_EQ(batches[0]->parts().size(), 4u);
  EXPECT_EQ(batches[0]->mesh()->triangleCount(), 4u * BOX_TRIANGLES);
  // Each part gets its own copy of the vertices, four times the box's, since every copy is stored
  // already moved to its place. Merging saves draw calls at the price of memory.
  EXPECT_EQ(batches[0]->mesh()->positions.size(), 4 * box->positions.size());
  EXPECT_EQ(batches[1]->parts().size(), 2u);

  Render();
  // Two batches and the three boxes left out make five draws where there were nine. An unchanged
  // triangle total shows that no source is drawn a second time beside its batch.
  EXPECT_EQ(renderer.stats().drawCalls, 2 + 3);
  EXPECT_EQ(renderer.stats().triangles, triangles);
  EXPECT_EQ(renderer.stats().batchedParts, 6);

  // A second call finds nothing new.
  EXPECT_EQ(StaticBatching::Combine(root).batches, 0);
}

TEST_F(RenderTest, BatchedGeometryKeepsItsWorldPlacementUnderAMovedRoot) {
  GameObject& root = engine.scene().CreateGameObject("World");
  root.transform().SetPosition({5, 1, 2});
  root.transform().SetRotation(math::Euler(0, 30, 0));
  MeshRenderer& r = AddBox({1, 0, 20}, MakeMaterial("m"), true, &root.transform());
  r.transform().SetRotation(math::Euler(10, 20, 30));
  r.transform().SetLocalScale(Vec3(1, 2, 1));
  // Taken before the merge, as the placement to be kept. The root is moved and turned, and the
  // part is turned and stretched unevenly, so leaving out any one of these transforms would put
  // the vertices elsewhere.
  const Mat4 sourceToWorld = r.transform().localToWorldMatrix();
  StaticBatching::Combine(root);
  const StaticBatch* batch = engine.scene().FindObjectOfType<StaticBatch>();
  ASSERT_NE(batch, nullptr);
  const Mat4 batchToWorld = batch->transform().localToWorldMatrix();
  // The batch holds a single part, so vertex i of the merged mesh comes from vertex i of the box.
  // Its positions are relative to the batch's own object and need that object's matrix to become
  // world positions.
  for (size_t i = 0; i < box->positions.size(); ++i) {
    const Vec3 expected = Vec3(sourceToWorld * Vec4(box->positions[i], 1));
    const Vec3 actual = Vec3(batchToWorld * Vec4(batch->mesh()->positions[i], 1));
    EXPECT_NEAR(glm::distance(expected, actual), 0.0f, 1e-4) << i;
  }
}

TEST_F(RenderTest, BatchGeometryIsWhereItsPartsStoodWhenBatchedThoughMergedAtFirstUse) {
  GameObject& root = engine.scene().CreateGameObject("World");
  MeshRenderer& r = AddBox({1, 0, 20}, MakeMaterial("m"), true, &root.transform());
  r.transform().SetRotation(math::Euler(0, 40, 0));
  const Mat4 sourceToWorld = r.transform().localToWorldMatrix();
  // Combine has to note the placement of each part now, because the vertices themselves are merged
  // only when mesh() is first asked for. Reading the transform at that later time would pick up
  // any movement made since.
  StaticBatching::Combine(root);
  const StaticBatch* batch = engine.scene().FindObjectOfType<StaticBatch>();
  ASSERT_NE(batch, nullptr);
  // Moved before anything asked for the geometry, and the batch copied: both still show the
  // part where it stood when it was batched.
  r.transform().SetLocalPosition(r.transform().localPosition + Vec3(0, 50, 0));
  const StaticBatch* copy = engine.scene().Instantiate(batch->gameObject()).GetComponent<StaticBatch>();
  ASSERT_NE(copy, nullptr);
  for (const StaticBatch* b : {batch, copy}) {
    ASSERT_EQ(b->mesh()->positions.size(), box->positions.size());
    ASSERT_EQ(b->parts().size(), 1u);
    const Mat4 batchToWorld = b->transform().localToWorldMatrix();
    // The limits start far outside, so the first vertex replaces both. They are gathered in the
    // batch's own space, the same space as the part's bounds, and so can be compared exactly.
    Vec3 lo(1e9f), hi(-1e9f);
    for (size_t i = 0; i < box->positions.size(); ++i) {
      const Vec3 expected = Vec3(sourceToWorld * Vec4(box->positions[i], 1));
      EXPECT_NEAR(glm::distance(expected, Vec3(batchToWorld * Vec4(b->mesh()->positions[i], 1))), 0.0f, 1e-4) << i;
      lo = glm::min(lo, b->mesh()->positions[i]);
      hi = glm::max(hi, b->mesh()->positions[i]);
    }
    EXPECT_EQ(b->parts()[0].bounds.min, lo);
    EXPECT_EQ(b->parts()[0].bounds.max, hi);
  }
}

TEST_F(RenderTest, BatchPartsFollowTheirRenderersSwitchesAndLives) {
  GameObject& root = engine.scene().CreateGameObject("World");
  MaterialPtr m = MakeMaterial("m");
  std::vector<MeshRenderer*> boxes;
  // The boxes run from x = -4 to 4 at 20 ahead, inside the half width of about 6.5, so none is
  // culled and changes in the draws come from the switches alone.
  for (int i = 0; i < 5; ++i) boxes.push_back(&AddBox({-4.0f + 2.0f * i, 0, 20}, m, true, &root.transform()));
  StaticBatching::Combine(root);
  const StaticBatch* batch = engine.scene().FindObjectOfType<StaticBatch>();
  ASSERT_NE(batch, nullptr);

  Render();
  ASSERT_EQ(DrawsOf(batch->mesh()), 1);
  EXPECT_EQ(device.draws[0].indexStart, 0u);
  // Neighbouring visible parts share one draw that covers the index buffer from its start: five
  // parts of 36 indices each.
  EXPECT_EQ(device.draws[0].indexCount, 5 * box->indices.size());

  // Switching off the middle one splits the batch into two ranges around it.
  boxes[2]->gameObject().SetActive(false);
  Render();
  ASSERT_EQ(DrawsOf(batch->mesh()), 2);
  EXPECT_EQ(renderer.stats().triangles, 4 * BOX_TRIANGLES);
  // Parts 0 and 1 form one range and 3 and 4 the other. The sum is checked, so it does not matter
  // which range comes first.
  EXPECT_EQ(device.draws[0].indexCount + device.draws[1].indexCount, 4 * box->indices.size());

  // A disabled renderer and a destroyed one disappear from the batch too.
  boxes[0]->SetEnabled(false);
  // The pointer in boxes[4] dangles from here on, and the batch must notice that the renderer is
  // gone without reading through it. With 0 disabled and 2 still off, parts 1 and 3 remain: 24
  // triangles.
  engine.scene().DestroyImmediate(&boxes[4]->gameObject());
  Render();
  EXPECT_EQ(renderer.stats().triangles, 2 * BOX_TRIANGLES);

  // Switched on again, the part shows again.
  boxes[2]->gameObject().SetActive(true);
  Render();
  EXPECT_EQ(renderer.stats().triangles, 3 * BOX_TRIANGLES);
  // Parts 1, 2 and 3 lie next to each other again, so the two ranges close up into a single draw.
  // The ranges are worked out anew for each frame, not stored.
  EXPECT_EQ(DrawsOf(batch->mesh()), 1);

  // Without the batch the sources draw on their own again.
  engine.scene().DestroyImmediate(&const_cast<StaticBatch*>(batch)->gameObject());
  Render();
  EXPECT_EQ(renderer.stats().drawCalls, 3);  // boxes 1, 2 and 3: 0 is disabled, 4 is gone
  // Destroying the batch has to release its renderers; if they still counted as batched they would
  // be skipped and nothing would draw them.
  EXPECT_FALSE(boxes[1]->isPartOfStaticBatch());
}

TEST_F(RenderTest, BatchPartsAreCulledOneByOne) {
  GameObject& root = engine.scene().CreateGameObject("World");
  MaterialPtr m = MakeMaterial("m");
  AddBox({0, 0, 10}, m, true, &root.transform());
  AddBox({0, 0, -10}, m, true, &root.transform());  // behind the camera
  AddBox({0, 0, 30}, m, true, &root.transform());
  StaticBatching::Combine(root);
  Render();
  // The part behind the camera sits between the two visible ones in the index buffer, so leaving
  // it out breaks the run into two draws. It counts as a culled object of its own.
  EXPECT_EQ(renderer.stats().drawCalls, 2);
  EXPECT_EQ(renderer.stats().triangles, 2 * BOX_TRIANGLES);
  EXPECT_EQ(renderer.stats().culledObjects, 1);
}

TEST_F(RenderTest, SwitchedOffStaticRenderersAreBatchedAndShowWhenSwitchedOn) {
  GameObject& root = engine.scene().CreateGameObject("World");
  MeshRenderer& hidden = AddBox({0, 0, 10}, MakeMaterial("m"), true, &root.transform());
  hidden.gameObject().SetActive(false);
  // Objects that are off still join the batch. Otherwise one that is switched on later would cost
  // a draw call of its own, and a second Combine would be needed to take it in.
  EXPECT_EQ(StaticBatching::Combine(root).renderers, 1);
  Render();
  EXPECT_EQ(renderer.stats().drawCalls, 0);
  hidden.gameObject().SetActive(true);
  Render();
  EXPECT_EQ(renderer.stats().drawCalls, 1);
  EXPECT_EQ(renderer.stats().batchedParts, 1);
}

TEST_F(RenderTest, ACopyOfABatchedRendererDrawsItself) {
  GameObject& root = engine.scene().CreateGameObject("World");
  MeshRenderer& original = AddBox({0, 0, 10}, MakeMaterial("m"), true, &root.transform());
  // Asking for material() gives the renderer a material of its own, which then stands in
  // sharedMaterial. The copy starts with that same material but is not marked as owning it, so its
  // first material() call has to make another; otherwise painting the copy green would paint the
  // original too.
  original.material().color = Vec4(1, 0, 0, 1);
  StaticBatching::Combine(root);
  GameObject& copy = engine.scene().Instantiate(original.gameObject());
  MeshRenderer* copied = copy.GetComponent<MeshRenderer>();
  ASSERT_NE(copied, nullptr);
  EXPECT_FALSE(copied->isPartOfStaticBatch());
  EXPECT_TRUE(original.isPartOfStaticBatch());
  // Its own material is its own, not the original's.
  EXPECT_FALSE(copied->hasOwnMaterial());
  copied->material().color = Vec4(0, 1, 0, 1);
  EXPECT_EQ(original.sharedMaterial->color, Vec4(1, 0, 0, 1));
  Render();
  // One draw for the batch and one for the copy. A copy that still counted as part of the batch
  // would be invisible, since the batch has no geometry for it.
  EXPECT_EQ(renderer.stats().drawCalls, 2);
}

TEST_F(RenderTest, CombineOnListedObjectsTakesOnlyTheirOwnRenderers) {
  GameObject& root = engine.scene().CreateGameObject("World");
  MaterialPtr m = MakeMaterial("m");
  MeshRenderer& a = AddBox({0, 0, 10}, m, true, &root.transform());
  MeshRenderer& child = AddBox({0, 0, 12}, m, true, &a.transform());
  MeshRenderer& b = AddBox({0, 0, 14}, m, true, &root.transform());
  // The child hangs under a listed object but is not listed itself, so it stays out: this form
  // does not walk down the hierarchy. The count of two renderers would be three if it did.
  const StaticBatching::Result result = StaticBatching::Combine({&a.gameObject(), &b.gameObject()}, root);
  EXPECT_EQ(result.batches, 1);
  EXPECT_EQ(result.renderers, 2);
  EXPECT_FALSE(child.isPartOfStaticBatch());
}

// ---- mirrored objects ----

// Which side of each triangle its winding calls the front, against the mesh's own outward
// normals: +1 when every triangle agrees with them, -1 when every one is inside out.
int WindingAgainstNormals(const Mesh& mesh, uint32_t start, uint32_t count) {
  int agree = 0, disagree = 0;
  // Indices come in threes, and the condition stops before a group that the range would cut short:
  // a box's 36 indices give 12 steps, the last starting at offset 33.
  for (uint32_t i = start; i + 2 < start + count; i += 3) {
    const Vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
               c = mesh.positions[mesh.indices[i + 2]];
    // The first corner's normal stands for the whole triangle, which suits flat faces such as a
    // box's. The positions are used as stored, without any object's matrix.
    const Vec3 n = mesh.normals[mesh.indices[i]];
    (glm::dot(glm::cross(b - a, c - a), n) > 0.0f ? agree : disagree) += 1;
  }
  if (agree > 0 && disagree == 0) return 1;
  if (disagree > 0 && agree == 0) return -1;
  // Reached by a mix of both directions and also by a range with no triangles, so neither can pass
  // for a consistent winding.
  return 0;
}

TEST_F(RenderTest, DrawsOfMirroredObjectsAreFlaggedSoTheDeviceCullsTheOtherSide) {
  GameObject& flippedParent = engine.scene().CreateGameObject("Flipped");
  flippedParent.transform().SetLocalScale(Vec3(-1, 1, 1));
  struct Case {
    const char* name;
    Vec3 scale;
    Transform* parent;
    bool mirrored;
  };
  // An object is mirrored when the product of the scales along its chain of parents is negative. 2
  // * 1 * -3 = -6 is mirrored, -1 * -1 * 1 = 1 is only a half turn, and a mirrored box under a
  // mirrored parent cancels out.
  const Case cases[] = {
      {"plain", Vec3(1), nullptr, false},
      {"mirrored in x", Vec3(-1, 1, 1), nullptr, true},
      {"mirrored in z, stretched", Vec3(2, 1, -3), nullptr, true},
      {"turned over (two mirrors)", Vec3(-1, -1, 1), nullptr, false},
      {"under a mirrored parent", Vec3(1), &flippedParent.transform(), true},
      {"mirrored under a mirrored parent", Vec3(-1, 1, 1), &flippedParent.transform(), false},
  };
  std::vector<MeshPtr> meshes;
  for (const Case& c : cases) {
    MeshRenderer& r = AddBox({0, 0, 20}, MakeMaterial(c.name), false, c.parent);
    r.transform().SetLocalScale(c.scale);
    r.mesh = MeshPrimitives::Box(Vec3(2.0f));  // its own, to find its draw
    meshes.push_back(r.mesh);
  }
  Render();
  // All the boxes stand in the same place, so their draw order says nothing about which is which,
  // and each draw is found by its own mesh.
  for (size_t i = 0; i < meshes.size(); ++i) {
    const auto draw = std::find_if(device.draws.begin(), device.draws.end(),
                                   [&](const DrawCommand& c) { return c.mesh == meshes[i]; });
    ASSERT_NE(draw, device.draws.end()) << cases[i].name;
    EXPECT_EQ(draw->mirrored, cases[i].mirrored) << cases[i].name;
    // Back face culling stays on for mirrored objects too; the flag tells the device to swap
    // sides, not to draw both.
    EXPECT_TRUE(draw->cullBack) << cases[i].name;
  }
}

TEST_F(RenderTest, BatchedMirroredPartsAreRewoundToFaceOutwardAsTheirRenderersDid) {
  GameObject& root = engine.scene().CreateGameObject("World");
  MaterialPtr m = MakeMaterial("m");
  // The source box is checked first. If it were inside out itself, the results for the merged
  // parts would prove nothing.
  ASSERT_EQ(WindingAgainstNormals(*box, 0, static_cast<uint32_t>(box->indices.size())), 1);
  AddBox({-4, 0, 20}, m, true, &root.transform());
  AddBox({0, 0, 20}, m, true, &root.transform()).transform().SetLocalScale(Vec3(-1, 1, 1));
  // Two negative scales multiply to a positive one (-1 * -2 = 2), so this part must keep its
  // winding while the one before it, scaled by -1 once, has to be reversed. Reversing on any
  // negative scale would turn this part inside out.
  AddBox({4, 0, 20}, m, true, &root.transform()).transform().SetLocalScale(Vec3(-1, 1, -2));
  StaticBatching::Combine(root);
  const StaticBatch* batch = engine.scene().FindObjectOfType<StaticBatch>();
  ASSERT_NE(batch, nullptr);
  ASSERT_EQ(batch->parts().size(), 3u);
  for (const StaticBatch::Part& part : batch->parts())
    EXPECT_EQ(WindingAgainstNormals(*batch->mesh(), part.indexStart, part.indexCount), 1) << part.indexStart;

  // The batch's own placement is plain, so its draw is not flagged; a mirrored root is.
  Render();
  ASSERT_EQ(device.draws.size(), 1u);
  EXPECT_FALSE(device.draws[0].mirrored);
  // The merged vertices do not change when the root is flipped; the batch's matrix does, so this
  // mirroring has to be handled by the flag and not by the winding. The boxes are centred on y = 0
  // and stay in view.
  root.transform().SetLocalScale(Vec3(1, -1, 1));  // upside down, still in view
  Render();
  ASSERT_EQ(device.draws.size(), 1u);
  EXPECT_TRUE(device.draws[0].mirrored);
}

// ---- GPU buffers per mesh ----

TEST(MeshBufferCacheTest, UploadsEachMeshOnceAndReleasesItWhenTheMeshIsGone) {
  // Plain integers serve as buffers, so the test needs no GPU and can tell from a number which
  // upload it belongs to.
  MeshBufferCache<int> cache;
  int nextBuffer = 0;
  std::vector<int> released;
  // Counts up on each call, so a second upload of the same mesh would give a new number and break
  // the checks for 1 and 2 in later frames.
  auto upload = [&](const Mesh&) { return ++nextBuffer; };
  auto release = [&](int& buffer) { released.push_back(buffer); };

  MeshPtr a = MeshPrimitives::Box(Vec3(1));
  MeshPtr b = MeshPrimitives::Box(Vec3(1));
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(cache.Get(a, upload), 1);
    EXPECT_EQ(cache.Get(b, upload), 2);
    EXPECT_EQ(cache.Collect(release), 0);
  }
  EXPECT_EQ(cache.uploads(), 2u);
  // This drops the last reference to the mesh. The cache may not keep a strong reference of its
  // own, or the mesh would stay alive and Collect would never free its buffer.
  b.reset();
  EXPECT_EQ(cache.Collect(release), 1);
  EXPECT_EQ(released, std::vector<int>{2});
  EXPECT_EQ(cache.size(), 1u);
  // Clear also releases buffers whose mesh is still alive, as `a` is here, which Collect would
  // have left alone.
  cache.Clear(release);
  EXPECT_EQ(released, (std::vector<int>{2, 1}));
}

// ---- pictures ----

TEST(ImageTest, PngKeepsEveryPixelThroughAWriteAndARead) {
  Storage::UseTemporaryDataFolder();
  Image image(7, 5);
  // Dividing by 6 and 4 spreads red and green over the full 0 to 1 range across the 7 columns and
  // 5 rows, so both ends of each channel are covered and a swapped axis would show.
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) image.SetPixel(x, y, Vec4(x / 6.0f, y / 4.0f, 0.5f, 1.0f));
  const std::string path = Storage::DataPath("picture.png");
  ASSERT_TRUE(image.WritePng(path));
  const auto back = Image::LoadPng(path);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width, 7);
  EXPECT_EQ(back->height, 5);
  EXPECT_EQ(back->rgba, image.rgba);
  // PixelRGBA packs red into the highest byte and alpha into the lowest, hence the shift by 24 for
  // red and by 16 for green.
  EXPECT_EQ(back->PixelRGBA(6, 0) >> 24, 255u);  // red grows to the right
  EXPECT_EQ((back->PixelRGBA(0, 4) >> 16) & 0xff, 255u);  // green downwards

  image.FlipVertically();
  // `back` still holds the unflipped picture, so its last row, 4, should now be row 0 of the
  // flipped one.
  EXPECT_EQ(image.PixelRGBA(0, 0), back->PixelRGBA(0, 4));
  // An empty picture is refused by the writer, and bytes that are no PNG give an empty result from
  // the reader; neither throws.
  EXPECT_FALSE(Image().WritePng(Storage::DataPath("empty.png")));
  EXPECT_FALSE(Image::DecodePng({1, 2, 3}).has_value());
}

namespace {
// The general decoder on its own, to hold the lean one's pictures against.
std::optional<Image> GeneralDecode(const std::vector<uint8_t>& bytes) {
  int w = 0, h = 0, channels = 0;
  // Four channels are asked for whatever the file holds, so the buffer always has width * height *
  // 4 bytes, the same as the picture's. The copy below relies on the two sizes matching.
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) return std::nullopt;
  Image image(w, h);
  std::copy(pixels, pixels + image.rgba.size(), image.rgba.begin());
  // The buffer belongs to the decoder and is freed once the pixels are copied. The early return
  // above needs no such call, because a failed decode hands out no buffer.
  stbi_image_free(pixels);
  return image;
}

// A file that cannot be read gives an empty list instead of an error, so the failure appears when
// the caller tries to decode it.
std::vector<uint8_t> FileBytes(const std::string& path) {
  const std::optional<std::string> text = Storage::ReadText(path);
  return text ? std::vector<uint8_t>(text->begin(), text->end()) : std::vector<uint8_t>();
}

// The PNG writer calls this with a piece of the output, and `context` is the pointer passed to it,
// here the byte list. Adding at the end keeps the result whole even if the output comes in several
// pieces.
void AppendTo(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}
}  // namespace

TEST(ImageTest, TheLeanDecoderReadsEveryRowFilterAndLeavesOtherPngsToTheGeneralOne) {
  // The four channels repeat with different periods and the sides are odd numbers, so rows differ
  // from each other and from their neighbours to the left. A filter undone wrongly would then
  // change pixels, which a flat picture would hide.
  Image image(37, 23);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      image.SetPixel(x, y, Vec4(float((x * 7 + y * 3) % 11) / 10.0f, float((x * x + y) % 13) / 12.0f,
                                float((y * y) % 5) / 4.0f, float((x + y) % 4) / 3.0f));
  // The writer picks each row's filter; forced, every row takes the one asked for.
  for (int filter = 0; filter <= 4; ++filter) {
    // The switch is a global of the writer library. PNG defines five row filters, 0 to 4, and -1
    // lets the writer choose again; without that reset right after encoding, every later picture
    // would be written with the forced filter.
    stbi_write_force_png_filter = filter;
    const std::vector<uint8_t> png = image.EncodePng();
    stbi_write_force_png_filter = -1;
    const std::optional<Image> lean = Image::DecodeRgba8Png(png);
    ASSERT_TRUE(lean.has_value()) << "filter " << filter;
    EXPECT_EQ(lean->width, 37);
    EXPECT_EQ(lean->height, 23);
    EXPECT_EQ(lean->rgba, image.rgba) << "filter " << filter;
  }
  const std::vector<uint8_t> png = image.EncodePng();
  EXPECT_EQ(Image::DecodeRgba8Png(png)->rgba, image.rgba) << "the writer's own mix of filters";

  // Three channels: not the lean decoder's, and the general one still reads it.
  std::vector<uint8_t> rgb;
  std::vector<uint8_t> rgbPixels;
  // Three bytes of every four are copied, which drops alpha. A row of the result is 37 * 3 = 111
  // bytes long, the row length passed to the writer below.
  for (size_t i = 0; i < image.rgba.size(); i += 4) rgbPixels.insert(rgbPixels.end(), &image.rgba[i], &image.rgba[i] + 3);
  stbi_write_png_to_func(AppendTo, &rgb, image.width, image.height, 3, rgbPixels.data(), image.width * 3);
  EXPECT_FALSE(Image::DecodeRgba8Png(rgb).has_value());
  const std::optional<Image> fromRgb = Image::DecodePng(rgb);
  ASSERT_TRUE(fromRgb.has_value());
  // Setting the low byte on both sides takes alpha out of the comparison: the source's alpha
  // varies from pixel to pixel, while a three channel file stores none.
  EXPECT_EQ(fromRgb->PixelRGBA(5, 7) | 0xffu, image.PixelRGBA(5, 7) | 0xffu) << "the same colour, opaque";

  // Damaged: cut short, or a row's data changed so it no longer inflates to the rows' size.
  EXPECT_FALSE(Image::DecodeRgba8Png(std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2)).has_value());
  // The cut file still begins with a valid header, so it gets past the first checks. The general
  // decoder behind DecodePng has to refuse it too and not return a half filled picture.
  EXPECT_FALSE(Image::DecodePng(std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2)).has_value());
  EXPECT_FALSE(Image::DecodeRgba8Png({}).has_value());
}

TEST(ImageTest, EveryShippedSkyDecodesLeanToThePixelsTheGeneralDecoderReads) {
  const std::string folder = std::string(VELORA_CONTENT_DIR) + "/world/sky";
  int skies = 0;
  // Without an error code argument the iterator throws when the folder is missing, which the test
  // framework reports as a failure.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".png") continue;
    const std::vector<uint8_t> bytes = FileBytes(folder + "/" + name);
    const std::optional<Image> general = GeneralDecode(bytes);
    ASSERT_TRUE(general.has_value()) << name;
    const std::optional<Image> lean = Image::DecodeRgba8Png(bytes);
    ASSERT_TRUE(lean.has_value()) << name << " is an 8-bit RGBA picture";
    EXPECT_EQ(lean->width, general->width) << name;
    EXPECT_EQ(lean->height, general->height) << name;
    EXPECT_TRUE(lean->rgba == general->rgba) << name;
    ++skies;
  }
  // An empty folder would skip the loop and let the test pass without comparing anything, so at
  // least one picture is required.
  EXPECT_GE(skies, 1) << "the content ships sky pictures";
}

TEST(ScreenCaptureTest, RequestsAreWrittenFromTheDevicesPixelsOrReportedWhenThereAreNone) {
  Storage::UseTemporaryDataFolder();
  Log::Clear();
  Log::SetEcho(false);
  test::RecordingRenderDevice device;
  const std::string path = Storage::DataPath("shot.png");
  // This only notes the path. The file is written when ServicePending is called with a device,
  // which has the pixels.
  ScreenCapture::CaptureScreenshot(path);
  EXPECT_TRUE(ScreenCapture::pending());
  // The return value counts the pictures written. A request that cannot be served is dropped and
  // not kept, or it would fail and be logged again every frame.
  EXPECT_EQ(ScreenCapture::ServicePending(device), 0);  // no pixels
  EXPECT_FALSE(ScreenCapture::pending());
  EXPECT_EQ(Log::ErrorCount("no pixels"), 1);

  // The marked pixel is off the centre and off the diagonal, so a flipped or transposed picture
  // would not match.
  device.pixels = Image(4, 4);
  device.pixels.SetPixel(1, 2, Vec4(1, 0, 0, 1));
  ScreenCapture::CaptureScreenshot(path);
  EXPECT_EQ(ScreenCapture::ServicePending(device), 1);
  const auto written = Image::LoadPng(path);
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(written->rgba, device.pixels.rgba);

  // The headless backend has no pixels: it drops the request at the end of the frame, loudly.
  Engine engine;
  HeadlessPlatform platform;
  platform.SetFrameLimit(1);
  ScreenCapture::CaptureScreenshot(Storage::DataPath("headless.png"));
  // One frame is enough: the request is handled at the end of the frame in which it is waiting. No
  // renderer is installed on this engine, so the error comes from the platform's side.
  RunFrames(engine, platform, nullptr);
  EXPECT_FALSE(ScreenCapture::pending());
  EXPECT_FALSE(Storage::Exists(Storage::DataPath("headless.png")));
  EXPECT_EQ(Log::ErrorCount("headless"), 1);
  Log::SetEcho(true);
}

}  // namespace

namespace {

// Batching appends parts turned, scaled and mirrored; each part's normals must stay unit length
// and face out, and the bounds reported for the part must be those of its own vertices.
TEST(MeshAppendTest, TransformsNormalsColoursAndReportsThePartsBounds) {
  const velora::MeshPtr box = velora::MeshPrimitives::Box(velora::Vec3(2.0f));
  const struct {
    const char* name;
    velora::Mat4 m;
  } cases[] = {
      {"turned", glm::translate(velora::Mat4(1.0f), velora::Vec3(10, 0, 0)) *
                     glm::rotate(velora::Mat4(1.0f), 0.7f, velora::Vec3(0, 1, 0))},
      {"scaled", glm::translate(velora::Mat4(1.0f), velora::Vec3(0, 5, 0)) * glm::scale(velora::Mat4(1.0f), velora::Vec3(3, 1, 0.5f))},
      {"mirrored", glm::scale(velora::Mat4(1.0f), velora::Vec3(-1, 1, 1))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    velora::Mesh combined;
    combined.Append(*box, velora::Mat4(1.0f));  // a first part, so the second starts past it
    velora::Bounds part;
    // The tint multiplies the vertex colours and does not replace them, so red should come out at
    // half the box's own value, or at 0.5 where the box has no colours. The last argument receives
    // the bounds of this part alone.
    combined.Append(*box, c.m, velora::Vec4(0.5f, 1.0f, 1.0f, 1.0f), &part);
    const size_t first = box->positions.size();
    ASSERT_EQ(combined.positions.size(), 2 * first);
    velora::Bounds expected;
    // The bounds start at a real vertex and not at zero. The turned part lies around x = 10, and a
    // start at zero would stretch the expected box back to the origin.
    expected.min = expected.max = combined.positions[first];
    for (size_t i = first; i < combined.positions.size(); ++i) {
      expected.Encapsulate(combined.positions[i]);
      // A scale of 3, 1 and 0.5 stretches the normals along with the positions, so they have to be
      // brought back to length 1 or the lighting would change with an object's size.
      EXPECT_NEAR(glm::length(combined.normals[i]), 1.0f, 1e-4f);
      EXPECT_FLOAT_EQ(combined.colors[i].x, 0.5f * (box->colors.empty() ? 1.0f : box->colors[i - first].x));
    }
    EXPECT_EQ(part.min, expected.min);
    EXPECT_EQ(part.max, expected.max);
    // The combined bounds must hold both parts. In the turned case the second reaches from about
    // 8.6 to 11.4 in x, while the first keeps the lower limit at -1.
    EXPECT_LE(combined.bounds.min.x, std::min(part.min.x, -1.0f));
    EXPECT_GE(combined.bounds.max.x, std::max(part.max.x, 1.0f));
    // Every appended triangle's normal points the way its winding faces.
    for (size_t t = box->indices.size(); t + 2 < combined.indices.size(); t += 3) {
      const velora::Vec3 a = combined.positions[combined.indices[t]], b = combined.positions[combined.indices[t + 1]],
                         d = combined.positions[combined.indices[t + 2]];
      // For the mirrored case this holds only if two corners of each triangle were swapped during
      // the append. The mirror alone leaves the winding facing inwards while the normals still
      // point out.
      EXPECT_GT(glm::dot(glm::cross(b - a, d - a), combined.normals[combined.indices[t]]), 0.0f);
    }
  }
}

}  // namespace

// An item model shown over a screen: "_Visibility" fades it with the screen, and from the
// overlay queue on it is drawn unfogged and unbent, its parts hiding each other.
TEST_F(RenderTest, AModelOverTheScreensFadesWithItsVisibilityAndKeepsItsDepth) {
  // A bend is set for the whole test so that a draw without one stands out: with no curvature in
  // the globals, the cases could not be told apart.
  Material::SetGlobalFloat(ShaderGlobals::WORLD_CURVATURE, 0.005f);
  struct Case {
    const char* what;
    int queue;
    float visibility;  // < 0: not set
    float alpha;
    DrawCommand::Blend blend;
    bool depthWrite;
    bool bent;
  };
  // Visibility becomes the draw's alpha, held to at most 1: 3.0 gives 1.0 and stays opaque.
  // Anything below 1 needs blending, even in queue 2000. The overlay item is blended at full
  // visibility as well, yet unlike glass it writes depth, so that its near parts cover its far
  // ones.
  const Case cases[] = {
      {"scenery", 2000, -1.0f, 1.0f, DrawCommand::Blend::Opaque, true, true},
      {"item shown fully", ShaderGlobals::OVERLAY_QUEUE + 900, 1.0f, 1.0f, DrawCommand::Blend::Alpha, true, false},
      {"item fading with its screen", ShaderGlobals::OVERLAY_QUEUE + 900, 0.25f, 0.25f, DrawCommand::Blend::Alpha, true, false},
      {"opaque scenery faded", 2000, 0.5f, 0.5f, DrawCommand::Blend::Alpha, true, true},
      {"out of range", 2000, 3.0f, 1.0f, DrawCommand::Blend::Opaque, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MaterialPtr m = MakeMaterial("m", c.queue);
    // A negative value leaves the property unset, so the first case also checks that a material
    // without it is drawn fully visible.
    if (c.visibility >= 0.0f) m->SetFloat(ShaderGlobals::VISIBILITY, c.visibility);
    GameObject& o = AddBox({0, 0, 10}, m).gameObject();
    Render();
    ASSERT_EQ(device.draws.size(), 1u);
    const DrawCommand& d = device.draws[0];
    EXPECT_FLOAT_EQ(d.color.w, c.alpha);
    EXPECT_EQ(d.blend, c.blend);
    EXPECT_EQ(d.depthWrite, c.depthWrite);
    EXPECT_EQ(d.curvature.x != 0.0f, c.bent);
    // No fog range is set here, so this flag tells whether the draw takes fog at all, not whether
    // the frame has any. In these cases it goes together with the bend.
    EXPECT_EQ(d.fog, c.bent);
    engine.scene().DestroyImmediate(&o);
  }
}

// ---- fog reach ----

// A draw wholly nearer than the fog's start is handed over unfogged (the device then skips the
// fog's work per pixel, which would add nothing there); one that reaches the start in any part,
// its bend included, keeps it; a material without fog never gets it.
TEST_F(RenderTest, OnlyDrawsTheFogReachesAreFogged) {
  // The fixture's far distance of 100 would cull the box at 150 before its fog could be checked.
  camera->farClipPlane = 400.0f;
  Material::SetGlobalFloat(ShaderGlobals::FOG_START, 50);
  Material::SetGlobalFloat(ShaderGlobals::FOG_END, 100);
  struct Case {
    const char* name;
    float z;           // the box's centre ahead of the camera; the box is 2 units deep
    bool uiMaterial;   // a UI material takes no fog
    bool fogged;
  };
  // The box reaches one unit beyond its centre. At 48.5 its far side is at 49.5, and even its
  // corners stay nearer than the start at 50. At 49.5 the far side is at 50.5, which is enough for
  // the whole draw to keep its fog.
  const Case cases[] = {
      {"near", 10.0f, false, false},
      {"just before the start", 48.5f, false, false},
      {"its far side past the start", 49.5f, false, true},
      {"in the fog", 80.0f, false, true},
      {"beyond the fog's end", 150.0f, false, true},
      {"far, but its material takes no fog", 80.0f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto material = MakeMaterial("m");
    if (c.uiMaterial) material->shader = "UI";
    MeshRenderer& r = AddBox({0, 0, c.z}, material);
    Render();
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].fogReaches, c.fogged);
    engine.scene().DestroyImmediate(&r.gameObject());
  }
  // The bend moves far geometry down; the reach is measured on the bent box.
  Material::SetGlobalFloat(ShaderGlobals::WORLD_CURVATURE, 0.01f);
  // Unbent, the far corners are only about 46 away. At their depth the bend is 0.01 * 46 * 46 = 21
  // units, which puts the lower far corners about 51 from the lens, just past the start. Measuring
  // the unbent box would drop the fog too early.
  AddBox({0, 0, 45}, MakeMaterial("m"));  // 45 ahead, bent 20 down: past 50 from the lens
  Render();
  ASSERT_EQ(device.draws.size(), 1u);
  EXPECT_TRUE(device.draws[0].fogReaches);
  // Without fog nothing is fogged.
  Material::SetGlobalFloat(ShaderGlobals::FOG_END, 0);
  // An end of 0 lies before the start of 50, so the frame has no fog, and the same box that was
  // reached a moment ago is not reached now.
  Render();
  EXPECT_FALSE(device.draws[0].fogReaches);
}

// A batch's run of parts is split where the fog begins, so its near parts skip the fog's work
// and the far ones keep it; the split costs one draw call.
TEST_F(RenderTest, ABatchRunIsSplitWhereTheFogBegins) {
  camera->farClipPlane = 400.0f;
  Material::SetGlobalFloat(ShaderGlobals::FOG_START, 50);
  Material::SetGlobalFloat(ShaderGlobals::FOG_END, 100);
  GameObject& root = engine.scene().CreateGameObject("World");
  const MaterialPtr material = MakeMaterial("m");
  // Eight boxes in one line at 10, 20 and so on up to 80, all visible and of one material, so
  // nothing but the fog's start can divide the batch.
  for (int i = 0; i < 8; ++i) AddBox({0, 0, 10.0f + 10.0f * i}, material, true, &root.transform());
  StaticBatching::Combine(root);
  Render();
  ASSERT_EQ(device.draws.size(), 2u);
  // The two runs are told apart by their flag, so the test does not depend on which one is drawn
  // first.
  const DrawCommand& nearRun = device.draws[0].fogReaches ? device.draws[1] : device.draws[0];
  const DrawCommand& farRun = device.draws[0].fogReaches ? device.draws[0] : device.draws[1];
  EXPECT_FALSE(nearRun.fogReaches);
  EXPECT_TRUE(farRun.fogReaches);
  // Boxes at 10 to 40 are wholly nearer than 50 (their far sides at 41 at most); 50 to 80 reach it.
  EXPECT_EQ(nearRun.indexCount, 4u * 3u * BOX_TRIANGLES);
  // Four boxes of 12 triangles with 3 indices each make 144 indices per run. Equal halves show
  // that no part was lost or drawn twice at the split.
  EXPECT_EQ(farRun.indexCount, 4u * 3u * BOX_TRIANGLES);
  EXPECT_EQ(renderer.stats().triangles, 8 * BOX_TRIANGLES);
}

// ---- render scale ----

TEST_F(RenderTest, TheThreeDViewIsDrawnAtTheRenderScaleOfTheScreen) {
  struct Case {
    const char* name;
    int width, height;
    float scale;
    int minimumHeight;
    int viewWidth, viewHeight;
  };
  // The scale is held between 0.25 and 1 and then raised, if need be, until the view has the least
  // height. 2340 * 0.5 = 1170 is under 1280, so the scale becomes 1280 / 2340 = 0.547 and the
  // width 1080 * 0.547 = 591. At 0.75 the height of 1755 is already enough. A screen of 960 cannot
  // reach 1280 and stays at full size.
  const Case cases[] = {
      {"full size", 540, 960, 1.0f, 0, 540, 960},
      {"three quarters, rounded", 1080, 2340, 0.75f, 0, 810, 1755},
      {"half", 540, 960, 0.5f, 0, 270, 480},
      {"below the least scale: the least", 400, 800, 0.1f, 0, 100, 200},
      {"above one: one", 400, 800, 2.0f, 0, 400, 800},
      {"a small screen keeps the least height", 540, 960, 0.75f, 1280, 540, 960},
      {"a tall screen is scaled down to it, no further", 1080, 2340, 0.5f, 1280, 591, 1280},
      {"a tall screen at the scale above it", 1080, 2340, 0.75f, 1280, 810, 1755},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both values stay in the renderer until they are set again, so each case passes both, with 0
    // for no least height.
    renderer.SetRenderScale(c.scale, c.minimumHeight);
    renderer.Render(engine.scene(), camera, c.width, c.height);
    EXPECT_EQ(device.frame.viewportWidth, c.viewWidth);
    EXPECT_EQ(device.frame.viewportHeight, c.viewHeight);
    EXPECT_EQ(device.frame.screenWidth, c.width);
    EXPECT_EQ(device.frame.screenHeight, c.height);
    // The frame counts as scaled if either side differs from the screen.
    EXPECT_EQ(device.frame.scaled(), c.viewWidth != c.width || c.viewHeight != c.height);
    // The picture keeps the screen's shape: the camera's aspect is the screen's.
    EXPECT_FLOAT_EQ(camera->aspect, static_cast<float>(c.width) / static_cast<float>(c.height));
  }
  // NaN is false in every comparison, so ordinary limits can let it through and it would spoil the
  // view's size. It has to end up as full scale.
  renderer.SetRenderScale(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(renderer.renderScale(), 1.0f);
}
