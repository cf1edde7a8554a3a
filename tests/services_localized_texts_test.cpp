/*
 * Checks the texts of a language file, from loading to the finished words on screen:
 * LocalizedTexts finds a text by key and fills in values, and LocalizationManager then picks the
 * ending that suits a number. One half of the tests reads the shipped English file, the other uses
 * small inline JSON to try missing keys, missing values and broken data. Errors are expected in
 * the log and counted there, so it is cleared first and its echo is off.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/storage/storage.hpp"
#include "game/services/localized_texts.hpp"
#include "game/util/localization_manager.hpp"

using namespace velora;

namespace {

class LocalizedTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
  }
  void TearDown() override { Log::SetEcho(true); }
};

// A failed load is reported by EXPECT, but the object is still returned, and its lookups then give
// back the keys.
LocalizedTexts English() {
  LocalizedTexts texts;
  EXPECT_TRUE(texts.LoadFile(LocalizedTexts::LanguagePath(VELORA_CONTENT_DIR, "en")));
  return texts;
}

}  // namespace

TEST_F(LocalizedTextsTest, EnglishHasATextForEveryKeyTheGameAsksFor) {
  const LocalizedTexts texts = English();
  const char* keys[] = {
      "exitGame", "returnToMainMenu", "mainMenu", "exitTheGame", "freeCoins", "freeGems", "practiceRace",
      "placeNrLevelComplete", "youTheBest", "youDidYourBest", "placeNr", "notEnough", "Coins", "Gems",
      "bonusLevel", "levelX", "tapToRide", "holdToRide", "level", "free", "speed", "coinBonus", "startBoost",
      // shop collections, by the lower-case name of the collection
      "classic", "wacky", "special", "skateboards", "beach", "secret", "vexonauts", "hoverboards", "segway",
      "wheely"};
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    // Has must be asked first: Get answers a missing key with the key itself, which is not empty
    // and would pass the next check.
    ASSERT_TRUE(texts.Has(key));
    EXPECT_FALSE(texts.Get(key).empty());
  }
  EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(LocalizedTextsTest, EnglishNumberTextsReadAsOrdinalsAndLevels) {
  const LocalizedTexts texts = English();
  struct Case { int number; const char* suffix; };
  // The last digit decides except for 11, 12 and 13: 21 gives st, but 11 gives th. 101 shows that
  // larger numbers follow the same rule.
  const Case cases[] = {{1, "st"}, {2, "nd"}, {3, "rd"}, {4, "th"}, {6, "th"}, {11, "th"},
                        {12, "th"}, {13, "th"}, {21, "st"}, {22, "nd"}, {23, "rd"}, {101, "st"}};
  for (const char* key : {"placeNr", "placeNrLevelComplete"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(key) + " " + std::to_string(c.number));
      const std::string n = std::to_string(c.number);
      EXPECT_EQ(LocalizationManager::NumberSuffix(texts.Get(key, {n}), c.number), c.suffix);
      // The number is passed twice, first to fill the text and then to choose the ending, so 22
      // comes out as 22nd.
      EXPECT_EQ(LocalizationManager::ParseString(texts.Get(key, {n}), {n}), n + c.suffix);
    }
  }
  EXPECT_EQ(LocalizationManager::ParseString(texts.Get("levelX", {"12"}), {"12"}), "Level 12");
  EXPECT_EQ(texts.Get("notEnough") + " " + texts.Get("Coins"), "Not enough coins");
  EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(LocalizedTextsTest, MissingKeyGivesTheKeyAndValuesFillPlaceholders) {
  LocalizedTexts texts;
  ASSERT_TRUE(texts.LoadJson(R"({"two": "{0} and {1}", "six": "{0}{1}{2}{3}{4}{5}", "plain": "Plain"})", "inline"));
  EXPECT_EQ(texts.Get("nothingHere"), "nothingHere");
  EXPECT_EQ(texts.Get("nothingHere", {"1"}), "nothingHere");
  EXPECT_EQ(texts.Get("two", {"a", "b"}), "a and b");
  // A placeholder without a value stays in the text as it is.
  EXPECT_EQ(texts.Get("two", {"a"}), "a and {1}");
  EXPECT_EQ(texts.Get("plain", {"a"}), "Plain");
  // Only five values are ever passed on.
  EXPECT_EQ(texts.Get("six", {"a", "b", "c", "d", "e", "f"}), "abcde{5}");
  EXPECT_EQ(texts.Count(), 3u);
}

TEST_F(LocalizedTextsTest, BadDataIsRejectedNamingFileAndKey) {
  LocalizedTexts texts;
  // The load reports failure because of two bad entries, yet the good one is kept and can be used.
  EXPECT_FALSE(texts.LoadJson(R"({"good": "Good", "number": 3, "list": ["x"]})", "xx.json"));
  EXPECT_EQ(texts.Get("good"), "Good");
  EXPECT_EQ(texts.Get("number"), "number");
  EXPECT_EQ(Log::ErrorCount("xx.json: \"number\""), 1);
  EXPECT_EQ(Log::ErrorCount("xx.json: \"list\""), 1);

  struct Case { const char* text; };
  // In turn an array, an object cut off in the middle, no text at all, and a bare string: the last
  // is valid JSON but still not an object.
  for (const Case& c : {Case{"[\"a\"]"}, Case{"{\"a\": "}, Case{""}, Case{"\"text\""}}) {
    SCOPED_TRACE(c.text);
    Log::Clear();
    // Loads a good text before each broken one, so the count of 0 afterwards shows that the failed
    // load emptied the table.
    ASSERT_TRUE(texts.LoadJson(R"({"good": "Good"})", "ok.json"));
    EXPECT_FALSE(texts.LoadJson(c.text, "broken.json"));
    EXPECT_EQ(texts.Count(), 0u);  // a broken file does not leave the old language behind
    EXPECT_EQ(texts.Get("good"), "good");
    EXPECT_EQ(Log::ErrorCount("broken.json"), 1);
  }

  Log::Clear();
  // A missing file is an ordinary failure: the result is false, with one error that names the
  // file.
  EXPECT_FALSE(texts.LoadFile(Storage::DataPath("no-such-language.json")));
  EXPECT_EQ(Log::ErrorCount("no-such-language.json"), 1);
}
