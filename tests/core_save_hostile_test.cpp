// Saves and settings met by a hostile environment: files the game may not read, files far
// too large or too deep, folders where files should be, values no play could produce, files
// of newer builds and leftovers of writes cut short. In none of them may a player's progress
// be lost or the game stop.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/storage/json_record.hpp"
#include "engine/storage/storage.hpp"
#include "game/core/var.hpp"
#include "game/services/orvanta.hpp"
#include "support/var_fixture.hpp"

using namespace velora;
using velora::test::VarFixture;
namespace jr = velora::json_record;

namespace {

// Adds to VarFixture a way to make reads of a chosen path fail, and a search through the log. The
// hook is set on Storage itself, so it outlives the test object unless it is cleared.
class HostileSaveTest : public VarFixture {
 protected:
  // The hook goes first, so that the base teardown and the next test read normally even when a
  // failed ASSERT ended a test with reads still refused.
  void TearDown() override {
    Storage::SetReadHookForTests(nullptr);
    VarFixture::TearDown();
  }

  // Looks through warnings as well as errors and tells neither severity nor number. The tests use
  // Log::ErrorCount for those, and clear the log before a load to keep older entries out.
  bool Logged(const std::string& part) const {
    for (const auto& entry : Log::Entries())
      if (entry.text.find(part) != std::string::npos) return true;
    return false;
  }

  // A save of a player on level 42 with 300 coins and two keys.
  static std::string PlayedSave() {
    GameSaveData d;
    d.saveVersion = Var::SAVE_VERSION;
    d.freshInstall = false;
    // The counter is 0 on the first level, so 41 stands for level 42.
    d.levelPack.overallLevel = 41;
    d.keyCount = 2;
    d.currency = {Currency(Currency::CurrencyType::Coins, 300.0)};
    return jr::ToText(d);
  }

  // Refuses every read of `path` with `error`, as the system does for a file of mode 000.
  static void RefuseReading(const std::string& path, int error) {
    // The hook answers with an errno value to fail the read, or with 0 to let it through. It
    // captures its arguments by value because it is called after this function has returned.
    Storage::SetReadHookForTests([path, error](const std::string& asked) { return asked == path ? error : 0; });
  }
};

}  // namespace

// Runs the refused read for both records through their common SaveData base. After a refusal the
// record must stop writing: it does not hold what the file holds, and a save would replace real
// progress.
TEST_F(HostileSaveTest, AFileTheGameMayNotReadIsLeftInPlaceAndNeverWrittenOver) {
  struct Case {
    const char* name;
    std::string path;
    SaveData* record;
  };
  const std::string played = PlayedSave();
  const std::string settings = R"({"audioEnabled": false, "steerSensitivity": 1.25})";
  const Case cases[] = {{"progress", SavePath(), &Var::gameSaveData()},
                        {"settings", SettingsPath(), &Var::settingsSaveData()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = c.record == &Var::gameSaveData() ? played : settings;
    WriteFile(c.path, text);
    RefuseReading(c.path, EACCES);
    Log::Clear();
    c.record->Load();
    EXPECT_EQ(Log::ErrorCount("The save file in " + c.path + " could not be read!"), 1);
    EXPECT_EQ(Log::ErrorCount("was invalid!"), 0) << "an unreadable file is not called invalid";
    EXPECT_TRUE(Logged("Permission denied"));
    EXPECT_TRUE(Logged("left as it is"));
    EXPECT_FALSE(c.record->writesToFile());
    EXPECT_FALSE(c.record->Save());
    // Taken off before the checks, so that they see the real file and not the refusal.
    Storage::SetReadHookForTests(nullptr);
    EXPECT_EQ(ReadFile(c.path), text) << "nothing was written over it";
    EXPECT_FALSE(Storage::Exists(c.path + ".bad"));
  }
  // The next start that may read it finds the progress whole.
  Var::gameSaveData() = GameSaveData();
  // A fresh record imitates the next start. Its level counter is 0, so the 41 below can only have
  // come from the file.
  Var::gameSaveData().Load();
  EXPECT_TRUE(Var::gameSaveData().writesToFile());
  EXPECT_EQ(Var::gameSaveData().levelPack.overallLevel, 41);
  EXPECT_EQ(Var::gameSaveData().keyCount, 2);
}

TEST_F(HostileSaveTest, AFileTheGameMayReallyNotReadStaysWhole) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads any file; the read hook case above stands in";
  const std::string played = PlayedSave();
  WriteFile(SavePath(), played);
  ASSERT_EQ(::chmod(SavePath().c_str(), 0), 0);
  Var::gameSaveData().Load();
  EXPECT_FALSE(Var::gameSaveData().writesToFile());
  ::chmod(SavePath().c_str(), 0644);
  EXPECT_EQ(ReadFile(SavePath()), played);
}

