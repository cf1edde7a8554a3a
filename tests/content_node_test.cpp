// One reader and one error for authored content: a bad field names its file and its path from
// the file's root, whichever loader read it, so one catch serves every loader.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/animator_controller_library.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/storage/content_node.hpp"
#include "game/world/camera_settings.hpp"
#include "game/world/world_settings.hpp"

namespace velora {
namespace {

// Every row must make its read throw; the caught error is then checked in its parts, file() and
// field(), and in the text that what() builds from them. A row whose read returns normally is
// reported as a failure, and the loop still goes on to the next row.
TEST(ContentNode, ABadFieldNamesTheFileAndThePathToIt) {
  // Most keys hold one fault: the g in "tint" is no hex digit, and the 2 in "shade" lies above 1.
  // "sub" serves twice, as a number where an object is wanted and as the key left off the allowed
  // list.
  const nlohmann::json doc = nlohmann::json::parse(
      R"({"props": [{"at": 1}, {"at": "far"}], "name": 3, "tint": "#12g456", "shade": [0.5, 2, 0], "spot": [1, "x", 3],
          "sub": 4})");
  const ContentNode root("content/contents/coins.json", doc);
  struct Case {
    const char* name;
    // The lambdas capture root by reference, so they may run only while this test's locals are
    // alive.
    std::function<void()> read;
    const char* field;
    const char* problem;
  };
  // Paths count elements from zero and join members with a dot. props[0].at is a proper number, so
  // "props[1].at" also shows that the path carries the index of the element that failed.
  const Case cases[] = {
      {"a number given as text, two levels down", [&] { root.Items("props")[1].Float("at"); }, "props[1].at",
       "should be a number"},
      {"a missing required field", [&] { root.Child("surface"); }, "surface", "is missing"},
      {"a string given as a number", [&] { root.String("name"); }, "name", "should be a string"},
      {"a colour whose text is not hex", [&] { root.Color("tint"); }, "tint", "should be \"#rrggbb\" or \"#rrggbbaa\""},
      {"a colour component out of range", [&] { root.Color("shade"); }, "shade[1]", "should be between 0 and 1"},
      {"a vector element that is no number", [&] { root.Vector3("spot"); }, "spot[1]", "should be a number"},
      {"an object that is a number", [&] { root.Object("sub"); }, "sub", "should be an object"},
      {"a key nobody reads", [&] { root.RefuseUnknownKeys({"props", "name", "tint", "shade", "spot"}, "is not a prop field"); },
       "sub", "is not a prop field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.read();
      ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), "content/contents/coins.json");
      EXPECT_EQ(e.field(), c.field);
      // rfind with position 0 can match only at the very start, so this is a starts-with test and
      // the message may say more afterwards. The second row needs "content/contents/coins.json:
      // field 'surface' is missing" at the front.
      EXPECT_EQ(std::string(e.what()).rfind(std::string("content/contents/coins.json: field '") + c.field + "' " + c.problem, 0), 0u)
          << e.what();
    }
  }
}

