// The renderer's defaults from content: the shipped file loads and reaches the frame values;
// bad data is refused with the file and the field named, and leaves the settings untouched.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/material.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/shader_globals.hpp"
#include "engine/scene/engine.hpp"
#include "support/recording_render_device.hpp"

using namespace velora;

namespace {

// Loads render settings from the shipped JSON file and from inline text, and checks the values
// read, the refusals and what reaches a rendered frame. The loaders fill a RenderSettings and
// report trouble through a false result and an error text. Apply then publishes the values as
// shared global state, from which Renderer takes them, since it is never handed the settings; so
// Apply has to come before Render. The render scale goes its own way, through SetRenderScale.
TEST(RenderSettingsTest, TheShippedFileLoadsAndItsValuesReachTheFrame) {
  Material::ClearGlobals();
  RenderSettings settings;
  std::string error;
  // Most checks compare with the loaded values, so the content can be retuned freely. It still
  // needs fog switched on, fogEnd above fogStart, and a render scale and minimum height that
  // shrink a 2340-pixel view but not a 960-pixel one.
  ASSERT_TRUE(RenderSettings::LoadFile(RenderSettings::FilePath(VELORA_CONTENT_DIR), settings, error)) << error;
  EXPECT_GT(settings.fogEnd, settings.fogStart);
  settings.Apply();
  EXPECT_FLOAT_EQ(Material::GetGlobalFloat(ShaderGlobals::WORLD_CURVATURE), settings.worldCurvature);

  Engine engine;
  auto& camera = engine.scene().CreateGameObject("Camera").AddComponent<Camera>();
  test::RecordingRenderDevice device;
  Renderer renderer(device);
  renderer.Render(engine.scene(), &camera, 540, 960);
  EXPECT_TRUE(device.frame.fogEnabled);
  EXPECT_FLOAT_EQ(device.frame.fogStart, settings.fogStart);
  EXPECT_FLOAT_EQ(device.frame.fogEnd, settings.fogEnd);
  EXPECT_EQ(device.frame.skyFading, settings.useSkyFading);
  EXPECT_TRUE(device.frame.drawSky);
  EXPECT_EQ(device.frame.sky.top, settings.skyTopColor);
  EXPECT_EQ(device.frame.sky.horizon, settings.skyHorizonColor);
  EXPECT_EQ(device.frame.ambientColor, settings.ambientColor);
  // The shipped render scale, as the window hands it over: a 540x960 window keeps its pixels,
  // a phone's dense screen draws the 3D view smaller.
  renderer.SetRenderScale(settings.renderScale, settings.minRenderHeight);
  renderer.Render(engine.scene(), &camera, 540, 960);
  EXPECT_FALSE(device.frame.scaled());
  renderer.Render(engine.scene(), &camera, 1080, 2340);
  EXPECT_TRUE(device.frame.scaled());
  EXPECT_LT(device.frame.viewportHeight, 2340);
  // The minimum height is a floor under the scaled view, so a low scale cannot shrink it below
  // that many lines.
  EXPECT_GE(device.frame.viewportHeight, settings.minRenderHeight);
  // There is no fixture here to reset the globals, so the test clears them at both ends to leave
  // nothing for later tests.
  Material::ClearGlobals();
}

TEST(RenderSettingsTest, ValuesAndColourFormatsAreRead) {
  RenderSettings settings;
  std::string error;
  ASSERT_TRUE(RenderSettings::LoadJson(R"({"worldCurvature": 0.001, "worldCurvatureSideways": -0.0002,
      "fogStart": 10, "fogEnd": 20, "useSkyFading": false, "fogColor": "#ff000080",
      "skyTopColor": [0, 0.5, 1], "skyBottomColor": [0.25, 0.25, 0.25, 0.5], "renderScale": 0.5,
      "minRenderHeight": 720})",
                                       "settings.json", settings, error))
      << error;
  EXPECT_FLOAT_EQ(settings.worldCurvature, 0.001f);
  EXPECT_FLOAT_EQ(settings.worldCurvatureSideways, -0.0002f);
  EXPECT_FLOAT_EQ(settings.fogStart, 10.0f);
  EXPECT_FLOAT_EQ(settings.fogEnd, 20.0f);
  EXPECT_FALSE(settings.useSkyFading);
  EXPECT_NEAR(settings.fogColor.x, 1.0f, 1e-6);
  // The optional fourth pair of hex digits is alpha: 80 is 128 of 255, about 0.5.
  EXPECT_NEAR(settings.fogColor.w, 128.0f / 255.0f, 1e-6);
  // An array of three numbers gets an alpha of 1; the array of four below keeps its own.
  EXPECT_EQ(settings.skyTopColor, Vec4(0, 0.5f, 1, 1));
  EXPECT_EQ(settings.skyBottomColor, Vec4(0.25f, 0.25f, 0.25f, 0.5f));
  EXPECT_EQ(settings.ambientColor, RenderSettings().ambientColor);  // not given: kept
  EXPECT_FLOAT_EQ(settings.renderScale, 0.5f);
  EXPECT_EQ(settings.minRenderHeight, 720);
}