TEST_F(HostileSaveTest, FilesThatCannotBeRecordsAreKeptAsBadAndTheRecordReset) {
  struct Case {
    const char* name;
    std::string text;
    const char* reason;
  };
  // The second text is well-formed JSON with a known key, so only its size, MAX_FILE_BYTES + 18,
  // can refuse it. The 5000 nested arrays take just 10000 bytes and must fail by depth. An object
  // with none of the record's keys counts as invalid too, since reading it would silently yield a
  // record of defaults.
  const Case cases[] = {
      {"far too large", std::string(SaveData::MAX_FILE_BYTES + 1, '['), "more than a record ever holds"},
      {"a large valid-looking record", "{\"playerName\": \"" + std::string(SaveData::MAX_FILE_BYTES, 'a') + "\"}",
       "more than a record ever holds"},
      {"nested too deep", std::string(5000, '[') + std::string(5000, ']'), "nests deeper than"},
      {"deep inside a field", R"({"levelPack": {"levelBuffer": [[[[[[[[[[[[[[[[[[["a"]]]]]]]]]]]]]]]]]]]}})",
       "nests deeper than"},
      {"an object of none of the keys", "{}", "none of the record's keys"},
      {"only unknown keys", R"({"unrelated": 1, "other": [1, 2]})", "none of the record's keys"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without a .bad file, so the one found below was made by this load.
    Storage::Remove(SavePath() + ".bad");
    WriteFile(SavePath(), c.text);
    Log::Clear();
    Var::gameSaveData() = GameSaveData();
    Var::gameSaveData().Load();
    EXPECT_EQ(Log::ErrorCount("was invalid!"), 1);
    EXPECT_TRUE(Logged(c.reason)) << c.reason;
    EXPECT_EQ(ReadFile(SavePath() + ".bad"), c.text);
    EXPECT_EQ(Var::gameSaveData().saveVersion, "0.4");
    EXPECT_EQ(ReadFile(SavePath()), jr::ToText(Var::gameSaveData())) << "the fresh record replaces it";
  }
  WriteFile(SettingsPath(), "{}");
  Log::Clear();
  Var::settingsSaveData().Load();
  EXPECT_EQ(Log::ErrorCount("was invalid!"), 1);
  EXPECT_EQ(ReadFile(SettingsPath() + ".bad"), "{}");
}

TEST_F(HostileSaveTest, AFolderWhereAFileShouldBeIsSaidOnceAndTheGamePlaysOnInMemory) {
  for (const std::string& path : {SavePath(), SettingsPath()}) {
    SCOPED_TRACE(path);
    // The inner folder makes the one at the record's path non-empty, so the last check also shows
    // that nothing was cleared away to make room for a file.
    std::filesystem::create_directories(path + "/inside");
    Log::Clear();
    // The records are different classes derived from SaveData. Casting one side gives the
    // conditional a common type and keeps it a reference to the real record.
    SaveData& record = path == SavePath() ? static_cast<SaveData&>(Var::gameSaveData()) : Var::settingsSaveData();
    record.Load();
    EXPECT_EQ(Log::ErrorCount(path + " is not a file"), 1);
    EXPECT_FALSE(record.writesToFile());
    // Later saves report failure by their return value alone, so frequent saving does not fill the
    // log.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(record.Save());
    EXPECT_EQ(Log::ErrorCount(), 1) << "said once at load, not at every save";
    EXPECT_TRUE(std::filesystem::is_directory(path + "/inside"));
  }
  EXPECT_EQ(Var::gameSaveData().levelPack.overallLevel, 0) << "the game plays on a fresh record";
}

TEST_F(HostileSaveTest, ValuesNoPlayCouldProduceAreBroughtIntoRangeWithAWarningEach) {
  struct Case {
    const char* field;
    std::string json;  // a member of the save object
    std::function<bool(const GameSaveData&)> holds;
  };
  // Numbers are clamped to the nearer bound. keyCount lies in 0 to 3, so -3 becomes 0 and 40
  // becomes 3; playerSkill lies in 0.5 to 1, so 0.01 becomes 0.5. A currency of the unknown type 7
  // is dropped whole, which moves the next entry to index 0, while the warning names the index it
  // had in the file. Overlong lists are cut, here from four multipliers to two.
  const std::vector<Case> cases = {
      {"levelPack.overallLevel", R"("levelPack": {"overallLevel": 2147483647})",
       [](const GameSaveData& d) { return d.levelPack.overallLevel == GameSaveData::MAX_LEVEL_COUNTER; }},
      {"levelPack.basicLevel", R"("levelPack": {"basicLevel": -5})",
       [](const GameSaveData& d) { return d.levelPack.basicLevel == 0; }},
      {"keyCount", R"("keyCount": -3)", [](const GameSaveData& d) { return d.keyCount == 0; }},
      {"keyCount", R"("keyCount": 40)", [](const GameSaveData& d) { return d.keyCount == 3; }},
      {"currency[0].amount", R"("currency": [{"currencyType": 0, "amount": 1e308}])",
       [](const GameSaveData& d) { return d.currency.at(0).amount == GameSaveData::MAX_BALANCE; }},
      {"currency[0].amount", R"("currency": [{"currencyType": 1, "amount": -20}])",
       [](const GameSaveData& d) { return d.currency.at(0).amount == 0.0; }},
      {"currency[0]", R"("currency": [{"currencyType": 7, "amount": 5}, {"currencyType": 0, "amount": 5}])",
       [](const GameSaveData& d) { return d.currency.size() == 1 && d.currency[0].amount == 5.0; }},
      {"playerSkill", R"("playerSkill": 2147483648.0)", [](const GameSaveData& d) { return d.playerSkill == 1.0f; }},
      {"playerSkill", R"("playerSkill": 0.01)", [](const GameSaveData& d) { return d.playerSkill == 0.5f; }},
      {"speedUpgradeLevel", R"("speedUpgradeLevel": 0)", [](const GameSaveData& d) { return d.speedUpgradeLevel == 1; }},
      {"experience", R"("experience": -1)", [](const GameSaveData& d) { return d.experience == 0; }},
      {"rewardProgressMultiplier", R"("rewardProgressMultiplier": [2, 2, 2, 2])",
       [](const GameSaveData& d) { return d.rewardProgressMultiplier.size() == 2; }},
      {"playerName", "\"playerName\": \"" + std::string(500, 'x') + "\"",
       [](const GameSaveData& d) { return d.playerName.size() == GameSaveData::MAX_NAME_BYTES; }},
      {"unlockedVehicles", "\"unlockedVehicles\": [" + [] {
         std::string list;
         for (int i = 0; i < 2000; ++i) list += (i ? ",\"v" : "\"v") + std::to_string(i) + "\"";
         return list;
       }() + "]",
       [](const GameSaveData& d) { return d.unlockedVehicles.size() <= GameSaveData::MAX_NAME_LIST + 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    WriteFile(SavePath(), std::string("{\"saveVersion\": \"0.4\", ") + c.json + "}");
    Log::Clear();
    Var::gameSaveData() = GameSaveData();
    Var::gameSaveData().Load();
    // A repaired value is only a warning; a rejected file would have logged an error.
    EXPECT_EQ(Log::ErrorCount(), 0);
    EXPECT_TRUE(Logged("field '" + std::string(c.field) + "'")) << "the warning names the field";
    EXPECT_TRUE(c.holds(Var::gameSaveData()));
  }
  // The level counter at its bound still advances without overflow.
  Var::AdvanceLevel();
  EXPECT_GT(Var::gameSaveData().levelPack.overallLevel, 0);

  WriteFile(SettingsPath(), R"({"steerSensitivity": 2147483648.0})");
  Log::Clear();
  Var::settingsSaveData().Load();
  EXPECT_TRUE(Logged("field 'steerSensitivity'"));
  EXPECT_EQ(Var::settingsSaveData().steerSensitivity, Var::MAX_SENSITIVITY);
}

// Load drops the list and writes the record back by itself: the file is parsed again below without
// a call of Save.
TEST_F(HostileSaveTest, AnEverGrowingUnusedListIsNotCarriedOn) {
  WriteFile(SavePath(), R"({"saveVersion": "0.4", "levelPack": {"overallLevel": 3, "levelBuffer": ["a", "b", "c"]}})");
  Var::gameSaveData().Load();
  EXPECT_TRUE(Var::gameSaveData().levelPack.levelBuffer.empty());
  EXPECT_EQ(jr::Json::parse(ReadFile(SavePath()))["levelPack"]["levelBuffer"], jr::Json::array());
}

// The load rewrites the file under its own version, so the copy must be made before that;
// afterwards .bad is the only file that still holds the newer text. Unlike with an invalid file,
// the known values are taken over and not reset.
TEST_F(HostileSaveTest, ASaveOfANewerBuildIsKeptAsBadBeforeItIsRewritten) {
  const std::string newer = R"({"saveVersion": "99.0", "keyCount": 2, "levelPack": {"overallLevel": 8}})";
  WriteFile(SavePath(), newer);
  Log::Clear();
  Var::gameSaveData().Load();
  EXPECT_TRUE(Logged("written by a newer build (version 99.0"));
  EXPECT_EQ(ReadFile(SavePath() + ".bad"), newer) << "going back to the newer build loses nothing";
  EXPECT_EQ(Var::gameSaveData().keyCount, 2) << "read as far as this build knows it";
  EXPECT_EQ(Var::gameSaveData().levelPack.overallLevel, 8);
  EXPECT_EQ(jr::Json::parse(ReadFile(SavePath()))["saveVersion"], "0.4");
}

TEST_F(HostileSaveTest, LeftoversOfWritesCutShortAreRemovedAtTheNextStart) {
  WriteFile(SavePath(), PlayedSave());
  // The leftover says 3 keys and the whole file says 2, so the last check tells which of them was
  // read.
  WriteFile(SavePath() + ".tmp", "{\"keyCount\": 3, \"lev");
  WriteFile(SettingsPath() + ".tmp", "{\"audioEn");
  Var::gameSaveData().Load();
  Var::settingsSaveData().Load();
  EXPECT_FALSE(std::filesystem::exists(SavePath() + ".tmp"));
  EXPECT_FALSE(std::filesystem::exists(SettingsPath() + ".tmp"));
  EXPECT_EQ(Var::gameSaveData().keyCount, 2) << "the whole file is the one that counts";
}
