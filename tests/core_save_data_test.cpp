/*
 * Checks how the game record and the settings record are written to JSON files, read back,
 * migrated from older versions and reset when a file cannot be read. The tests work on the global
 * records in Var and on files in the fixture's data folder, so a test that wants to see what a
 * load brings first puts a default record in memory. Load reads the file, applies it and brings
 * its version up to date; an unreadable file is copied to ".bad" before a reset record replaces
 * it. Failures show up as log entries and false results, not as exceptions.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <random>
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
using Coins = Currency::CurrencyType;

namespace {

class SaveDataTest : public VarFixture {
 protected:
  // A record with every field away from its default, as a long-played game has it.
  static GameSaveData PlayedRecord() {
    // saveVersion is left empty here; Save fills it in. LevelPack is filled by position, so a
    // change in the order of its members would change what these numbers mean.
    GameSaveData d;
    d.coins = 12.5;
    d.levelPack = LevelPack{17, 3, true, 9, 2, {}};
    d.playerName = "Ann";
    d.currentSkinName = "Wheel";
    d.currentCharSkinName = "Robot";
    d.lastDayPlayed = "05/11/2021 00:00:00";
    d.experience = 40;
    d.xpLevel = 6;
    d.rewardProgressMultiplier = {2.0f};
    d.freshInstall = false;
    d.oldUpgradePercentage = true;
    d.drovikInstagramVisited = true;
    d.chestGamesPlayed = 4;
    d.keyCount = 2;
    d.chestGameFirstPlay = false;
    d.environmentStageId = 2;
    d.environmentId = 1;
    d.transitionLevelActive = true;
    d.currency = {Currency(Coins::Coins, 1234.75), Currency(Coins::Gems, 55)};
    d.unlockedAdSkins = {"Rocket"};
    d.unlockedVehicles = {"Skateboard", "Wheel"};
    d.unlockedCharSkins = {"Stickman", "Robot"};
    d.randomizedContentSets = {"ContentSet3", "ContentSet0"};
    d.trackRhythmShuffleBag = {"COOJVcoore", "ccTT"};
    d.bonusRhythmShuffleBag = {"ce"};
    d.showedRateUs = true;
    d.speedUpgradeLevel = 4;
    d.flipRewardUpgradeLevel = 2;
    d.startBoostUpgradeLevel = 3;
    d.playerSkill = 0.925f;
    return d;
  }

  // What a reset after an unreadable file leaves with the default start vehicle "Wheel".
  void ExpectFreshResetRecord() {
    const GameSaveData& d = Var::gameSaveData();
    GameSaveData expected;
    expected.saveVersion = Var::SAVE_VERSION;
    expected.freshInstall = false;
    expected.unlockedVehicles = {"Wheel"};
    expected.currentSkinName = "Wheel";
    EXPECT_EQ(jr::ToText(d), jr::ToText(expected));
  }
};

// The order counts as much as the names, because the list is compared with the keys as they stand
// in the file. A new field has to be added here at the place where it is written.
const std::vector<std::string> GAME_SAVE_KEYS = {
    "coins", "saveVersion", "levelPack", "playerName", "currentSkinName", "currentCharSkinName", "lastDayPlayed",
    "experience", "xpLevel", "rewardProgressMultiplier", "freshInstall", "oldUpgradePercentage",
    "drovikFacebookVisited", "drovikInstagramVisited", "mellbrookFacebookVisited", "mellbrookInstagramVisited",
    "chestGamesPlayed", "keyCount", "chestGameFirstPlay", "environmentStageId", "environmentId",
    "transitionLevelActive", "currency", "unlockedAdSkins", "unlockedVehicles", "unlockedCharSkins",
    "unlockedEmotes", "randomizedContentSets", "trackRhythmShuffleBag", "bonusRhythmShuffleBag", "showedRateUs",
    "speedUpgradeLevel", "flipRewardUpgradeLevel", "startBoostUpgradeLevel", "playerSkill"};

// Takes the ordered JSON type, which keeps keys as they were read; a type that sorts its keys
// would hide a wrong order.
std::vector<std::string> KeysOf(const jr::OrderedJson& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

}  // namespace

TEST_F(SaveDataTest, SaveWritesEveryFieldInOrderWithTheCurrentVersion) {
  GameSaveData& d = Var::gameSaveData();
  // A new record has no version until its first save stamps one, which is how a load can tell a
  // record that was never saved.
  ASSERT_TRUE(d.saveVersion.empty());
  ASSERT_TRUE(d.Save());
  EXPECT_EQ(d.saveVersion, "0.4");
  const std::string text = ReadFile(SavePath());
  EXPECT_EQ(SavePath(), Storage::DataFolder() + "/SaveData.json");
  const auto file = jr::OrderedJson::parse(text);
  EXPECT_EQ(KeysOf(file), GAME_SAVE_KEYS);
  EXPECT_EQ(file["saveVersion"], "0.4");
  EXPECT_EQ(KeysOf(file["levelPack"]), (std::vector<std::string>{"overallLevel", "tutorialLevel",
                                                                   "allTutorialsFinished", "basicLevel",
                                                                   "lostInARow", "levelBuffer"}));
  EXPECT_EQ(file["levelPack"]["levelBuffer"], jr::OrderedJson::array());
  EXPECT_EQ(file["currency"].dump(), R"([{"currencyType":0,"amount":0.0}])");
  EXPECT_EQ(file["unlockedVehicles"].dump(), R"(["Skateboard"])");
  // The 24 characters cover the opening brace, the whole first field and the indentation of the
  // second. The 0.0 shows that a whole number in a double keeps its fraction.
  EXPECT_EQ(text.substr(0, 24), "{\n    \"coins\": 0.0,\n    ") << "four-space indentation, numbers as written";
  EXPECT_NE(text.find("\n    \"playerSkill\": 1.0\n}"), std::string::npos);

  // 0.7f is not exactly 0.7: widened to double it would be written as 0.699999988079071. The file
  // must hold the short form that reads back as the same float.
  Var::settingsSaveData().steerSensitivity = 0.7f;
  ASSERT_TRUE(Var::settingsSaveData().Save());
  EXPECT_EQ(ReadFile(SettingsPath()),
            "{\n"
            "    \"audioEnabled\": true,\n"
            "    \"musicEnabled\": true,\n"
            "    \"autoThrottleEnabled\": false,\n"
            "    \"vibrationsEnabled\": false,\n"
            "    \"steerSensitivity\": 0.7\n"
            "}");
  // A finished save leaves no temporary file beside the real one.
  EXPECT_FALSE(Storage::Exists(SavePath() + ".tmp"));
}

TEST_F(SaveDataTest, AGameWrittenFileLoadsBackIdentical) {
  Var::gameSaveData() = PlayedRecord();
  ASSERT_TRUE(Var::gameSaveData().Save());
  const std::string written = ReadFile(SavePath());
  // Clears the played values from memory, so that what is compared below can only have come from
  // the file.
  Var::gameSaveData() = GameSaveData();
  Var::gameSaveData().Load();
  EXPECT_EQ(jr::ToText(Var::gameSaveData()), written);
  EXPECT_EQ(ReadFile(SavePath()), written) << "loading and the saves it makes change nothing";
  // Exact equality is meant here: the text has to carry enough digits to give back the very same
  // float.
  EXPECT_EQ(Var::gameSaveData().playerSkill, 0.925f);
  EXPECT_EQ(Var::gameSaveData().currency[0].amount, 1234.75);
  EXPECT_EQ(Log::ErrorCount(), 0);

  Var::settingsSaveData().audioEnabled = false;
  Var::settingsSaveData().vibrationsEnabled = true;
  Var::settingsSaveData().steerSensitivity = 1.85f;
  ASSERT_TRUE(Var::settingsSaveData().Save());
  const std::string settings = ReadFile(SettingsPath());
  Var::settingsSaveData() = SettingsSaveData();
  Var::settingsSaveData().Load();
  EXPECT_EQ(jr::ToText(Var::settingsSaveData()), settings);
}

TEST_F(SaveDataTest, KeysMissingFromTheFileKeepTheDefaults) {
  // The file carries the current version, so no migration step touches the values. levelPack is
  // given in part, which shows that defaults are kept member by member inside nested objects too:
  // basicLevel becomes 5 and overallLevel stays 0.
  WriteFile(SavePath(), R"({"saveVersion": "0.4", "keyCount": 2, "levelPack": {"basicLevel": 5}})");
  Var::gameSaveData().Load();
  const GameSaveData& d = Var::gameSaveData();
  EXPECT_EQ(d.keyCount, 2);
  EXPECT_EQ(d.levelPack.basicLevel, 5);
  EXPECT_EQ(d.levelPack.overallLevel, 0);
  EXPECT_EQ(d.playerName, "Player");
  EXPECT_EQ(d.playerSkill, 1.0f);
  ASSERT_EQ(d.currency.size(), 1u);
  EXPECT_EQ(d.unlockedEmotes, std::vector<std::string>{"DefaultEmote"});
  EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(SaveDataTest, VersionComparisonWalksThePartsOfTheComparedVersion) {
  struct Case {
    const char* saved;
    const char* compared;
    bool smaller;
  };
  // Parts are compared as numbers from the left, and the first difference decides: 0.10 is newer
  // than 0.4 because 10 is above 4, and 1 is newer because 1 is above 0. A saved version that runs
  // out of parts is the smaller one, as 0 is against 0.2. Parts beyond the compared version do not
  // count, so 0.4.1 is not smaller than 0.4. Spaces around a part are accepted.
  const Case cases[] = {{"0", "0.2", true},     {"0.1", "0.2", true},  {"0.2", "0.2", false}, {"0.3", "0.2", false},
                        {"0.10", "0.4", false}, {"0.3.9", "0.4", true}, {"0.4.1", "0.4", false}, {"1", "0.4", false},
                        {"-1.9", "0.4", true},  {" 0 . 3", "0.4", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.saved) + " < " + c.compared);
    const auto parts = GameSaveData::ParseVersion(c.saved);
    ASSERT_TRUE(parts.has_value());
    // The compared version goes first and the saved parts second; true means that the saved one is
    // older.
    EXPECT_EQ(GameSaveData::VersionSmallerThan(c.compared, *parts), c.smaller);
  }
  // One bad part spoils the whole version, and no partial result is returned. The list has empty
  // parts at the start, middle and end, letters, a comma, and 99999999999, which is too large for
  // a 32-bit integer.
  for (const char* bad : {"", "0.", ".4", "0..4", "0.x", "a", "0.4b", "99999999999.1", "0,4"})
    EXPECT_FALSE(GameSaveData::ParseVersion(bad).has_value()) << bad;
}

// Runs the migration without Load, by applying the text and then processing the version. The three
// steps stop one after another as the version rises: 0.1 gets them all, 0.2 keeps its Coins
// balance, and 0.3 keeps freshInstall too. The old coins replace the balance and are not added to
// it: 250, not 257.
TEST_F(SaveDataTest, OlderVersionsAreMigratedAndWrittenBackAsCurrent) {
  struct Case {
    const char* name;
    const char* versionJson;  // value of "saveVersion" in the file, or nullptr for no key
    double coinsBalance;
    bool freshInstall;
    bool oldUpgradePercentage;
  };
  // The file holds coins 250 in the old field, a Coins balance of 7, and freshInstall true.
  const Case cases[] = {
      {"0.1 moves the old coins, clears freshInstall, marks old upgrades", "\"0.1\"", 250, false, true},
      {"0.2 clears freshInstall and marks old upgrades", "\"0.2\"", 7, false, true},
      {"0.3 only marks old upgrades", "\"0.3\"", 7, true, true},
      {"no version counts as 0: coins and freshInstall, not old upgrades", nullptr, 250, false, false},
      {"an empty version is no version", "\"\"", 250, false, false},
      {"0 itself", "\"0\"", 250, false, false},
      {"0.10 is newer than 0.4: nothing to do", "\"0.10\"", 7, true, false},
      {"current", "\"0.4\"", 7, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Var::gameSaveData() = GameSaveData();
    // The object is left open here so that a version key can be appended before the closing brace.
    // versionJson brings its own quotes, which lets nullptr mean no key and "\"\"" mean an empty
    // version.
    std::string text = R"({"coins": 250.0, "freshInstall": true, "currency": [{"currencyType": 0, "amount": 7.0}])";
    if (c.versionJson) text += std::string(R"(, "saveVersion": )") + c.versionJson;
    text += "}";
    // With the earlier row's file gone, the file's existence below tells whether this row's
    // migration saved.
    Storage::Remove(SavePath());
    GameSaveData& d = Var::gameSaveData();
    d.ApplyDataString(text);
    d.ProcessSaveVersion();
    EXPECT_EQ(d.currency.at(0).amount, c.coinsBalance);
    EXPECT_EQ(d.freshInstall, c.freshInstall);
    EXPECT_EQ(d.oldUpgradePercentage, c.oldUpgradePercentage);
    // This holds for 0.10 as well: none of its values are migrated, yet it is stamped 0.4 and
    // written out. Only the row whose version equals the current one leaves the disk alone.
    EXPECT_EQ(d.saveVersion, "0.4");
    // The row is recognised by its name, so renaming "current" in the table would send it to the
    // wrong check.
    if (std::string(c.name) != "current") {
      EXPECT_EQ(jr::Json::parse(ReadFile(SavePath()))["saveVersion"], "0.4") << "the migration saves";
    } else {
      EXPECT_FALSE(Storage::Exists(SavePath())) << "a current record is not rewritten";
    }
  }
  // Without any Coins balance, the old coins become one.
  Var::gameSaveData().ApplyDataString(R"({"saveVersion": "0.1", "coins": 99.0, "currency": []})");
  Var::gameSaveData().ProcessSaveVersion();
  ASSERT_EQ(Var::gameSaveData().currency.size(), 1u);
  EXPECT_EQ(Var::gameSaveData().currency[0].currencyType, Coins::Coins);
  EXPECT_EQ(Var::gameSaveData().currency[0].amount, 99.0);
  EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(SaveDataTest, FirstStartAndOldSaveThroughLoad) {
  links_.vehicleSkins = {{"Wheel", {"Wheel", false}}};
  // No file: version none -> coins, freshInstall cleared by the migration, so the default
  // vehicle stays equipped and the start vehicle is owned too.
  Var::gameSaveData().Load();
  EXPECT_EQ(Var::gameSaveData().currentSkinName, "Skateboard");
  EXPECT_EQ(Var::gameSaveData().unlockedVehicles, (std::vector<std::string>{"Skateboard", "Wheel"}));
  EXPECT_FALSE(Var::gameSaveData().freshInstall);
  EXPECT_EQ(jr::Json::parse(ReadFile(SavePath()))["saveVersion"], "0.4");
  EXPECT_EQ(Log::ErrorCount(), 0);
  // A missing file is a first start, not an unreadable one, so nothing is logged as an error and
  // nothing is put aside.
  EXPECT_FALSE(Storage::Exists(SavePath() + ".bad"));

  WriteFile(SavePath(), R"({"saveVersion": "0.1", "coins": 250.0})");
  // Without this the record of the first start would still be in memory, and keys missing from the
  // new file would keep its values.
  Var::gameSaveData() = GameSaveData();
  Var::gameSaveData().Load();
  GameSaveData& d = Var::gameSaveData();
  EXPECT_EQ(d.GetCurrency(Coins::Coins), 250);
  EXPECT_FALSE(d.freshInstall);
  EXPECT_TRUE(d.oldUpgradePercentage);
  EXPECT_EQ(jr::Json::parse(ReadFile(SavePath()))["saveVersion"], "0.4");
}

TEST_F(SaveDataTest, AFileCutOffAtAnyLengthIsKeptAsBadAndTheRecordReset) {
  Var::gameSaveData() = PlayedRecord();
  ASSERT_TRUE(Var::gameSaveData().Save());
  const std::string whole = ReadFile(SavePath());
  const std::string path = SavePath();
  // Covers each proper prefix, from the empty file to the one that lacks only the closing brace.
  // An empty file counts as unreadable, unlike a missing one. The checks in the loop are ASSERTs,
  // so the first bad length ends the test instead of repeating the failure for each length after
  // it.
  for (size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE(length);
    const std::string cut = whole.substr(0, length);
    WriteFile(path, cut);
    // A copy left by the previous length could otherwise stand in for one that was not made this
    // time.
    Storage::Remove(path + ".bad");
    Log::Clear();
    // The record starts with played values, so the keyCount of 0 below proves that the reset
    // cleared memory and did not merely skip the load.
    Var::gameSaveData() = PlayedRecord();
    Var::gameSaveData().Load();
    ASSERT_EQ(Log::ErrorCount("The save file in " + path + " was invalid!"), 1);
    ASSERT_EQ(ReadFile(path + ".bad"), cut) << "the unreadable file is kept as it was";
    ASSERT_EQ(Var::gameSaveData().saveVersion, "0.4");
    ASSERT_TRUE(Var::gameSaveData().freshInstall == false && Var::gameSaveData().keyCount == 0);
    ASSERT_EQ(ReadFile(path), jr::ToText(Var::gameSaveData())) << "the reset record replaces the file";
  }
}

TEST_F(SaveDataTest, UnreadableFilesResetTheRecord) {
  links_.vehicleSkins = {{"Wheel", {"Wheel", false}}};
  struct Case {
    const char* name;
    // A std::string and not a plain pointer, because the random rows can contain zero bytes, which
    // would end a C string early.
    std::string text;
    const char* detail;  // expected in the logged reason
  };
  // Valid JSON is not enough to be accepted: a wrong type, a malformed version or a date that does
  // not exist makes the whole file unreadable. The reason has to give the path to the field, down
  // to "currency[0].amount" inside a list. In the "day first" row, 25 is read as the month and
  // refused.
  std::vector<Case> cases = {
      {"wrong type", R"({"saveVersion": "0.4", "keyCount": "3"})", "field 'keyCount'"},
      {"wrong type nested", R"({"levelPack": {"overallLevel": true}})", "field 'levelPack.overallLevel'"},
      {"wrong element", R"({"currency": [{"currencyType": 0, "amount": "lots"}]})", "field 'currency[0].amount'"},
      {"list as text", R"({"unlockedVehicles": "Wheel"})", "field 'unlockedVehicles'"},
      {"top level array", R"([{"keyCount": 3}])", "JSON object"},
      {"version with a word", R"({"saveVersion": "0.x", "keyCount": 3})", "field 'saveVersion'"},
      {"version with an empty part", R"({"saveVersion": "0..4"})", "field 'saveVersion'"},
      {"version not text", R"({"saveVersion": 0.4})", "field 'saveVersion'"},
      {"day not a date", R"({"saveVersion": "0.4", "lastDayPlayed": "yesterday"})", "field 'lastDayPlayed'"},
      {"impossible date", R"({"saveVersion": "0.4", "lastDayPlayed": "02/30/2021 00:00:00"})",
       "field 'lastDayPlayed'"},
      {"day first", R"({"saveVersion": "0.4", "lastDayPlayed": "25/12/2021 00:00:00"})", "field 'lastDayPlayed'"},
  };
  // The fixed seed gives the same 20 byte strings on each run, each 1 to 400 bytes long, so a
  // failure can be repeated.
  std::mt19937 random(1234);
  for (int i = 0; i < 20; ++i) {
    std::string bytes(1 + random() % 400, '\0');
    for (char& b : bytes) b = static_cast<char>(random() % 256);
    cases.push_back({"random bytes", bytes, "valid JSON"});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Log::Clear();
    Storage::Remove(SavePath() + ".bad");
    WriteFile(SavePath(), c.text);
    Var::gameSaveData() = GameSaveData();
    Var::gameSaveData().Load();  // never throws: start-up goes on
    EXPECT_EQ(Log::ErrorCount("was invalid!"), 1);
    bool detailed = false;
    // The reason may stand in any of the logged entries, so they are all searched.
    for (const auto& e : Log::Entries()) detailed |= e.text.find(c.detail) != std::string::npos;
    EXPECT_TRUE(detailed) << "the log says why: " << c.detail;
    EXPECT_EQ(ReadFile(SavePath() + ".bad"), c.text);
    ExpectFreshResetRecord();
    EXPECT_EQ(ReadFile(SavePath()), jr::ToText(Var::gameSaveData()));
  }
}

TEST_F(SaveDataTest, UnreadableSettingsAreKeptAsBadAndReset) {
  // Set before the load because a reset takes its defaults from the configuration: the reset
  // record must then have automatic throttle on and a steering sensitivity of 1.5.
  Orvanta::gameConfig().autoAccelerate = 1;
  Orvanta::gameConfig().groundSteerSensitivity = 1.5f;
  WriteFile(SettingsPath(), R"({"audioEnabled": "yes"})");
  // A value that differs from the default, so that its return to true shows the reset reached the
  // record in memory.
  Var::settingsSaveData().musicEnabled = false;
  Var::settingsSaveData().Load();
  EXPECT_EQ(Log::ErrorCount("The save file in " + SettingsPath() + " was invalid!"), 1);
  EXPECT_EQ(ReadFile(SettingsPath() + ".bad"), R"({"audioEnabled": "yes"})");
  // The reset also asks once for the stored preferences to be deleted.
  EXPECT_EQ(links_.preferenceDeletions, 1);
  const SettingsSaveData& s = Var::settingsSaveData();
  EXPECT_TRUE(s.musicEnabled);
  EXPECT_TRUE(s.autoThrottleEnabled);
  EXPECT_EQ(s.steerSensitivity, 1.5f);
  EXPECT_EQ(ReadFile(SettingsPath()), jr::ToText(s));
  ASSERT_FALSE(links_.appliedSettings.empty());
  EXPECT_TRUE(links_.appliedSettings.back().autoThrottleEnabled) << "the reset settings are applied";
}

TEST_F(SaveDataTest, SettingsDefaultsFollowTheConfigurationAndAreAppliedOnLoadAndSave) {
  struct Case {
    int autoAccelerate;
    bool autoThrottle;
  };
  // Only the value 1 turns automatic throttle on; 2 counts as off, like 0.
  for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
    Orvanta::gameConfig().autoAccelerate = c.autoAccelerate;
    EXPECT_EQ(SettingsSaveData().autoThrottleEnabled, c.autoThrottle) << c.autoAccelerate;
  }
  Orvanta::gameConfig().groundSteerSensitivity = 0.9f;
  EXPECT_EQ(SettingsSaveData().steerSensitivity, 0.9f);

  // The configuration is read when a record is constructed, so the global record has to be
  // replaced to pick up the 0.9.
  Var::settingsSaveData() = SettingsSaveData();
  Var::settingsSaveData().Load();  // no file: the current record stays, and is applied
  ASSERT_EQ(links_.appliedSettings.size(), 1u);
  EXPECT_EQ(links_.appliedSettings[0].steerSensitivity, 0.9f);
  EXPECT_FALSE(Storage::Exists(SettingsPath()));

  // The sensitivity is written as the integer 2 and still accepted for a float field. Keys that
  // are absent, such as audioEnabled, keep the value in memory.
  WriteFile(SettingsPath(), R"({"vibrationsEnabled": true, "steerSensitivity": 2})");
  Var::settingsSaveData().Load();
  ASSERT_EQ(links_.appliedSettings.size(), 2u);
  EXPECT_TRUE(links_.appliedSettings[1].vibrationsEnabled);
  EXPECT_EQ(links_.appliedSettings[1].steerSensitivity, 2.0f);
  EXPECT_TRUE(links_.appliedSettings[1].audioEnabled);

  Var::settingsSaveData().musicEnabled = false;
  Var::settingsSaveData().Save();
  // Each load and each save has applied the settings once: two loads and one save make three
  // entries.
  ASSERT_EQ(links_.appliedSettings.size(), 3u);
  EXPECT_FALSE(links_.appliedSettings[2].musicEnabled);

  Var::settingsSaveData().Reset();
  EXPECT_EQ(links_.preferenceDeletions, 1);
  EXPECT_TRUE(Var::settingsSaveData().musicEnabled);
  EXPECT_EQ(ReadFile(SettingsPath()), jr::ToText(SettingsSaveData()));
}

TEST_F(SaveDataTest, AnUnwritableDataFolderIsLoggedAndTheGameGoesOn) {
  // Running as root ignores permissions, so the folder is made unusable: its parent is a file.
  const std::string blocker = Storage::DataPath("blocker");
  WriteFile(blocker, "not a folder");
  // No folder can be created beneath a regular file, so each write from here on fails, whoever
  // runs the test.
  Storage::SetDataFolder(blocker + "/data");
  Var::gameSaveData().Load();  // missing file; the saves of the migration fail
  EXPECT_GE(Log::ErrorCount("could not write"), 1);
  EXPECT_EQ(Var::gameSaveData().saveVersion, "0.4");
  Var::gameSaveData().keyCount = 2;
  EXPECT_FALSE(Var::gameSaveData().Save());
  // The level still advances in memory although its save cannot succeed: overallLevel goes from 0
  // to 1, as checked below.
  Var::AdvanceLevel();
  Var::CheckNextDayRewards();
  Var::settingsSaveData().Load();
  EXPECT_FALSE(Var::settingsSaveData().Save());
  EXPECT_EQ(Var::gameSaveData().keyCount, 2) << "the record in memory is intact";
  EXPECT_EQ(Var::gameSaveData().levelPack.overallLevel, 1);
  // Puts the fixture's own folder back, so that what runs after this body does not work on the
  // blocked path.
  Storage::SetDataFolder(folder_);
}

TEST_F(SaveDataTest, AFailedWriteLeavesTheOldFileWholeAndTheNextSaveCatchesUp) {
  Var::gameSaveData().keyCount = 1;
  ASSERT_TRUE(Var::gameSaveData().Save());
  const std::string before = ReadFile(SavePath());
  Var::gameSaveData().keyCount = 2;
  Var::gameSaveData().unlockedVehicles.assign(200, "Wheel");  // a file of several write chunks
  // The hook lets crashAt chunks through and then refuses. With 1, the first call compares 0 < 1
  // and passes, and the second compares 1 < 1 and stops the write. The case of 2 needs a file big
  // enough for the hook to be asked a third time.
  for (size_t crashAt : {size_t(0), size_t(1), size_t(2)}) {
    size_t chunks = 0;
    Storage::SetWriteHookForTests([&](size_t, size_t) { return chunks++ < crashAt; });
    EXPECT_FALSE(Var::gameSaveData().Save());
    EXPECT_EQ(ReadFile(SavePath()), before) << "crash after " << crashAt << " chunks";
  }
  // The hook refers to locals of the loop that are gone by now, so it has to be removed before the
  // next save calls it.
  Storage::SetWriteHookForTests(nullptr);
  ASSERT_TRUE(Var::gameSaveData().Save());
  Var::gameSaveData() = GameSaveData();
  Var::gameSaveData().Load();
  EXPECT_EQ(Var::gameSaveData().keyCount, 2);
}

TEST_F(SaveDataTest, AnUnreadableFileIsNeverLostEvenWhenNothingCanBeWritten) {
  WriteFile(SavePath(), "{\"keyCount\": 3,");
  // Refuses every chunk, so neither the copy to ".bad" nor the reset record can be written.
  Storage::SetWriteHookForTests([](size_t, size_t) { return false; });
  Var::gameSaveData().Load();
  Storage::SetWriteHookForTests(nullptr);
  EXPECT_EQ(ReadFile(SavePath()), "{\"keyCount\": 3,") << "left where it is: no copy aside could be made";
  EXPECT_FALSE(Storage::Exists(SavePath() + ".bad"));
  // The 3 in the broken text must not reach the record; it starts from the default.
  EXPECT_EQ(Var::gameSaveData().keyCount, 0);
  Var::gameSaveData().keyCount = 2;
  // The hook is gone and writing would work again, yet Save still refuses: the broken file is the
  // only copy of the player's data, and a save would overwrite it.
  EXPECT_FALSE(Var::gameSaveData().Save()) << "the session plays in memory";
  EXPECT_EQ(ReadFile(SavePath()), "{\"keyCount\": 3,");
}

TEST_F(SaveDataTest, DatesAndNumbersDoNotFollowTheMachineLocale) {
  const DateTime day{2021, 5, 12};
  EXPECT_EQ(day.ToInvariantString(), "05/12/2021 00:00:00");
  EXPECT_EQ(DateTime::ParseInvariant("05/12/2021 00:00:00"), day);
  // The month comes first. A single digit is accepted for it, and a missing time means midnight.
  EXPECT_EQ(DateTime::ParseInvariant("5/12/2021"), day);
  EXPECT_EQ(DateTime::ParseInvariant("12/31/1999 23:59:58"), (DateTime{1999, 12, 31, 23, 59, 58}));
  EXPECT_EQ(DateTime::ParseInvariant("02/29/2024 00:00:00"), (DateTime{2024, 2, 29}));
  // 2023 is no leap year, so its 29 February is refused while that of 2024 is accepted above. The
  // hour 24, a two-digit year and text after the time are refused too.
  for (const char* bad : {"", "2021-05-12", "05/12/21", "13/01/2021 00:00:00", "02/29/2023 00:00:00",
                          "05/12/2021 24:00:00", "05/12/2021 00:00:00 PM", "05.12.2021 00:00:00"})
    EXPECT_FALSE(DateTime::ParseInvariant(bad).has_value()) << bad;

  const char* previous = std::setlocale(LC_ALL, nullptr);
  // Copied at once, because a later setlocale call may overwrite the string behind the returned
  // pointer.
  const std::string restore = previous ? previous : "C";
  bool switched = false;
  // The first locale that is installed wins. German, French and Russian write a decimal comma,
  // which would turn 0.975 into 0,975 and break the JSON.
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8", "de_DE", "C.UTF-8"})
    if (std::setlocale(LC_ALL, name)) {
      switched = true;
      break;
    }
  Var::gameSaveData().playerSkill = 0.975f;
  Var::gameSaveData().currency[0].amount = 1234.5;
  // Stamps the day and saves the record, so the text read next was written while the other locale
  // was active; the load after it runs under that locale too.
  Var::CheckNextDayRewards();
  const std::string text = ReadFile(SavePath());
  Var::gameSaveData() = GameSaveData();
  Var::gameSaveData().Load();
  // The locale belongs to the whole process, so it is restored before the checks and later tests
  // do not inherit it.
  std::setlocale(LC_ALL, restore.c_str());
  if (!switched) GTEST_LOG_(INFO) << "no other locale installed; checked in the default one";
  EXPECT_NE(text.find("\"lastDayPlayed\": \"05/12/2021 00:00:00\""), std::string::npos);
  EXPECT_NE(text.find("\"playerSkill\": 0.975"), std::string::npos);
  EXPECT_NE(text.find("\"amount\": 1234.5"), std::string::npos);
  EXPECT_EQ(Var::gameSaveData().playerSkill, 0.975f);
  EXPECT_EQ(Log::ErrorCount(), 0);
}
