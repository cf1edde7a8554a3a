/*
 * Tests the file layer against real files in a temporary folder that is made for each test and
 * removed afterwards. A whole-file write goes to a ".tmp" file beside the target and is then
 * renamed over it, so the tests look at both paths. A write hook can stop a save at a chosen byte,
 * a chunk size sets how often that hook is called, and an observer hears of changed paths. These
 * three are shared by the process, so the fixture clears them after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/storage/storage.hpp"

using namespace velora;
namespace fs = std::filesystem;

namespace {
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    folder_ = Storage::UseTemporaryDataFolder();
  }
  void TearDown() override {
    // The hook and the observer capture locals of the test body by reference, so they must not
    // outlive it.
    Storage::SetWriteHookForTests(nullptr);
    // Zero brings the normal chunk size back, which the test of default chunks relies on after
    // another test has set it to 1.
    Storage::SetWriteChunkSizeForTests(0);
    Storage::SetChangeObserver(nullptr);
    std::error_code ec;
    // The overload with an error code does not throw, so a folder that is already gone does not
    // disturb the teardown.
    fs::remove_all(folder_, ec);
  }
  static size_t FileSize(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    // A missing file counts as 0 bytes, so crash point 0 holds whether or not the temporary file
    // was already created.
    return ec ? 0 : static_cast<size_t>(size);
  }
  std::string folder_;
};

// The length varies with the digits of `coins`, which lets a test build longer and shorter saves
// of the same form.
std::string SaveLike(int coins) {
  return "{\n  \"version\": \"0.4\",\n  \"coins\": " + std::to_string(coins) +
         ",\n  \"currentSkinName\": \"Default\",\n  \"levels\": [1, 2, 3]\n}\n";
}
}  // namespace

TEST_F(StorageTest, WritesReadsAndReplacesWholeFiles) {
  const std::string path = Storage::DataPath("/SaveData.json");
  EXPECT_EQ(path, (fs::path(folder_) / "SaveData.json").string()) << "a leading slash names a file in the folder";
  EXPECT_FALSE(Storage::Exists(path));
  ASSERT_TRUE(Storage::WriteTextAtomic(path, SaveLike(10)));
  EXPECT_EQ(Storage::ReadText(path), SaveLike(10));
  ASSERT_TRUE(Storage::WriteTextAtomic(path, "{}"));
  EXPECT_EQ(Storage::ReadText(path), "{}") << "a shorter text replaces the file, nothing of the old one is left";
  ASSERT_TRUE(Storage::WriteTextAtomic(path, ""));
  EXPECT_EQ(Storage::ReadText(path), "");
  EXPECT_FALSE(Storage::Exists(path + ".tmp")) << "no temporary file is left after a save";
  EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(StorageTest, ReadingWhatIsNotThereGivesNothing) {
  EXPECT_FALSE(Storage::ReadText(Storage::DataPath("Missing.json")).has_value());
  EXPECT_FALSE(Storage::ReadText(Storage::DataPath("no/such/folder/file.json")).has_value());
  ASSERT_TRUE(Storage::MakeFolders(Storage::DataPath("Settings.json")));  // a folder where a file is expected
  EXPECT_FALSE(Storage::ReadText(Storage::DataPath("Settings.json")).has_value());
  // Exists answers for regular files only: a folder at that path counts as nothing.
  EXPECT_FALSE(Storage::Exists(Storage::DataPath("Settings.json")));
}

TEST_F(StorageTest, ACrashAtAnyByteLeavesTheOldOrTheNewFileWhole) {
  const std::string path = Storage::DataPath("SaveData.json");
  struct Case {
    const char* name;
    bool oldExists;
    std::string oldText, newText;
  };
  const std::vector<Case> cases = {
      {"longer save over a shorter one", true, SaveLike(5), SaveLike(5) + "\n\n  "},
      {"shorter save over a longer one", true, SaveLike(123456789), "{}\n"},
      {"first save, no old file", false, "", SaveLike(7)},
  };
  // With one byte per chunk the hook runs before every byte, so each byte offset can be a crash
  // point.
  Storage::SetWriteChunkSizeForTests(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case leaves its file behind, and the first-save case needs the path empty. The
    // result is ignored because there may be nothing to remove.
    Storage::Remove(path);
    if (c.oldExists) {
      ASSERT_TRUE(Storage::WriteTextAtomic(path, c.oldText));
    }
    const size_t n = c.newText.size();
    // Crash point k: k bytes of the new text reached the disk; k == n is the moment before the rename.
    for (size_t k = 0; k <= n; ++k) {
      std::vector<size_t> offsets;
      // The hook gets the bytes written so far and the size of the next chunk, and returning false
      // stops the save there. For the new text "{}\n" and k = 2 it records offsets 0 and 1, then
      // refuses at 2, leaving two bytes in the temporary file. At k = 3 it refuses the call with
      // chunk 0, which comes before the rename.
      Storage::SetWriteHookForTests([&](size_t written, size_t chunk) {
        if (written == k) return false;
        if (chunk > 0) offsets.push_back(written);
        return true;
      });
      ASSERT_FALSE(Storage::WriteTextAtomic(path, c.newText)) << "crash at byte " << k;
      ASSERT_EQ(FileSize(path + ".tmp"), k) << "the crash came after exactly " << k << " bytes";
      ASSERT_EQ(offsets.size(), k) << "every byte before the crash was written by its own call";
      if (c.oldExists) {
        ASSERT_EQ(Storage::ReadText(path), c.oldText) << "crash at byte " << k;
      } else {
        ASSERT_FALSE(Storage::Exists(path)) << "crash at byte " << k;
      }
    }
    // The next save after a crash is whole, whatever the half-written temporary file held.
    Storage::SetWriteHookForTests(nullptr);
    // The last crash left a complete temporary file in place, so this save has to start it afresh.
    ASSERT_TRUE(Storage::WriteTextAtomic(path, c.newText));
    EXPECT_EQ(Storage::ReadText(path), c.newText);
  }
  EXPECT_EQ(Log::ErrorCount(), 0) << "a simulated crash is not a logged failure";
}

TEST_F(StorageTest, WritesInLargeChunksByDefault) {
  const std::string text(10000, 'x');
  std::vector<size_t> chunks;
  Storage::SetWriteHookForTests([&](size_t, size_t chunk) {
    chunks.push_back(chunk);
    return true;
  });
  ASSERT_TRUE(Storage::WriteTextAtomic(Storage::DataPath("big.txt"), text));
  // 10000 bytes are two full chunks of 4096 and a rest of 1808; the final 0 is the call before the
  // rename.
  const std::vector<size_t> expected = {4096, 4096, 10000 - 8192, 0};
  EXPECT_EQ(chunks, expected);
  EXPECT_EQ(Storage::ReadText(Storage::DataPath("big.txt")), text);
}

TEST_F(StorageTest, AFailedWriteIsLoggedAndKeepsTheOldFile) {
  // Tests run as root, where permissions stop nothing, so each failure is forced by the shape of
  // the folder: a file where a folder should be, or a folder where a file should be.
  const std::string blocker = Storage::DataPath("blocker");
  ASSERT_TRUE(Storage::WriteTextAtomic(blocker, "i am a file"));
  const std::string kept = Storage::DataPath("Settings.json");
  ASSERT_TRUE(Storage::WriteTextAtomic(kept, "old"));
  ASSERT_TRUE(Storage::MakeFolders(kept + ".tmp"));  // the temporary file cannot be made
  const std::string folderTarget = Storage::DataPath("Folder.json");
  ASSERT_TRUE(Storage::MakeFolders(folderTarget + "/inside"));  // a non-empty folder cannot be replaced

  struct Case {
    const char* name;
    std::string path;
    const char* logged;
  };
  const Case cases[] = {
      {"parent is a regular file", blocker + "/SaveData.json", "could not write"},
      {"temporary path is taken by a folder", kept, "could not write"},
      {"target is a folder", folderTarget, "could not replace"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so the single expected error and Errors()[0] belong to this write.
    Log::Clear();
    EXPECT_FALSE(Storage::WriteTextAtomic(c.path, "new"));
    ASSERT_EQ(Log::ErrorCount(c.logged), 1) << "errors: " << ::testing::PrintToString(Log::Errors());
    EXPECT_NE(Log::Errors()[0].find(c.path), std::string::npos) << "the message names the file";
  }
  // The blocking file and the old target must come through the failed writes unchanged.
  EXPECT_EQ(Storage::ReadText(blocker), "i am a file");
  EXPECT_EQ(Storage::ReadText(kept), "old");
  EXPECT_TRUE(fs::is_directory(folderTarget + "/inside"));
  EXPECT_FALSE(fs::exists(folderTarget + ".tmp")) << "a failed rename cleans up its temporary file";
}

// The page copies its data folder to the browser's storage on each report: a change that goes
// unreported is lost on reload, a failed write reported would copy nothing new.
TEST_F(StorageTest, ReportsEveryChangeAndNoFailure) {
  std::vector<std::string> reported;
  Storage::SetChangeObserver([&](const std::string& path) { reported.push_back(path); });
  const std::string save = Storage::DataPath("SaveData.json");
  const std::string log = Storage::DataPath("analytics.jsonl");
  const std::string copy = Storage::DataPath("SaveData.json.bad");
  ASSERT_TRUE(Storage::WriteTextAtomic(save, SaveLike(1)));
  ASSERT_TRUE(Storage::Append(log, "{}\n"));
  ASSERT_TRUE(Storage::Copy(save, copy));
  ASSERT_TRUE(Storage::Remove(copy));
  // The copy appears twice, once as the target of Copy and once for its removal; Copy does not
  // report its source. The temporary file of the atomic write is not reported either.
  EXPECT_EQ(reported, (std::vector<std::string>{save, log, copy, copy}));

  reported.clear();
  Log::SetEcho(false);
  // The save is shorter than one default chunk, so the hook lets its only chunk through and stops
  // at the following call with size 0.
  Storage::SetWriteHookForTests([](size_t, size_t chunk) { return chunk != 0; });  // crash before the rename
  EXPECT_FALSE(Storage::WriteTextAtomic(save, SaveLike(2)));
  Storage::SetWriteHookForTests(nullptr);
  EXPECT_FALSE(Storage::Remove(Storage::DataPath("Missing.json")));
  EXPECT_FALSE(Storage::Copy(Storage::DataPath("Missing.json"), copy));
  EXPECT_FALSE(Storage::Append(Storage::DataPath("no/such/folder/log"), "x"));
  EXPECT_TRUE(reported.empty()) << "reported: " << ::testing::PrintToString(reported);
  // The old save is still in place, which is why staying silent about the stopped write was right.
  EXPECT_EQ(Storage::ReadText(save), SaveLike(1));
}

TEST_F(StorageTest, DataFolders) {
  const std::string other = Storage::UseTemporaryDataFolder();
  EXPECT_NE(other, folder_) << "each temporary folder is fresh";
  EXPECT_TRUE(fs::is_directory(other));
  EXPECT_TRUE(fs::is_empty(other));
  EXPECT_EQ(Storage::DataFolder(), other);
  // Removed here because the teardown deletes only folder_, which still names the first temporary
  // folder.
  fs::remove_all(other);

  const std::string nested = folder_ + "/a/b/c";
  Storage::SetDataFolder(nested);
  EXPECT_TRUE(fs::is_directory(nested)) << "the data folder is created with its parents";
  EXPECT_EQ(Storage::DataPath("x.json"), nested + "/x.json");

  Log::Clear();
  ASSERT_TRUE(Storage::WriteTextAtomic(folder_ + "/file", "x"));
  // A regular file stands where the parent folder would have to be, so the folder cannot be
  // created.
  Storage::SetDataFolder(folder_ + "/file/sub");
  EXPECT_EQ(Log::ErrorCount("could not create the data folder"), 1);

  // Full paths are used from here on, so the outcome does not depend on which data folder is set
  // after the failed switch.
  ASSERT_TRUE(Storage::Copy(folder_ + "/file", nested + "/copy"));
  EXPECT_EQ(Storage::ReadText(nested + "/copy"), "x");
  EXPECT_TRUE(Storage::Remove(nested + "/copy"));
  EXPECT_FALSE(Storage::Exists(nested + "/copy"));
}
