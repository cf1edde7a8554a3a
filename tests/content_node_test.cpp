// One reader and one error for authored content: a bad field names its file and its path from
// the file's root, and the world's settings readers throw the same error type, so one catch
// serves every loader.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/storage/content_node.hpp"
#include "game/world/world_content_reader.hpp"

namespace velora {
namespace {

TEST(ContentNode, ABadFieldNamesTheFileAndThePathToIt) {
  const nlohmann::json doc = nlohmann::json::parse(R"({"props": [{"at": 1}, {"at": "far"}], "name": 3})");
  const ContentNode root("content/contents/coins.json", doc);
  struct Case {
    const char* name;
    std::function<void()> read;
    const char* field;
  };
  const Case cases[] = {
      {"a number given as text, two levels down", [&] { root.Items("props")[1].Float("at"); }, "props[1].at"},
      {"a missing required field", [&] { root.Child("surface"); }, "surface"},
      {"a string given as a number", [&] { root.String("name"); }, "name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.read();
      ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), "content/contents/coins.json");
      EXPECT_EQ(e.field(), c.field);
      EXPECT_NE(std::string(e.what()).find(std::string("content/contents/coins.json: field '") + c.field + "'"),
                std::string::npos)
          << e.what();
    }
  }
}

TEST(ContentNode, TheWorldReadersThrowTheSameError) {
  const nlohmann::json doc = nlohmann::json::parse(R"({"sun": {"intensity": "bright"}})");
  bool caught = false;
  try {
    world_content::ReadFloat(doc["sun"], "intensity", "sun", 1.0f);
  } catch (const ContentError& e) {  // the engine's type, not a world-only one
    caught = true;
    EXPECT_NE(std::string(e.what()).find("sun.intensity"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(caught);
}

}  // namespace
}  // namespace velora