TEST(RenderSettingsTest, BadDataIsRefusedNamingTheFileAndTheField) {
  struct Case {
    const char* text;
    const char* message;
  };
  // One fault per row: wrong shape, broken syntax, wrong type, out of range, or an unknown key,
  // which is refused and not skipped, so a misspelt name cannot pass unnoticed. A bad colour
  // channel is named by its index from zero, as in skyTopColor[1].
  const Case cases[] = {
      {"[1, 2]", "bad.json: should hold one JSON object"},
      {"{\"fogStart\": ", "bad.json: is not valid JSON"},
      {R"({"worldCurvature": "strong"})", "bad.json: field 'worldCurvature' should be a number"},
      {R"({"fogStart": 50, "fogEnd": 40})", "bad.json: field 'fogEnd' should be greater than fogStart"},
      {R"({"fogStart": -5})", "bad.json: field 'fogStart' should not be negative"},
      {R"({"useSkyFading": 1})", "bad.json: field 'useSkyFading' should be true or false"},
      {R"({"skyTopColor": [1, 2, 0]})", "bad.json: field 'skyTopColor[1]' should be between 0 and 1"},
      {R"({"skyTopColor": [1, 0]})", "bad.json: field 'skyTopColor' should be a colour"},
      {R"({"fogColor": "#12345"})", "bad.json: field 'fogColor' should be \"#rrggbb\""},
      {R"({"fogColour": "#123456"})", "bad.json: field 'fogColour' is not a render setting"},
      {R"({"renderScale": 0.2})", "bad.json: field 'renderScale' should be from 0.25 to 1"},
      {R"({"renderScale": 1.5})", "bad.json: field 'renderScale' should be from 0.25 to 1"},
      {R"({"renderScale": "low"})", "bad.json: field 'renderScale' should be a number"},
      {R"({"minRenderHeight": 640.5})", "bad.json: field 'minRenderHeight' should be an integer"},
      {R"({"minRenderHeight": -1})", "bad.json: field 'minRenderHeight' should be a whole number of pixels"},
  };
  for (const Case& c : cases) {
    RenderSettings settings;
    // A marker value to show that a failed load writes nothing. The row with fogStart 50 and
    // fogEnd 40 tests this best: its fogStart is fine by itself, yet must not be stored once
    // fogEnd is refused.
    settings.fogStart = 7.0f;
    std::string error;
    EXPECT_FALSE(RenderSettings::LoadJson(c.text, "bad.json", settings, error)) << c.text;
    // rfind from position 0 matches only at the start, so the message may go on with further
    // detail after the expected text.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.text << " gave: " << error;
    EXPECT_FLOAT_EQ(settings.fogStart, 7.0f) << c.text;
  }
  RenderSettings settings;
  std::string error;
  EXPECT_FALSE(RenderSettings::LoadFile("no/such/render_settings.json", settings, error));
  // Here the whole text is compared, and it begins with the path just as it was passed in.
  EXPECT_EQ(error, "no/such/render_settings.json: cannot be read");
}

}  // namespace
