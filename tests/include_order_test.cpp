// The layers go one way: engine/ below game/, and inside each the folders in their declared
// order. The repository itself is checked, and the checker is shown to catch each kind of
// upward include in a small planted tree.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/include_order.hpp"

namespace velora::test {
namespace {

namespace fs = std::filesystem;

// No exceptions: every upward include fails, named by file and line.
TEST(IncludeOrder, TheRepositoryIncludesOnlyDownward) {
  // Both lists are turned into failures. ADD_FAILURE does not stop the test, so a single run names
  // every entry instead of only the first.
  const IncludeOrderReport report = CheckIncludeOrder(VELORA_SOURCE_DIR);
  for (const std::string& e : report.errors) ADD_FAILURE() << e;
  for (const IncludeViolation& v : report.violations) ADD_FAILURE() << v.ToString();
}

// A tree with engine folders core < scene and game folders core < track < scene.
class PlantedTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's tree. Within
    // one process each test gets the same path, which is why it is emptied first.
    root_ = fs::temp_directory_path() / ("velora_include_order_" + std::to_string(::getpid()));
    // remove_all does nothing to a path that does not exist, so this also holds on the first run.
    // It makes SetUp repeatable, which the table test below relies on.
    fs::remove_all(root_);
    // The engine list is spread over lines below a comment and the game list sits on one line, so
    // both layouts have to be read.
    Write("engine/CMakeLists.txt", "# lowest first\nset(VELORA_ENGINE_FOLDERS\n  core\n  scene)\n");
    Write("game/CMakeLists.txt", "set(VELORA_GAME_FOLDERS core track scene)\n");
    Write("engine/core/log.hpp", "#pragma once\n#include <string>\n");
    Write("engine/scene/scene.hpp", "#pragma once\n#include \"engine/core/log.hpp\"\n");
    Write("game/core/var.hpp", "#pragma once\n#include \"engine/scene/scene.hpp\"\n");
    Write("game/track/track.cpp", "#include \"game/track/track.hpp\"\n\n#include \"game/core/var.hpp\"\n");
    Write("game/scene/game.cpp", "#include \"game/track/track.hpp\"\n#include \"game/core/var.hpp\"\n");
  }
  void TearDown() override { fs::remove_all(root_); }
  void Write(const std::string& file, const std::string& text) {
    fs::create_directories((root_ / file).parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // checker runs. Opening truncates, which lets a test replace a file SetUp planted.
    std::ofstream(root_ / file) << text;
  }
  // Errors come first, then violations, in one list, so a comparison with an empty list rules out
  // both.
  std::vector<std::string> Violations() {
    std::vector<std::string> out;
    const IncludeOrderReport report = CheckIncludeOrder(root_.string());
    for (const std::string& e : report.errors) out.push_back(e);
    for (const IncludeViolation& v : report.violations) out.push_back(v.ToString());
    return out;
  }
  fs::path root_;
};

TEST_F(PlantedTree, ADownwardTreePasses) { EXPECT_EQ(Violations(), std::vector<std::string>{}); }

TEST_F(PlantedTree, EachUpwardIncludeIsNamedByFileAndLine) {
  struct Case {
    const char* file;
    const char* text;
    const char* expected;
  };
  // Line numbers count from 1 and include blank lines, hence 3 for the first case. The second has
  // spaces around the # sign. In the last the file's own folder is undeclared, so no include is at
  // fault and the line is 0.
  const Case cases[] = {
      {"game/core/save.cpp", "#include <vector>\n\n#include \"game/track/track.hpp\"\n",
       "game/core/save.cpp:3: includes game/track/: track stands above core in the declared folder order"},
      {"engine/core/math.hpp", "#pragma once\n  #  include \"engine/scene/scene.hpp\"\n",
       "engine/core/math.hpp:2: includes engine/scene/: scene stands above core in the declared folder order"},
      {"engine/scene/component.hpp", "#include \"game/core/var.hpp\"\n",
       "engine/scene/component.hpp:1: includes game/core/: engine/ never includes game/"},
      {"game/track/piece.hpp", "#pragma once\n#include \"game/shop/skin.hpp\"\n",
       "game/track/piece.hpp:2: includes game/shop/: shop is not in the declared folder order"},
      {"game/shop/skin.hpp", "#pragma once\n", "game/shop/skin.hpp:0: game/shop is not in the declared folder order"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Plants the tree afresh, so the file of the previous case is gone and each case is judged
    // alone.
    SetUp();
    Write(c.file, c.text);
    const std::vector<std::string> found = Violations();
    EXPECT_NE(std::find(found.begin(), found.end(), c.expected), found.end()) << ::testing::PrintToString(found);
  }
}

TEST_F(PlantedTree, ACommentedOrQuotedIncludeIsNotRead) {
  // Both lines name game/scene, which stands above core, so reading either as an include would
  // give a violation.
  Write("game/core/note.hpp", "// #include \"game/scene/game.hpp\" would run upward\nconst char* s = \"#include \\\"game/scene/x.hpp\\\"\";\n");
  EXPECT_EQ(Violations(), std::vector<std::string>{});
}

TEST_F(PlantedTree, AMissingOrderListIsAnError) {
  Write("game/CMakeLists.txt", "add_library(x)\n");
  const std::vector<std::string> found = Violations();
  // One message for the whole layer, not one for each game file. The assertion also guards
  // found[0] below.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(found[0].find("game/CMakeLists.txt declares no folder order"), std::string::npos);
}

}  // namespace
}  // namespace velora::test