TEST(ContentNode, ColoursReadAsListsOrHexText) {
  // Two hex digits make one component, divided by 255: in "#ff800040", ff is 255 and gives 1, 80
  // is 128, 00 is 0, and the last pair, 40, is an alpha of 64. Six digits, or a list of three
  // numbers, leave alpha at 1.
  const nlohmann::json doc = nlohmann::json::parse(R"({"a": "#ff800040", "b": "#000000", "c": [0.25, 0.5, 1]})");
  const ContentNode root("colours.json", doc);
  EXPECT_EQ(root.Color("a"), Vec4(1.0f, 128.0f / 255.0f, 0.0f, 64.0f / 255.0f));
  EXPECT_EQ(root.Color("b"), Vec4(0.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(root.Color("c"), Vec4(0.25f, 0.5f, 1.0f, 1.0f));
  // "d" is absent, so the fallback comes back as given, its alpha of 0.5 included; without a
  // fallback a missing field is an error.
  EXPECT_EQ(root.Color("d", Vec4(0.5f)), Vec4(0.5f));
}

// Each settings loader reads through the one reader: its message is "<file>: field '<path>' ...".
TEST(ContentNode, EverySettingsLoaderNamesTheFileAndTheField) {
  struct Case {
    const char* loader;
    const char* text;
    const char* expected;
  };
  // Brings two ways of failing to one string: the settings loaders return false and fill error,
  // while the animation library throws and its what() is copied. If nothing is thrown, error stays
  // empty and the caller's prefix check fails as well.
  const auto load = [](const std::string& loader, const char* text, const std::string& file) {
    std::string error;
    if (loader == "render") {
      RenderSettings settings;
      EXPECT_FALSE(RenderSettings::LoadJson(text, file, settings, error));
    } else if (loader == "world") {
      WorldSettings settings;
      EXPECT_FALSE(WorldSettings::LoadJson(text, file, settings, error));
    } else if (loader == "camera") {
      CameraSettings settings;
      EXPECT_FALSE(CameraSettings::LoadJson(text, file, settings, error));
    } else {
      try {
        AnimatorControllerLibrary::Parse(text, file);
        ADD_FAILURE() << "no error";
      } catch (const ContentError& e) {
        error = e.what();
      }
    }
    return error;
  };
  // How deep a path goes depends on the fault. [1, 2] has the wrong length, so the whole element
  // backgroundAnchors[1] is named, while "up" is one bad component and gives rotation[1]. In (0,
  // 1] the 1 is allowed and the 0 is not.
  const Case cases[] = {
      {"render", R"({"ambientColor": [0.5, 0.5]})", "field 'ambientColor' should be a colour"},
      {"render", R"({"fogEnd": "far"})", "field 'fogEnd' should be a number"},
      {"world", R"({"sun": {"intensity": "bright"}})", "field 'sun.intensity' should be a number"},
      {"world", R"({"backgroundAnchors": [[0, 0, 0], [1, 2]]})", "field 'backgroundAnchors[1]' should be an array of three numbers"},
      {"world", R"({"finishSlowMotion": {"slowDownScale": 2}})", "field 'finishSlowMotion.slowDownScale' should be within (0, 1]"},
      {"world", R"({"ambientColor": "#12"})", "field 'ambientColor' should be \"#rrggbb\""},
      {"camera", R"({"orientations": {"Gameplay": {"rotation": [0, "up", 0]}}})",
       "field 'orientations.Gameplay.rotation[1]' should be a number"},
      {"camera", R"({"orientations": {"Racing": {}}})", "field 'orientations.Racing' is not a game state"},
      {"camera", R"({"speedLines": {"maxParticles": 0}})", "field 'speedLines.maxParticles' should be at least 1"},
      {"anim", R"({"Items": 3})", "field 'Items' should be the list of controllers"},
      {"anim", R"({"Items": [{"name": "Slide", "states": [{"name": "A", "clip": {"duration": -1}}]}]})",
       "field 'Items[0].states[0].clip.duration' should be above 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The name is made from the loader's, such as "content/world.json", so a message that quoted a
    // fixed file name would fail.
    const std::string file = std::string("content/") + c.loader + ".json";
    const std::string error = load(c.loader, c.text, file);
    EXPECT_EQ(error.rfind(file + ": " + c.expected, 0), 0u) << error;
  }
}

TEST(ContentNode, TheAnimationReaderThrowsTheSameErrorWithItsFileAndField) {
  try {
    // The duration of 1 is above 0, as the reader demands, which leaves the text in "speed" as the
    // fault to be found.
    AnimatorControllerLibrary::Parse(R"({"Items": [{"name": "Slide", "states": [{"name": "A", "speed": "fast",
                                     "clip": {"duration": 1}}]}]})",
                                     "content/anim/walls.json");
    ADD_FAILURE() << "no error";
  } catch (const ContentError& e) {  // the reader's one type, not an animation-only one
    EXPECT_EQ(e.file(), "content/anim/walls.json");
    EXPECT_EQ(e.field(), "Items[0].states[0].speed");
  }
}

}  // namespace
}  // namespace velora
