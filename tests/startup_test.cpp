/*
 * Follows the game's start from configuration texts to the main menu. The first tests cover how
 * JSON lists are read and written; the next call the before-loading step directly and look at the
 * lists it leaves in static members of VeloraInitializer, along with the logged errors. Further
 * tests cover the after-loading step, which fills the shuffle bags and decides on low graphics.
 * The last ones boot real scenes and check when each step runs in relation to the services, the
 * loading bar and the scene change. Configuration, log and save data are shared globals, so a test
 * sets them before it runs a step.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/template.hpp"
#include "engine/storage/storage.hpp"
#include "game/core/game_initializer.hpp"
#include "game/core/json_helper.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/scene/game.hpp"
#include "game/services/orvanta.hpp"
#include "game/track/content_set_struct.hpp"
#include "game/track/remote_level.hpp"
#include "game/track/resource_manager.hpp"
#include "game/track/velora_initializer.hpp"
#include "game/ui/loading_ui.hpp"
#include "support/game_fixture.hpp"

using namespace velora;
using namespace velora::test;
using Shape = TrackPiece::TrackShapeType;
using Strings = std::vector<std::string>;

namespace {

// ---------------------------------------------------------------------------------------------
// JsonHelper: the text forms of a list.

struct JsonFormCase {
  const char* name;
  const char* text;
  // Three results are told apart: a list, which may hold nothing; valid JSON that carries no list,
  // read as nullopt; and text of the wrong form, which throws. An engaged optional with no items
  // is therefore not the same as nullopt.
  enum Outcome { Items, Null, Throws } outcome;
  // Compared only when the outcome is Items; the other cases leave it empty.
  Strings items;
};

class JsonFormTest : public ::testing::TestWithParam<JsonFormCase> {};

TEST_P(JsonFormTest, ReadsOnlyTheItemsObjectForm) {
  const JsonFormCase& c = GetParam();
  // The throwing cases must leave here, because the call below would let the same exception escape
  // and fail the test.
  if (c.outcome == JsonFormCase::Throws) {
    EXPECT_THROW(JsonHelper::FromJson<std::string>(c.text), json_record::RecordError);
    return;
  }
  const std::optional<Strings> items = JsonHelper::FromJson<std::string>(c.text);
  ASSERT_EQ(items.has_value(), c.outcome == JsonFormCase::Items);
  if (items) {
    EXPECT_EQ(*items, c.items);
  }
}

// The last argument turns each case's name into the test's suffix. GoogleTest wants those to be
// unique and made of letters, digits and underscores, so a new case needs such a name.
INSTANTIATE_TEST_SUITE_P(
    Forms, JsonFormTest,
    ::testing::Values(JsonFormCase{"Items", R"({"Items": ["COOJVcoore", "ce"]})", JsonFormCase::Items, {"COOJVcoore", "ce"}},
                      JsonFormCase{"EmptyItems", R"({"Items": []})", JsonFormCase::Items, {}},
                      JsonFormCase{"OtherKeysIgnored", R"({"Items": ["a"], "x": 1})", JsonFormCase::Items, {"a"}},
                      JsonFormCase{"NoItemsKey", R"({})", JsonFormCase::Null, {}},
                      JsonFormCase{"NullItems", R"({"Items": null})", JsonFormCase::Null, {}},
                      JsonFormCase{"BareArray", R"(["a", "b"])", JsonFormCase::Throws, {}},
                      JsonFormCase{"Malformed", R"({"Items": ["a")", JsonFormCase::Throws, {}},
                      JsonFormCase{"NotJson", "COOJVcoore", JsonFormCase::Throws, {}},
                      JsonFormCase{"WrongElementType", R"({"Items": [1, 2]})", JsonFormCase::Throws, {}},
                      JsonFormCase{"ItemsNotAnArray", R"({"Items": "a"})", JsonFormCase::Throws, {}}),
    [](const ::testing::TestParamInfo<JsonFormCase>& info) { return std::string(info.param.name); });

TEST(JsonHelperTest, RecordElementsTakeTheirDefaultsForMissingKeys) {
  // The first piece is an empty object, so it shows the defaults: shape Start, no roof, no content
  // key. The second gives all three fields, and its shape number 1 reads as Finish.
  const auto levels = JsonHelper::FromJson<RemoteLevel>(
      R"({"Items": [{"trackPieces": [{}, {"shape": 1, "enableRoof": true, "contentKey": "Gate"}]}]})");
  ASSERT_TRUE(levels);
  ASSERT_EQ(levels->size(), 1u);
  const auto& pieces = (*levels)[0].trackPieces;
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].shape, Shape::Start);
  EXPECT_FALSE(pieces[0].enableRoof);
  EXPECT_EQ(pieces[0].contentKey, "");
  EXPECT_EQ(pieces[1].shape, Shape::Finish);
  EXPECT_TRUE(pieces[1].enableRoof);
  EXPECT_EQ(pieces[1].contentKey, "Gate");

  const auto sets = JsonHelper::FromJson<ContentSetStruct>(R"({"Items": [{"startLevel": 4}]})");
  ASSERT_TRUE(sets);
  EXPECT_EQ((*sets)[0].startLevel, 4);
  EXPECT_TRUE((*sets)[0].useInRandomizedList);
  EXPECT_TRUE((*sets)[0].contents.empty());
}

TEST(JsonHelperTest, WritesTheItemsObjectCompactOrIndentedAndReadsItBack) {
  const std::vector<int> lengths{20, 25, 30};
  EXPECT_EQ(JsonHelper::ToJson(lengths), R"({"Items":[20,25,30]})");
  EXPECT_EQ(JsonHelper::ToJson(std::vector<int>{7}, true), "{\n    \"Items\": [\n        7\n    ]\n}");
  // This compares an optional with a plain vector, which is equal only if the optional holds a
  // value, so a null result would fail here without a separate check.
  EXPECT_EQ(JsonHelper::FromJson<int>(JsonHelper::ToJson(lengths, true)), lengths);
}

// ---------------------------------------------------------------------------------------------
// The gathering steps.

class StartupTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Valid texts everywhere, so each test sees only the faults it makes.
    OrvantaGameConfig& config = Orvanta::gameConfig();
    config.contentSetList = R"({"Items": []})";
    config.tutorialList = R"({"Items": []})";
    config.trackRhythmList = R"({"Items": ["COOJVcoore"]})";
    config.trackBonusRhythmList = R"({"Items": ["ce"]})";
    // The currency text is not set in this method, so a test sees whatever the configuration
    // already holds; the test without a registry expects eight amounts from it.
    config.trackLengthRhythm = R"({"Items": [20]})";
  }

  // A registry in the running scene with a content library and one finish-line set.
  ResourceManager& MakeRegistry(const Strings& library, const Strings& finishLine = {}) {
    // Call this before the before-loading step, which looks content names up in the registry. The
    // library and the finish-line sets are separate lists, and a name given to one is not found
    // through the other. One finish-line set is added even when no names are given for it.
    ResourceManager& registry = engine_->scene().CreateGameObject("Resources").AddComponent<ResourceManager>();
    for (const std::string& name : library) registry.allContent.contents.push_back(Content(name));
    ContentSet finish;
    for (const std::string& name : finishLine) finish.contents.push_back(Content(name));
    registry.finishLineContentSets.push_back(finish);
    return registry;
  }

  // A content template named `name`, kept for the whole test program as the game keeps its
  // content's templates.
  static TrackPieceContent* Content(const std::string& name) {
    // A deque does not move its elements on push_back, so earlier templates stay in place while
    // registries of other tests hold pointers into them. Each call builds a new template, even for
    // a name used before, so compare contents by name and not by pointer.
    static std::deque<Template> kept;
    kept.push_back(Template::Build(name, [](GameObject& root) { root.AddComponent<TrackPieceContent>(); }));
    return kept.back().root().GetComponent<TrackPieceContent>();
  }

  // Keeps the order and the repeats of the set, so a comparison with a list of names also checks
  // both.
  static Strings ContentNames(const ContentSet& set) {
    Strings names;
    for (const TrackPieceContent* c : set.contents) names.push_back(c->gameObject().name);
    return names;
  }

  // Clears the log first, so that the errors read afterwards come from this run alone. The
  // initializer is a local object that belongs to no GameObject; its results outlive it because
  // they are kept in static members.
  static void RunBeforeLoading() {
    Log::Clear();
    VeloraInitializer initializer;
    initializer.InitializeGameBeforeLoading();
  }
};

TEST_F(StartupTest, ContentSetsResolveNamesInOrderAndDropEntriesWithoutAnyMatch) {
  // The library holds Coins1 and coins1 but no COINS1, which makes the third entry below a test of
  // case. The first entry matches nothing and vanishes, the second keeps one of its two names, and
  // the third keeps three of four, so three entries give two sets.
  MakeRegistry({"Ramps1", "Coins1", "Gate", "coins1"});
  Orvanta::gameConfig().contentSetList = R"({"Items": [
      {"startLevel": 0, "contents": ["Missing", "Nowhere"]},
      {"startLevel": 3, "useInRandomizedList": false, "contents": ["Unknown", "Coins1"]},
      {"startLevel": 3, "contents": ["Gate", "Ramps1", "COINS1", "Gate"]}
  ]})";
  RunBeforeLoading();
  EXPECT_TRUE(Log::Errors().empty());
  const auto& sets = VeloraInitializer::contentSets;
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(ContentNames(sets[0]), Strings{"Coins1"});
  EXPECT_FALSE(sets[0].useInRandomizedList);
  EXPECT_EQ(sets[0].availableFromLevel, 3);
  // Names match exactly (case-sensitive); a name listed twice is added twice.
  EXPECT_EQ(ContentNames(sets[1]), (Strings{"Gate", "Ramps1", "Gate"}));
  EXPECT_TRUE(sets[1].useInRandomizedList);
  // The key is built from the start level, here 3, and not from the position in the list. Two sets
  // that start at the same level share it, so it does not identify a set.
  EXPECT_EQ(sets[0].key, "ContentSet3");
  EXPECT_EQ(sets[1].key, "ContentSet3");
}

TEST_F(StartupTest, WithoutARegistryTheLookupsFailAsParseErrorsAndTheCurrencyIsStillRead) {
  // Both texts are well formed and each names a content, so the errors expected below come from
  // the lookup without a registry and not from the JSON. The failed list stays empty as a whole,
  // while the currency and the rhythms are read as usual.
  Orvanta::gameConfig().contentSetList = R"({"Items": [{"startLevel": 0, "contents": ["Coins1"]}]})";
  Orvanta::gameConfig().tutorialList = R"({"Items": [{"trackPieces": [{"shape": 0}, {"shape": 1, "contentKey": "Gate"}]}]})";
  RunBeforeLoading();
  EXPECT_EQ(Log::Errors(),
            (Strings{"ERROR PARSING CONTENT SET LIST FROM REMOTE", "ERROR PARSING TUTORIAL LEVEL LIST FROM REMOTE"}));
  EXPECT_TRUE(VeloraInitializer::contentSets.empty());
  EXPECT_TRUE(VeloraInitializer::tutorialLevels.empty());
  EXPECT_EQ(VeloraInitializer::randomCurrency, (std::vector<int>{20, 35, 75, 80, 95, 90, 95, 100}));
  EXPECT_EQ(VeloraInitializer::trackRhythms, Strings{"COOJVcoore"});
}

TEST_F(StartupTest, TutorialLevelsNeedTwoPiecesAndResolveFinishContentsOnlyFromFinishLineSets) {
  // Ramps1 and LibraryOnly can be found by ordinary pieces, FinishGate only by a piece of shape
  // Finish. The configuration below crosses them on purpose, asking for FinishGate from shape 2
  // and for LibraryOnly from a finish piece, and both must come back without content.
  MakeRegistry({"Ramps1", "LibraryOnly"}, {"FinishGate"});
  Orvanta::gameConfig().tutorialList = R"({"Items": [
      {"trackPieces": [{"shape": 0}]},
      {"trackPieces": [{"shape": 0}, {"shape": 4, "contentKey": "Ramps1", "enableRoof": true},
                       {"shape": 4, "contentKey": "Nowhere"}, {"shape": 2, "contentKey": "FinishGate"},
                       {"shape": 1, "contentKey": "FinishGate"}]},
      {"trackPieces": [{}, {"shape": 1, "contentKey": "LibraryOnly"}]},
      {"trackPieces": []}
  ]})";
  RunBeforeLoading();
  EXPECT_TRUE(Log::Errors().empty());
  const auto& levels = VeloraInitializer::tutorialLevels;
  // Of the four levels, the one with a single piece and the one with none are dropped. A content
  // that cannot be found does not drop its level or its piece; it only leaves the pointer null.
  ASSERT_EQ(levels.size(), 2u);
  const auto& pieces = levels[0].trackPieces;
  ASSERT_EQ(pieces.size(), 5u);
  EXPECT_EQ(pieces[0].shape, Shape::Start);
  EXPECT_EQ(pieces[0].content, nullptr);
  ASSERT_NE(pieces[1].content, nullptr);
  EXPECT_EQ(pieces[1].content->gameObject().name, "Ramps1");
  EXPECT_TRUE(pieces[1].enableRoof);
  EXPECT_EQ(pieces[2].content, nullptr);  // no match: stays empty
  EXPECT_EQ(pieces[3].content, nullptr);  // finish contents are not in the library
  ASSERT_NE(pieces[4].content, nullptr);
  EXPECT_EQ(pieces[4].content->gameObject().name, "FinishGate");
  // A finish piece does not fall back to the library.
  EXPECT_EQ(levels[1].trackPieces[0].shape, Shape::Start);
  EXPECT_EQ(levels[1].trackPieces[1].content, nullptr);
}

TEST_F(StartupTest, RhythmsSkipEmptyStringsAndLengthsAreKeptInOrder) {
  Orvanta::gameConfig().trackRhythmList = R"({"Items": ["", "COOJVcoore"]})";
  Orvanta::gameConfig().trackBonusRhythmList = R"({"Items": ["ce", "", "cce"]})";
  Orvanta::gameConfig().trackLengthRhythm = R"({"Items": [20, 25, 18]})";
  RunBeforeLoading();
  EXPECT_TRUE(Log::Errors().empty());
  EXPECT_EQ(VeloraInitializer::trackRhythms, Strings{"COOJVcoore"});
  EXPECT_EQ(VeloraInitializer::bonusTrackRhythms, (Strings{"ce", "cce"}));
  // The lengths form a sequence, so 18 stays behind 25 and is not sorted forward.
  EXPECT_EQ(VeloraInitializer::trackLengthRhythm, (std::vector<int>{20, 25, 18}));
}

// Each configuration text in each bad form: the exact error line, and its list stays empty.
struct BadTextCase {
  const char* name;
  // Points to the one text of the configuration that the case replaces. The other texts keep the
  // valid values from SetUp, so the expected errors can belong to this text only.
  std::string OrvantaGameConfig::*field;
  const char* text;
  Strings errors;
  // A predicate lets one case type cover lists of different element types. It is called after the
  // step has run and so reads the list as the step left it, not as it was when the cases were set
  // up.
  std::function<bool()> listEmpty;
};

bool NoContentSets() { return VeloraInitializer::contentSets.empty(); }
bool NoTutorials() { return VeloraInitializer::tutorialLevels.empty(); }
bool NoRhythms() { return VeloraInitializer::trackRhythms.empty(); }
bool NoBonusRhythms() { return VeloraInitializer::bonusTrackRhythms.empty(); }
bool NoLengths() { return VeloraInitializer::trackLengthRhythm.empty(); }
bool NoCurrency() { return VeloraInitializer::randomCurrency.empty(); }

const char* const CONTENT_PARSE = "ERROR PARSING CONTENT SET LIST FROM REMOTE";
const char* const TUTORIAL_PARSE = "ERROR PARSING TUTORIAL LEVEL LIST FROM REMOTE";
// Used for the rhythms and the bonus rhythms alike, so the log line alone does not tell which of
// the two failed.
const char* const RHYTHM_PARSE = "ERROR PARSING RHYTHM LIST FROM REMOTE";
const char* const LENGTH_PARSE = "ERROR PARSING LENGTH RHYTHM LIST FROM REMOTE";
const char* const CURRENCY_PARSE = "ERROR PARSING RANDOM CURRENCY AMOUNT FROM REMOTE";

class BadTextTest : public StartupTest, public ::testing::WithParamInterface<BadTextCase> {};

TEST_P(BadTextTest, LogsItsOneLineAndLeavesTheListEmpty) {
  const BadTextCase& c = GetParam();
  // The registry knows Coins1, the name used in the bad content set texts. If one of those forms
  // were accepted, its set would resolve and the list would not be empty, so an empty list shows
  // that the form was refused and not that a name was unknown.
  MakeRegistry({"Coins1"});
  Orvanta::gameConfig().*c.field = c.text;
  RunBeforeLoading();
  EXPECT_EQ(Log::Errors(), c.errors);
  EXPECT_TRUE(c.listEmpty());
}

using C = OrvantaGameConfig;
INSTANTIATE_TEST_SUITE_P(
    Texts, BadTextTest,
    ::testing::Values(
        BadTextCase{"ContentSetsEmpty", &C::contentSetList, "", {"CONTENT SET LIST FROM REMOTE IS EMPTY"}, NoContentSets},
        BadTextCase{"ContentSetsMalformed", &C::contentSetList, R"({"Items": [{)", {CONTENT_PARSE}, NoContentSets},
        BadTextCase{"ContentSetsBareArray", &C::contentSetList, R"([{"contents": ["Coins1"]}])", {CONTENT_PARSE},
                    NoContentSets},
        BadTextCase{"ContentSetsWrongElement", &C::contentSetList, R"({"Items": ["Coins1"]})", {CONTENT_PARSE},
                    NoContentSets},
        BadTextCase{"ContentSetsWrongField", &C::contentSetList, R"({"Items": [{"startLevel": "3", "contents": ["Coins1"]}]})",
                    {CONTENT_PARSE}, NoContentSets},
        BadTextCase{"ContentSetsNoItems", &C::contentSetList, R"({"items": []})", {CONTENT_PARSE}, NoContentSets},
        BadTextCase{"TutorialsEmpty", &C::tutorialList, "", {"TUTORIAL LEVEL LIST FROM REMOTE IS EMPTY"}, NoTutorials},
        BadTextCase{"TutorialsMalformed", &C::tutorialList, "{\"Items\": [", {TUTORIAL_PARSE}, NoTutorials},
        BadTextCase{"TutorialsBareArray", &C::tutorialList, R"([{"trackPieces": [{}, {}]}])", {TUTORIAL_PARSE},
                    NoTutorials},
        BadTextCase{"TutorialsWrongElement", &C::tutorialList, R"({"Items": [{"trackPieces": [{"shape": "Finish"}, {}]}]})",
                    {TUTORIAL_PARSE}, NoTutorials},
        BadTextCase{"RhythmsEmpty", &C::trackRhythmList, "", {"RHYTHM LIST FROM REMOTE IS EMPTY"}, NoRhythms},
        BadTextCase{"RhythmsMalformed", &C::trackRhythmList, "{Items: [COOJVcoore]}", {RHYTHM_PARSE}, NoRhythms},
        BadTextCase{"RhythmsBareArray", &C::trackRhythmList, R"(["COOJVcoore"])", {RHYTHM_PARSE}, NoRhythms},
        BadTextCase{"RhythmsWrongElement", &C::trackRhythmList, R"({"Items": ["COOJVcoore", 7]})", {RHYTHM_PARSE},
                    NoRhythms},
        BadTextCase{"BonusRhythmsEmpty", &C::trackBonusRhythmList, "", {"RHYTHM LIST FROM REMOTE IS EMPTY"},
                    NoBonusRhythms},
        BadTextCase{"BonusRhythmsBareArray", &C::trackBonusRhythmList, R"(["ce"])", {RHYTHM_PARSE}, NoBonusRhythms},
        BadTextCase{"LengthsEmpty", &C::trackLengthRhythm, "", {"LENGTH RHYTHM LIST FROM REMOTE IS EMPTY"}, NoLengths},
        BadTextCase{"LengthsMalformed", &C::trackLengthRhythm, R"({"Items": [20,)", {LENGTH_PARSE}, NoLengths},
        BadTextCase{"LengthsBareArray", &C::trackLengthRhythm, "[20, 25]", {LENGTH_PARSE}, NoLengths},
        BadTextCase{"LengthsWrongElement", &C::trackLengthRhythm, R"({"Items": [20, 2.5]})", {LENGTH_PARSE}, NoLengths},
        BadTextCase{"LengthsNull", &C::trackLengthRhythm, R"({"Items": null})", {LENGTH_PARSE}, NoLengths},
        // An empty currency text is not an error: the chest game falls back on its own.
        BadTextCase{"CurrencyEmpty", &C::randomCurrencyAmountJson, "", {}, NoCurrency},
        BadTextCase{"CurrencyMalformed", &C::randomCurrencyAmountJson, R"({"currencyAmount": [20, 35)", {CURRENCY_PARSE},
                    NoCurrency},
        BadTextCase{"CurrencyBareArray", &C::randomCurrencyAmountJson, "[20, 35]", {CURRENCY_PARSE}, NoCurrency},
        BadTextCase{"CurrencyWrongElement", &C::randomCurrencyAmountJson, R"({"currencyAmount": [20, "35"]})",
                    {CURRENCY_PARSE}, NoCurrency},
        BadTextCase{"CurrencyNoKey", &C::randomCurrencyAmountJson, R"({"Items": [20]})", {CURRENCY_PARSE}, NoCurrency}),
    [](const ::testing::TestParamInfo<BadTextCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// After loading: save data, shuffle bags, low graphics, initialized.

TEST_F(StartupTest, AnEmptyBagIsFilledWithAStableShuffleOfTheList) {
  // The lists are set directly, without the before-loading step, so the bags depend on these
  // values only.
  VeloraInitializer::trackRhythms = {"A", "B", "C", "D", "E", "F"};
  VeloraInitializer::bonusTrackRhythms = {"x", "y"};
  // A second generator with the same seed yields the same numbers, so the test can work out the
  // order itself. That holds only while the rhythm bag takes the first draws after seeding, one
  // per element; a draw added ahead of it in the after-loading step would change the expected
  // order.
  Random::Global().Seed(99);
  // The expected order: one key per element in list order, stably sorted by key.
  Random expectedDraws(99);
  std::vector<std::pair<float, std::string>> keyed;
  for (const std::string& r : VeloraInitializer::trackRhythms) keyed.emplace_back(expectedDraws.Value01(), r);
  // Sorting by the drawn key gives the shuffle: keys 0.7, 0.2 and 0.5 for A, B and C would give B,
  // C, A. The stable sort keeps list order for equal keys, which a plain sort would leave open.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Strings expected;
  for (const auto& k : keyed) expected.push_back(k.second);

  VeloraInitializer initializer;
  initializer.InitializeGameAfterLoading();
  EXPECT_EQ(Var::gameSaveData().trackRhythmShuffleBag, expected);
  // Sorted before comparing, so only the members of the bonus bag are checked and not their order.
  Strings bonus = Var::gameSaveData().bonusRhythmShuffleBag;
  std::sort(bonus.begin(), bonus.end());
  EXPECT_EQ(bonus, (Strings{"x", "y"}));
  EXPECT_TRUE(GameInitializer::initialized);
  // Saved at once.
  const std::string saved = Storage::ReadText(Storage::DataPath(GameSaveData::FILE_NAME)).value_or("");
  // Looks for the first rhythm in quotes, as JSON writes a string, to show that the filled bag has
  // reached the file and not just memory.
  EXPECT_NE(saved.find("\"" + expected[0] + "\""), std::string::npos);
}

TEST_F(StartupTest, ASavedBagKeepsItsOrderAcrossRestarts) {
  // An order that differs from the list's own A, B, C, so a bag refilled in list order would be
  // noticed. Since the data in memory is replaced after saving, this order can only come back from
  // storage.
  Var::gameSaveData().trackRhythmShuffleBag = {"C", "A", "B"};
  Var::gameSaveData().Save();
  Var::gameSaveData() = GameSaveData();  // the next start of the game
  VeloraInitializer::trackRhythms = {"A", "B", "C"};
  VeloraInitializer initializer;
  initializer.InitializeGameAfterLoading();
  EXPECT_EQ(Var::gameSaveData().trackRhythmShuffleBag, (Strings{"C", "A", "B"}));
}

struct DeviceCase {
  const char* name;
  // Empty when the platform reports no API level, which counts as a capable device. The limit lies
  // between 25, which gets low graphics, and 26, which does not; the forced option wins over every
  // level, even 33.
  std::optional<int> apiLevel;
  bool forced;
  bool badDevice;
};

class DeviceTest : public StartupTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(DeviceTest, LowGraphicsFollowsTheApiLevelOrTheOption) {
  // Both inputs are static members and have to be set before the step below, which derives
  // badDevice from them.
  VeloraInitializer::platformApiLevel = GetParam().apiLevel;
  VeloraInitializer::forceLowGraphics = GetParam().forced;
  VeloraInitializer initializer;
  initializer.InitializeGameAfterLoading();
  EXPECT_EQ(VeloraInitializer::badDevice, GetParam().badDevice);
}

INSTANTIATE_TEST_SUITE_P(Devices, DeviceTest,
                         ::testing::Values(DeviceCase{"NoApiLevel", std::nullopt, false, false},
                                           DeviceCase{"Level25", 25, false, true},
                                           DeviceCase{"Level26", 26, false, false},
                                           DeviceCase{"Level19", 19, false, true},
                                           DeviceCase{"ForcedWithoutApiLevel", std::nullopt, true, true},
                                           DeviceCase{"ForcedOnANewDevice", 33, true, true}),
                         [](const ::testing::TestParamInfo<DeviceCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The start-up object and the boot.

TEST_F(StartupTest, TheStartUpObjectPersistsAndASecondOneDestroysItself) {
  GameObject& first = engine_->scene().CreateGameObject("GameInitializer");
  VeloraInitializer& kept = first.AddComponent<VeloraInitializer>();
  EXPECT_EQ(GameInitializer::Instance, &kept);
  EXPECT_TRUE(first.persistent());
  GameObject& second = engine_->scene().CreateGameObject("GameInitializer");
  second.AddComponent<VeloraInitializer>();
  // The surplus component is counted only after a frame has run, which gives the destruction time
  // to take effect. Instance must still point to the first one by then, so the second may neither
  // take it over nor clear it.
  RunFrames(1);
  EXPECT_EQ(GameInitializer::Instance, &kept);
  EXPECT_EQ(engine_->scene().FindObjectsOfType<VeloraInitializer>(true).size(), 1u);
}

TEST_F(StartupTest, TheGameSceneOpenedDirectlyRunsBothStepsDuringWakeUp) {
  InitServices();
  // Set after InitServices, so that the configuration delivered there cannot replace it. With a
  // single rhythm the shuffled bag has only one possible content, and the test needs no seed.
  Orvanta::gameConfig().trackRhythmList = R"({"Items": ["COOJ"]})";
  Game::RegisterScenes(*engine_);
  Log::Clear();
  engine_->scenes().LoadScene(Game::GAME_SCENE);
  // Before the first frame: the wake-up alone ran the steps.
  EXPECT_TRUE(GameInitializer::initialized);
  EXPECT_EQ(VeloraInitializer::trackRhythms, Strings{"COOJ"});
  EXPECT_EQ(Var::gameSaveData().trackRhythmShuffleBag, Strings{"COOJ"});
  EXPECT_TRUE(Log::Errors().empty());
  RunFrames(1);
  ASSERT_NE(The::gameLogic, nullptr);
  EXPECT_EQ(The::gameLogic->CurrentGameState(), GameLogic::GameState::MainMenu);
}

TEST_F(StartupTest, TheLoadingScreenWaitsForTheServicesBeforeLoadingTheGame) {
  Game::RegisterScenes(*engine_);
  Game::Boot(*engine_);
  RunFrames(300);  // five seconds with the services not initialised
  LoadingUI* loading = engine_->scene().FindObjectOfType<LoadingUI>();
  ASSERT_NE(loading, nullptr);
  // Time alone must not fill the bar past the services' share or start the load of the game scene;
  // both wait for the services, however many frames go by.
  EXPECT_LT(loading->loadingBarFill, LoadingUI::INITIALISATION_SHARE);
  EXPECT_EQ(loading->gameSceneLoad(), nullptr);
  EXPECT_FALSE(GameInitializer::initialized);
  EXPECT_EQ(engine_->scenes().activeSceneName(), Game::LOADING_SCENE);

  InitServices();
  ASSERT_TRUE(RunUntil([] { return The::gameLogic != nullptr; }));
  EXPECT_EQ(engine_->scenes().activeSceneName(), Game::GAME_SCENE);
  EXPECT_TRUE(GameInitializer::initialized);
}

// The application's start-up: the services' stages run one per frame in the loading scene,
// the bar never runs ahead of them, and the level is built from the delivered configuration.
TEST_F(StartupTest, TheLoadingBarFollowsTheServicesStagesFrameByFrame) {
  PublisherSettings settings;
  settings.remoteConfig = std::string(VELORA_TEST_FIXTURES) + "/remote_config/tuned.json";
  Orvanta::configure(settings, VELORA_CONTENT_DIR);
  // The settings are given before init, which then advances one stage per frame instead of
  // finishing at once. That pace is what lets the loop below see the progress between the stages.
  Orvanta::init(OrvantaConfig{}, Orvanta::Pace::OneStagePerFrame);
  Game::RegisterScenes(*engine_);
  Game::Boot(*engine_);
  EXPECT_EQ(Orvanta::initializedProgress(), 0.0f);
  for (int frame = 1; frame <= 4; ++frame) {
    RunFrames(1);
    // Four stages make a quarter each, so frame 3 expects 0.75. Multiples of 0.25 are exact in a
    // float, which is why a plain equality is enough.
    EXPECT_EQ(Orvanta::initializedProgress(), 0.25f * static_cast<float>(frame)) << "frame " << frame;
  }
  EXPECT_EQ(Orvanta::gameConfig().magnetRange, 22.5f);
  LoadingUI* loading = engine_->scene().FindObjectOfType<LoadingUI>();
  ASSERT_NE(loading, nullptr);
  bool barAhead = false;
  // The condition doubles as a probe: while it waits for the game it also notes whether the bar
  // was ever too far ahead, so the flag covers the whole wait and not just its end.
  ASSERT_TRUE(RunUntil([&] {
    if (The::gameLogic) return true;
    // The screen is looked up anew on each call, because it goes away with the loading scene. The
    // limit applies only until the scene load starts: at progress 0.5 the bar may reach half of
    // the services' share, plus a small allowance for rounding.
    if (LoadingUI* ui = engine_->scene().FindObjectOfType<LoadingUI>(); ui && !ui->gameSceneLoad())
      barAhead = barAhead || ui->loadingBarFill > LoadingUI::INITIALISATION_SHARE * Orvanta::initializedProgress() + 1e-6f;
    return false;
  }));
  EXPECT_FALSE(barAhead);
  EXPECT_TRUE(GameInitializer::initialized);
  // GoogleTest evaluates the streamed message only when the check fails, and then the list has at
  // least one entry, so the index is valid.
  EXPECT_TRUE(Log::Errors().empty()) << Log::Errors()[0];
}

TEST_F(StartupTest, TheAfterLoadingStepRunsOnlyOnceTheLoadIsReadyAndBeforeActivation) {
  InitServices();
  Game::RegisterScenes(*engine_);
  Game::Boot(*engine_);
  LoadingUI* loading = engine_->scene().FindObjectOfType<LoadingUI>();
  ASSERT_NE(loading, nullptr);
  ASSERT_TRUE(RunUntil([&] { return loading->gameSceneLoad() != nullptr; }));
  // Shared ownership keeps the operation alive for the checks at the end, when the loading screen
  // that started it may be gone. From there on the test asks this copy and not the screen.
  const std::shared_ptr<AsyncOperation> load = loading->gameSceneLoad();
  // Activation is held back at first, which leaves room for the after-loading step between the
  // finished load and the scene change.
  EXPECT_FALSE(load->allowSceneActivation);
  EXPECT_FALSE(GameInitializer::initialized);
  ASSERT_TRUE(RunUntil([&] { return load->progress() >= 0.9f; }));
  RunFrames(1);  // the screen sees the finished load in its next frame
  // A full bar says that the load is ready, not that the after-loading step has run; the next
  // check shows the two apart.
  EXPECT_FLOAT_EQ(loading->loadingBarFill, 1.0f);
  EXPECT_FALSE(GameInitializer::initialized);  // the close fade plays first
  ASSERT_TRUE(RunUntil([&] { return load->isDone(); }));
  EXPECT_TRUE(GameInitializer::initialized);
}

// Every bad form of the configuration texts, delivered by a configuration file: the game boots
// to the main menu and logs exactly the lines of the gathering steps.
struct BadConfigCase {
  const char* name;
  // This and the five texts after it are written into the file as JSON strings. The file itself
  // therefore stays valid even when a text inside it is cut off, and the fault shows up only when
  // the gathering step parses that text.
  const char* contentSets;
  const char* tutorials;
  const char* rhythms;
  const char* bonusRhythms;
  const char* lengths;
  const char* currency;
  Strings errors;
};

class BadConfigBootTest : public StartupTest, public ::testing::WithParamInterface<BadConfigCase> {};

TEST_P(BadConfigBootTest, BootsToTheMainMenuOnTheFallbacks) {
  const BadConfigCase& c = GetParam();
  const nlohmann::json config{{"contentSetList", c.contentSets}, {"tutorialList", c.tutorials},
                              {"trackRhythmList", c.rhythms},    {"trackBonusRhythmList", c.bonusRhythms},
                              {"trackLengthRhythm", c.lengths},  {"randomCurrencyAmountJson", c.currency}};
  // Drops the valid texts from SetUp, so that the file alone decides what the gathering step
  // reads.
  Orvanta::gameConfig() = OrvantaGameConfig();
  InitServices(WriteConfigFile(config.dump()));
  // Confirms that the file was delivered. Without this a boot on other texts could look like a
  // failure of the fallbacks.
  ASSERT_EQ(Orvanta::gameConfig().contentSetList, c.contentSets);
  // Removes what the services logged while starting, as the comparison below expects the lines of
  // the gathering steps and nothing else.
  Log::Clear();
  ASSERT_TRUE(BootToMainMenu());
  EXPECT_EQ(Log::Errors(), c.errors);
  EXPECT_TRUE(VeloraInitializer::contentSets.empty());
  EXPECT_TRUE(VeloraInitializer::tutorialLevels.empty());
  EXPECT_TRUE(VeloraInitializer::trackRhythms.empty());
  EXPECT_TRUE(VeloraInitializer::bonusTrackRhythms.empty());
  EXPECT_TRUE(VeloraInitializer::trackLengthRhythm.empty());
  EXPECT_TRUE(VeloraInitializer::randomCurrency.empty());
  // With no rhythms in the list there is nothing to shuffle, so the bag stays empty and the game
  // must still reach the menu.
  EXPECT_TRUE(Var::gameSaveData().trackRhythmShuffleBag.empty());
}

// In the order in which the steps log them. The rhythm line stands twice, once for the rhythms and
// once for the bonus rhythms.
const Strings PARSE_ERRORS{CONTENT_PARSE, TUTORIAL_PARSE, RHYTHM_PARSE, RHYTHM_PARSE, LENGTH_PARSE};
// Takes its list by value, so the shared constant is not changed. The insertion goes behind the
// first entry and needs a list that has one: content, tutorial and so on becomes content,
// currency, tutorial and so on.
Strings WithCurrency(Strings errors) {
  errors.insert(errors.begin() + 1, CURRENCY_PARSE);  // read at the end of the content sets
  return errors;
}

// In WrongElementTypes each text is valid JSON under the right key, so the refusal comes from the
// elements alone, such as the string "20" where a number belongs. In BareArrays the elements of
// the last four texts are right and only the enclosing object is absent.
INSTANTIATE_TEST_SUITE_P(
    Forms, BadConfigBootTest,
    ::testing::Values(
        BadConfigCase{"Empty", "", "", "", "", "", "",
                      {"CONTENT SET LIST FROM REMOTE IS EMPTY", "TUTORIAL LEVEL LIST FROM REMOTE IS EMPTY",
                       "RHYTHM LIST FROM REMOTE IS EMPTY", "RHYTHM LIST FROM REMOTE IS EMPTY",
                       "LENGTH RHYTHM LIST FROM REMOTE IS EMPTY"}},
        BadConfigCase{"Malformed", "{\"Items\": [", "{\"Items\": [{", "{\"Items\"", "{", "{\"Items\": [1,",
                      "{\"currencyAmount\": [", WithCurrency(PARSE_ERRORS)},
        BadConfigCase{"BareArrays", "[]", "[]", "[\"COOJVcoore\"]", "[\"ce\"]", "[20]", "[20, 35]",
                      WithCurrency(PARSE_ERRORS)},
        BadConfigCase{"WrongElementTypes", "{\"Items\": [\"Coins1\"]}", "{\"Items\": [[0, 1]]}", "{\"Items\": [1, 2]}",
                      "{\"Items\": [{}]}", "{\"Items\": [\"20\"]}", "{\"currencyAmount\": [\"20\"]}",
                      WithCurrency(PARSE_ERRORS)}),
    [](const ::testing::TestParamInfo<BadConfigCase>& info) { return std::string(info.param.name); });

}  // namespace
