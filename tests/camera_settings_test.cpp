/*
 * Reads camera settings from JSON and checks what the loader fills in or refuses: the shipped file
 * goes through LoadFile, small inline documents through LoadJson. Both calls take the settings to
 * fill and an error string, and return whether the data was accepted. Orientations sit in one
 * array indexed by GameState, so a state is cast to size_t to reach its entry. Partial documents
 * show the defaults at work, and faulty ones show the message and that a value set beforehand
 * survives.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/world/camera_settings.hpp"

using namespace velora;
using GameState = GameLogic::GameState;

TEST(CameraSettingsTest, ShippedFileFramesEveryStateWithinSensibleBounds) {
  CameraSettings settings;
  std::string error;
  ASSERT_TRUE(CameraSettings::LoadFile(CameraSettings::FilePath(VELORA_CONTENT_DIR), settings, error)) << error;
  // The counter serves both as array index and as GameState value, so this relies on the states
  // being numbered from 0 up to STATE_COUNT - 1 without gaps.
  for (int i = 0; i < CameraSettings::STATE_COUNT; ++i) {
    SCOPED_TRACE(GameLogic::GameStateName(static_cast<GameState>(i)));
    const CameraOrientation& o = settings.orientations[static_cast<size_t>(i)];
    EXPECT_GT(o.distance, 0.0f);
    EXPECT_GT(o.fieldOfView, 20.0f);
    EXPECT_LE(o.fieldOfView, 120.0f);
  }
  // The speed lines fade out before they reach the lens.
  EXPECT_GT(settings.speedLines.cameraFadeNear, 0.0f);
  // Strictly greater, so a fade range of zero width fails as well as a reversed one.
  EXPECT_GT(settings.speedLines.cameraFadeFar, settings.speedLines.cameraFadeNear);
  // The race view follows at the design's rates.
  EXPECT_FLOAT_EQ(settings.follow.pathTurn, 5.0f);
  EXPECT_FLOAT_EQ(settings.follow.riderHeight, 4.0f);
  EXPECT_FLOAT_EQ(settings.follow.sideways, 25.0f);
  EXPECT_FLOAT_EQ(settings.follow.height, 10.0f);
  EXPECT_FLOAT_EQ(settings.follow.pitchOffset, 15.0f);
}

TEST(CameraSettingsTest, FollowRatesLeftOutKeepTheirDefaults) {
  CameraSettings settings;
  std::string error;
  ASSERT_TRUE(CameraSettings::LoadJson(R"({"follow": {"sideways": 12.5}})", "camera.json", settings, error)) << error;
  EXPECT_FLOAT_EQ(settings.follow.sideways, 12.5f);
  // Compared with a freshly built FollowRates, so changing the default height needs no change
  // here.
  EXPECT_FLOAT_EQ(settings.follow.height, CameraSettings::FollowRates{}.height);
}

TEST(CameraSettingsTest, StatesLeftOutGetTheDefaultOrientation) {
  CameraSettings settings;
  std::string error;
  ASSERT_TRUE(CameraSettings::LoadJson(R"({"orientations": {"Gameplay": {"distance": 3}}})", "camera.json",
                                       settings, error))
      << error;
  EXPECT_FLOAT_EQ(settings.orientations[static_cast<size_t>(GameState::Gameplay)].distance, 3.0f);
  // Defaults apply field by field: Gameplay gives a distance of 3 and still gets the default field
  // of view, 41.
  EXPECT_FLOAT_EQ(settings.orientations[static_cast<size_t>(GameState::Gameplay)].fieldOfView, 41.0f);
  const CameraOrientation& menu = settings.orientations[static_cast<size_t>(GameState::MainMenu)];
  // MainMenu does not appear in the document at all, so its whole entry must come from the
  // defaults.
  EXPECT_EQ(menu.rotation, Vec3(51.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(menu.distance, 8.0f);
  EXPECT_EQ(menu.transform, nullptr);
}

TEST(CameraSettingsTest, BadDataIsRejectedNamingFileAndField) {
  struct Case {
    const char* text;
    const char* field;
  };
  // The second string need only occur somewhere in the message. Array elements are named by index
  // where one element is at fault, as in rotation[1] for the "a" in [1, "a", 3].
  const Case cases[] = {
      {R"({"orientations": {"Flying": {}}})", "orientations.Flying"},
      {R"({"orientations": {"Gameplay": {"distance": "far"}}})", "orientations.Gameplay.distance"},
      {R"({"orientations": {"Shop": {"offset": [1, 2]}}})", "orientations.Shop.offset"},
      {R"({"orientations": {"Shop": {"fieldOfView": 200}}})", "orientations.Shop.fieldOfView"},
      {R"({"bonusLevelFinishOrientation": {"rotation": [1, "a", 3]}})", "bonusLevelFinishOrientation.rotation[1]"},
      {R"({"orientations": [1, 2]})", "orientations"},
      {R"([1, 2])", "object"},
      {R"({"orientations": )", "JSON"},
      {R"({"speedLines": {"radiusThickness": 1.5}})", "speedLines.radiusThickness"},
      {R"({"speedLines": {"cameraFadeNear": 10, "cameraFadeFar": 4}})", "speedLines.cameraFadeFar"},
      {R"({"follow": {"sideways": 0}})", "field 'follow.sideways' should be above 0"},
      {R"({"follow": {"side": 3}})", "field 'follow.side' is not a follow rate"},
      {R"({"follow": 3})", "field 'follow' should be an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CameraSettings settings;
    // A marker value set before the load: a loader that reset the settings or filled them while
    // still checking could lose the 77.
    settings.orientations[0].distance = 77.0f;
    std::string error;
    EXPECT_FALSE(CameraSettings::LoadJson(c.text, "camera.json", settings, error));
    EXPECT_NE(error.find("camera.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
    EXPECT_FLOAT_EQ(settings.orientations[0].distance, 77.0f);  // untouched on failure
  }
}
