// The content folder is found from where the program stands, so a build copied with its
// content beside it runs, and --content names another.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/command_line.hpp"
#include "engine/storage/content_folder.hpp"

namespace velora {
namespace {

namespace fs = std::filesystem;

// Lays out a small tree in the temporary folder: a marked content folder under game, an unmarked
// one under game/build, and elsewhere with no content of its own.
class ContentFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time apart; the removal clears what a
    // run with the same id may have left behind.
    root_ = fs::temp_directory_path() / ("velora_content_folder_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    MakeContent(root_ / "game" / "content");
    fs::create_directories(root_ / "game" / "build" / "apps" / "headless");
    fs::create_directories(root_ / "game" / "build" / "content");  // no marker: not a content folder
    fs::create_directories(root_ / "elsewhere");
  }
  void TearDown() override {
    fs::remove_all(root_);
    // Apply changes the folder for the whole process, so the old one is put back for the tests
    // that follow.
    ContentFolder::Set(saved_);
  }
  static void MakeContent(const fs::path& folder) {
    fs::create_directories(folder / "track");
    // The folders are created first because an ofstream does not create missing directories.
    std::ofstream(folder / ContentFolder::MARKER) << "{}";
  }
  fs::path root_;
  // Initialised when the fixture is constructed, before SetUp and the test body can change the
  // folder.
  std::string saved_ = ContentFolder::Get();
};

TEST_F(ContentFolderTest, TheNearestMarkedFolderAtOrAboveTheProgramIsFound) {
  struct Case {
    const char* name;
    fs::path start;
    fs::path expected;
  };
  const fs::path content = root_ / "game" / "content";
  // From game/build/apps/headless the search climbs past game/build, whose content folder has no
  // marker, and stops at game/content.
  const Case cases[] = {
      {"a build inside the tree finds the tree's content", root_ / "game" / "build" / "apps" / "headless", content},
      {"the program's own folder counts", root_ / "game", content},
      {"nothing above: the fallback", root_ / "elsewhere", "FALLBACK"},
      {"no program folder: the fallback", "", "FALLBACK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fs::path(ContentFolder::Find(c.start.string(), "FALLBACK")), c.expected);
  }
}

TEST_F(ContentFolderTest, ACopiedBuildReadsTheContentCopiedBesideIt) {
  MakeContent(root_ / "copy" / "content");
  fs::create_directories(root_ / "copy" / "bin");
  EXPECT_EQ(fs::path(ContentFolder::Find((root_ / "copy" / "bin").string(), "FALLBACK")), root_ / "copy" / "content");
}

TEST_F(ContentFolderTest, TheOptionWinsAndIsWhatEveryReaderGets) {
  CommandLine line({{ContentFolder::OPTION, CommandLine::Kind::Text, "content folder"}});
  const char* argv[] = {"velora", "--content", "/some/where"};
  ASSERT_TRUE(line.Parse(3, argv));
  // The folder need not exist: the option is taken as given, without a search for the marker.
  EXPECT_EQ(ContentFolder::Apply(line), "/some/where");
  EXPECT_EQ(ContentFolder::Get(), "/some/where");
}

TEST_F(ContentFolderTest, ThisTestProgramFindsTheSourceContent) {
  // With an empty fallback, a failed search gives an empty string, which the next line catches
  // before canonical could throw on it.
  const std::string found = ContentFolder::Find(ContentFolder::ExecutableFolder(), "");
  ASSERT_FALSE(found.empty());
  // canonical resolves links and "..", so two spellings of the same folder compare equal.
  EXPECT_EQ(fs::canonical(found), fs::canonical(VELORA_CONTENT_DIR));
}

}  // namespace
}  // namespace velora
