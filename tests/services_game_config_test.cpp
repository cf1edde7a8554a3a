/*
 * Checks the record of game settings: its built-in defaults, how delivered JSON values replace
 * them field by field, and whether the configuration shipped with the content fits it. Values are
 * matched to fields by name, and a bad value costs only its own field, with one logged error. The
 * tests compare whole records through their JSON text, so a change to an unrelated field is
 * noticed too. The log is cleared before each test because the error counts are part of what is
 * checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log.hpp"
#include "engine/storage/json_record.hpp"
#include "game/services/orvanta.hpp"
#include "game/services/orvanta_game_config.hpp"

using namespace velora;
namespace jr = velora::json_record;
using nlohmann::json;

namespace {

class GameConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
  }
  void TearDown() override { Log::SetEcho(true); }
};

// A file that cannot be opened gives an empty string, which the caller has to test for. Binary
// mode keeps the bytes as they are on each platform.
std::string ReadContent(const std::string& relative) {
  std::ifstream in(std::string(VELORA_CONTENT_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST_F(GameConfigTest, DefaultsAndKeysAreTheDeliveredOnes) {
  const OrvantaGameConfig c;
  EXPECT_FLOAT_EQ(c.adUpgradeHaveCoins, 0.25f);
  EXPECT_EQ(c.bonusLevelEnabled, 1);
  EXPECT_EQ(c.environmentStageCount, 3);
  EXPECT_FLOAT_EQ(c.groundSteerSensitivity, 1.25f);
  EXPECT_FLOAT_EQ(c.chestRewardChanceFirstTry, 0.0f);
  EXPECT_FLOAT_EQ(c.progressFirstRewardMultiplier, 4.0f);
  EXPECT_FLOAT_EQ(c.progressSecondRewardMultiplier, 2.0f);
  EXPECT_FLOAT_EQ(c.tutorialCoins, 150.0f);
  EXPECT_EQ(c.rate_us_after_level, 1);
  EXPECT_EQ(c.startVehicle, "Wheel");
  for (const std::string* text : {&c.contentSetList, &c.tutorialList, &c.trackRhythmList, &c.trackBonusRhythmList,
                                  &c.trackLengthRhythm})
    EXPECT_TRUE(text->empty());
  const json currency = json::parse(c.randomCurrencyAmountJson);
  EXPECT_EQ(currency.at("currencyAmount"), json::parse("[20,35,75,80,95,90,95,100]"));

  const auto names = jr::FieldNames<OrvantaGameConfig>();
  // The count and the first and last names pin the list of keys; adding or removing a field means
  // changing them here as well.
  EXPECT_EQ(names.size(), 82u);
  EXPECT_EQ(names.front(), "adUpgradeHaveCoins");
  EXPECT_EQ(names.back(), "tutorialList");
  for (const char* snake : {"rate_us_after_level", "rate_us_stars"})
    EXPECT_NE(std::find(names.begin(), names.end(), snake), names.end()) << snake;
  // Sorting a copy puts equal names side by side, where adjacent_find sees them.
  auto sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a key is listed twice";
}

TEST_F(GameConfigTest, RemoteValuesReplaceFieldsByName) {
  OrvantaGameConfig c;
  ApplyRemoteValues(c, json::parse(R"({"pawnSpeedBase": 120, "bonusLevelEnabled": 2, "startVehicle": "Rocket",
                                       "rate_us_stars": 3, "magnetDuration": 9.5, "somethingNew": {"x": 1}})"));
  EXPECT_FLOAT_EQ(c.pawnSpeedBase, 120.0f);  // an integer is a fine float
  EXPECT_EQ(c.bonusLevelEnabled, 2);
  EXPECT_EQ(c.startVehicle, "Rocket");
  EXPECT_EQ(c.rate_us_stars, 3);
  EXPECT_FLOAT_EQ(c.magnetDuration, 9.5f);
  EXPECT_EQ(Log::ErrorCount(), 0);  // unknown keys are ignored quietly
}

TEST_F(GameConfigTest, WrongTypedRemoteValueKeepsTheFieldAndLogsOneLineNamingTheKey) {
  struct Case {
    const char* key;
    json value;
  };
  const Case cases[] = {
      {"swordCount", "8"}, {"swordCount", 8.5}, {"landingBoost", true}, {"tutorialList", json::array()},
      {"startVehicle", 7}, {"autoAccelerate", nullptr},
  };
  // Conversion goes one way only: a float field takes an integer, as in the test above, but the
  // integer field swordCount refuses 8.5 as well as the text 8.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Log::Clear();
    OrvantaGameConfig config;
    const std::string before = jr::ToText(config);
    // A valid maxCombo travels with each bad value to show that the bad one does not stop the
    // others.
    ApplyRemoteValues(config, json{{c.key, c.value}, {"maxCombo", 50}});
    EXPECT_EQ(config.maxCombo, 50);  // the rest of the delivery still applies
    // Puts the one intended change back to its default, so the rest of the record can be compared
    // with the earlier text in one step.
    config.maxCombo = OrvantaGameConfig{}.maxCombo;
    EXPECT_EQ(jr::ToText(config), before);
    ASSERT_EQ(Log::ErrorCount(), 1);
    EXPECT_EQ(Log::ErrorCount(std::string("field '") + c.key + "'"), 1);
  }
  Log::Clear();
  OrvantaGameConfig config;
  // An array has no names to match, so the delivery is refused as a whole and the record keeps its
  // defaults.
  ApplyRemoteValues(config, json::array({1, 2}));
  EXPECT_EQ(Log::ErrorCount("NOT A JSON OBJECT"), 1);
  EXPECT_EQ(jr::ToText(config), jr::ToText(OrvantaGameConfig{}));
}

TEST_F(GameConfigTest, FacadeHandsOutOneCurrentRecord) {
  OrvantaGameConfig& config = Orvanta::gameConfig();
  EXPECT_EQ(&config, &Orvanta::gameConfig());
  // Taken from the record itself, so the test works whatever value the shared record holds at this
  // point.
  const int before = config.maxCombo;
  ApplyRemoteValues(Orvanta::gameConfig(), json{{"maxCombo", before + 1}});
  EXPECT_EQ(Orvanta::gameConfig().maxCombo, before + 1);
  // The record is shared by the whole process; later tests must not see the changed value.
  Orvanta::gameConfig() = OrvantaGameConfig{};
}

// The designers' configuration: every key must be a field (a misspelt key would be dropped
// silently) with a value of the field's type, and every embedded list must have the form the
// start-up step reads.
TEST_F(GameConfigTest, ShippedRemoteConfigurationIsValid) {
  const std::string text = ReadContent("config/remote.json");
  ASSERT_FALSE(text.empty()) << "content/config/remote.json is missing";
  const json remote = jr::ParseObject(text);
  const auto names = jr::FieldNames<OrvantaGameConfig>();
  for (const auto& item : remote.items())
    EXPECT_NE(std::find(names.begin(), names.end(), item.key()), names.end()) << "unknown key " << item.key();
  OrvantaGameConfig config;
  ApplyRemoteValues(config, remote);
  // The message adds the first logged error, which names the field at fault.
  EXPECT_EQ(Log::ErrorCount(), 0) << (Log::Errors().empty() ? "" : Log::Errors().front());

  // Parses the text of one field and returns the array inside it. The shape is tested with EXPECT
  // because ASSERT cannot be used in a function that returns a value; an object without Items
  // gives an empty array, so the caller's loop simply does nothing.
  const auto items = [](const std::string& field, const std::string& value) {
    SCOPED_TRACE(field);
    const json list = json::parse(value);
    EXPECT_TRUE(list.is_object() && list.size() == 1 && list.contains("Items") && list["Items"].is_array())
        << field << " must be {\"Items\": [...]}";
    return list.value("Items", json::array());
  };
  for (const auto& set : items("contentSetList", config.contentSetList)) {
    EXPECT_TRUE(set.is_object());
    // Optional keys are read only after contains: the JSON here is const, so the index operator
    // cannot add a missing key and must not be asked for one.
    if (set.contains("startLevel")) {
      EXPECT_TRUE(set["startLevel"].is_number_integer());
    }
    if (set.contains("useInRandomizedList")) {
      EXPECT_TRUE(set["useInRandomizedList"].is_boolean());
    }
    ASSERT_TRUE(set.contains("contents") && set["contents"].is_array()) << "a set without contents is dropped";
    for (const auto& name : set["contents"]) EXPECT_TRUE(name.is_string() && !name.get<std::string>().empty());
  }
  for (const auto& level : items("tutorialList", config.tutorialList)) {
    ASSERT_TRUE(level.is_object() && level.contains("trackPieces") && level["trackPieces"].is_array());
    // Stops at nothing less than two pieces, so a list with one piece or none fails here.
    EXPECT_GE(level["trackPieces"].size(), 2u) << "a level needs a start and a finish";
    for (const auto& piece : level["trackPieces"]) {
      if (piece.contains("shape")) {
        // The type test stands first, so the range from 0 to 17, both included, is judged only for
        // whole numbers.
        EXPECT_TRUE(piece["shape"].is_number_integer() && piece["shape"] >= 0 && piece["shape"] <= 17);
      }
      if (piece.contains("enableRoof")) {
        EXPECT_TRUE(piece["enableRoof"].is_boolean());
      }
      if (piece.contains("contentKey")) {
        EXPECT_TRUE(piece["contentKey"].is_string());
      }
    }
  }
  // Both lists have the same form, an array of strings, and share one check.
  for (const std::string* rhythms : {&config.trackRhythmList, &config.trackBonusRhythmList})
    for (const auto& rhythm : items("rhythms", *rhythms)) EXPECT_TRUE(rhythm.is_string());
  for (const auto& length : items("trackLengthRhythm", config.trackLengthRhythm))
    EXPECT_TRUE(length.is_number_integer() && length >= 1);
  // This field has its own form, an object with currencyAmount, so it does not go through the
  // items helper.
  const json currency = json::parse(config.randomCurrencyAmountJson);
  ASSERT_TRUE(currency.contains("currencyAmount") && currency["currencyAmount"].is_array());
  EXPECT_FALSE(currency["currencyAmount"].empty());
  for (const auto& amount : currency["currencyAmount"]) EXPECT_TRUE(amount.is_number_integer());
}
