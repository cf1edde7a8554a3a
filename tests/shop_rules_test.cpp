// The shop's rules apart from its screen: the tab layout (titles, four tiles a row, empty
// slots, the list's height), the free-currency offer's rotation and amounts, what a tile shows
// for each ownership and unlock state, the price line, and the shop content's checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/storage/content_node.hpp"
#include "game/core/var.hpp"
#include "game/racing/skins/pawn_skin.hpp"
#include "game/services/orvanta.hpp"
#include "game/services/publisher_settings.hpp"
#include "game/shop/shop_content.hpp"
#include "game/shop/shop_layout.hpp"
#include "game/shop/shop_offer_rules.hpp"
#include "game/shop/shop_tile_rules.hpp"
#include "support/var_fixture.hpp"

namespace velora::test {
namespace {

using Kind = ShopLayout::Kind;
using Offer = ShopOfferRules::ShopOfferType;
using Graphics = ShopTileRules::GraphicsType;
using Condition = InventoryItem::UnlockConditionType;
using Unlock = InventoryItem::UnlockType;

// Titles and empty slots carry the name of their collection just as tiles do, so each kind can be
// counted per collection.
int CountOf(const ShopLayout& layout, Kind kind, const std::string& collection) {
  int n = 0;
  for (const ShopLayout::Element& e : layout.elements) n += e.kind == kind && e.collection == collection ? 1 : 0;
  return n;
}

TEST(ShopLayoutTest, CollectionsFillRowsOfFourAndTheLastRowWithEmptySlots) {
  struct Case {
    const char* name;
    int items;
    int rows;
    int emptySlots;
  };
  // Rows are the items divided by four, rounded up, and the slots fill what is left: nine items
  // need 3 rows, or 12 places, which leaves 3 empty. A full last row gets none, so four items do
  // not open a second row.
  const Case cases[] = {{"one", 1, 1, 3}, {"exactly four", 4, 1, 0}, {"five", 5, 2, 3}, {"eight", 8, 2, 0}, {"nine", 9, 3, 3}};
  ShopLayout::Sizes sizes;  // tiles 210 x 260, titles 80, gaps (40, 20)
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ShopLayout layout = ShopLayout::Build({{"Classic", c.items}}, sizes);
    EXPECT_EQ(CountOf(layout, Kind::Title, "Classic"), 1);
    EXPECT_EQ(CountOf(layout, Kind::Tile, "Classic"), c.items);
    EXPECT_EQ(CountOf(layout, Kind::EmptySlot, "Classic"), c.emptySlots);
    // Rows: the distinct heights the tiles and slots stand at.
    std::vector<float> rows;
    // Heights are compared exactly, so all elements of a row must be given the very same y; a tiny
    // difference would count as another row.
    for (const ShopLayout::Element& e : layout.elements)
      if (e.kind != Kind::Title && std::find(rows.begin(), rows.end(), e.position.y) == rows.end()) rows.push_back(e.position.y);
    EXPECT_EQ(static_cast<int>(rows.size()), c.rows);
    // Below the title (80 + a gap), one row of 260 + a gap each, then the list's base height.
    const float bottom = -(80.0f + 20.0f) - static_cast<float>(c.rows) * (260.0f + 20.0f);
    // Heights run downwards as negative numbers. Nine items end at -100 - 3 x 280 = -940, five at
    // -100 - 2 x 280 = -660.
    EXPECT_FLOAT_EQ(layout.cursor.y, bottom);
    // The bottom is negative, so subtracting it adds the used height: nine items make the list 940
    // taller than its base.
    EXPECT_FLOAT_EQ(layout.listHeight, ShopLayout::LIST_BASE_HEIGHT - bottom);
  }
}

// Reads elements by index, which relies on the order Build gives them: a collection's title, its
// tiles, its empty slots, then the next collection.
TEST(ShopLayoutTest, FourColumnsAreCentredAndCollectionsFollowEachOtherFromTheStart) {
  ShopLayout::Sizes sizes;
  const ShopLayout layout =
      ShopLayout::Build({{"Classic", 5}, {"Secret", 0}, {"Wacky", 2}}, sizes, Vec2(0.0f, -620.0f));
  // The checks below index into the list, so an empty one must stop the test here.
  ASSERT_FALSE(layout.elements.empty());
  // A collection without a visible item has no title and no slots.
  EXPECT_EQ(CountOf(layout, Kind::Title, "Secret"), 0);
  EXPECT_EQ(CountOf(layout, Kind::EmptySlot, "Secret"), 0);
  const ShopLayout::Element& title = layout.elements[0];
  EXPECT_EQ(title.kind, Kind::Title);
  EXPECT_FLOAT_EQ(title.position.y, -620.0f - 20.0f) << "one gap below the start";
  // Columns at x0 + c (w + gap), x0 = gap/2 − 2 (w + gap): -480, -230, 20, 270 — centred on 0.
  const float expected[4] = {-480.0f, -230.0f, 20.0f, 270.0f};
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(layout.elements[static_cast<size_t>(1 + c)].kind, Kind::Tile);
    EXPECT_FLOAT_EQ(layout.elements[static_cast<size_t>(1 + c)].position.x, expected[c]);
    // The first row stands at -720: the start at -620, less a gap of 20 and the title's 80.
    EXPECT_FLOAT_EQ(layout.elements[static_cast<size_t>(1 + c)].position.y, -620.0f - 100.0f);
  }
  // Positions are left edges, so the last column ends at 270 + 210 = 480, the mirror of the first
  // column's -480.
  EXPECT_FLOAT_EQ(expected[3] + 210.0f + expected[0], 0.0f);
  // The fifth tile starts the next row; the Wacky title comes after Classic's empty slots.
  EXPECT_FLOAT_EQ(layout.elements[5].position.x, expected[0]);
  // One row further down, 260 for the tile and 20 for the gap: -720 - 280 = -1000.
  EXPECT_FLOAT_EQ(layout.elements[5].position.y, -620.0f - 100.0f - 280.0f);
  // Index 0 is Classic's title, so if no Wacky title is found this stays 0 and the check for 9
  // fails.
  size_t wacky = 0;
  for (size_t i = 0; i < layout.elements.size(); ++i)
    if (layout.elements[i].kind == Kind::Title && layout.elements[i].collection == "Wacky") wacky = i;
  EXPECT_EQ(wacky, 9u) << "title, five tiles, three slots, then the next title";
  // Two rows of Classic end at -720 - 560 = -1280, and the title stands one gap below, at -1300.
  EXPECT_FLOAT_EQ(layout.elements[wacky].position.y, -620.0f - 100.0f - 2.0f * 280.0f - 20.0f);
}

// Sets up the save data, the services with the shipped content and an active scene for the items,
// without booting the game. The offer's rotation is shared by the whole process, so it is reset on
// both sides of a test.
class ShopRulesTest : public VarFixture {
 protected:
  void SetUp() override {
    VarFixture::SetUp();
    Scene::SetActive(&scene_);
    PublisherSettings settings;
    Orvanta::configure(settings, VELORA_CONTENT_DIR);
    Orvanta::init(OrvantaConfig{});
    ShopOfferRules::Reset();
  }
  void TearDown() override {
    ShopOfferRules::Reset();
    Orvanta::resetForTests();
    // The scene is a member of the fixture, so the global pointer is cleared before the fixture
    // and its scene are destroyed.
    Scene::SetActive(nullptr);
    VarFixture::TearDown();
  }
  // The object's name is what the rules know the item by: the cases "Granted" and "NotGranted"
  // below differ in nothing else. The scene owns the skin, so the reference stays good until the
  // test ends, and items from earlier cases remain beside it.
  PawnSkin& Item(const std::string& name, Condition condition, Unlock type, int price,
                 Currency::CurrencyType currency = Currency::CurrencyType::Coins) {
    PawnSkin& skin = scene_.CreateGameObject(name).AddComponent<PawnSkin>();
    skin.unlockCondition = condition;
    skin.unlockType = type;
    skin.price = price;
    skin.currencyType = currency;
    return skin;
  }
  Scene scene_;
};

// Each call to Advance stands for one opening of the shop. With a frequency of 3 the face changes
// at openings 4, 7 and 10, and the tenth is back at Gems.
TEST_F(ShopRulesTest, TheOfferFaceStaysForItsFrequencyThenMovesOnInItsCycle) {
  const Offer expected[] = {Offer::Gems,  Offer::Gems,  Offer::Gems,  Offer::ComingSoon, Offer::ComingSoon, Offer::ComingSoon,
                            Offer::Coins, Offer::Coins, Offer::Coins, Offer::Gems,       Offer::Gems,       Offer::Gems};
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE("opening " + std::to_string(i + 1));
    EXPECT_EQ(ShopOfferRules::Advance(3), expected[i]);
  }
  // Twelve openings have just used up the second round of Gems, so without the reset the next face
  // would be ComingSoon. Getting Gems again shows that the cycle starts over.
  ShopOfferRules::Reset();
  EXPECT_EQ(ShopOfferRules::Advance(1), Offer::Gems);
  EXPECT_EQ(ShopOfferRules::Advance(1), Offer::ComingSoon);
  EXPECT_EQ(ShopOfferRules::Advance(1), Offer::Coins);
}

TEST_F(ShopRulesTest, TheOfferPaysItsConfiguredAmountsAndBlocksTheUiWhileTheyFlyIn) {
  // Set here rather than taken from the content, so the sums below hold whatever amounts the game
  // ships with.
  Orvanta::gameConfig().shopCoinOfferValue = 100;
  Orvanta::gameConfig().shopGemOfferValue = 80;
  Var::gameSaveData().flipRewardUpgradeLevel = 6;  // coin bonus 1.5
  // The bonus applies to coins: 100 x 1.5 = 150. The gem amount below stays at its configured 80.
  EXPECT_EQ(ShopOfferRules::CoinAmount(), 150);
  EXPECT_EQ(ShopOfferRules::ValueText(Offer::Coins), "+150 coin");
  EXPECT_EQ(ShopOfferRules::Amount(Offer::Coins), 150);
  EXPECT_EQ(ShopOfferRules::CurrencyOf(Offer::Coins), Currency::CurrencyType::Coins);
  EXPECT_EQ(ShopOfferRules::ValueText(Offer::Gems), "+80 gem");
  EXPECT_EQ(ShopOfferRules::Amount(Offer::Gems), 80);
  EXPECT_EQ(ShopOfferRules::CurrencyOf(Offer::Gems), Currency::CurrencyType::Gems);
  // This face pays nothing, and asking for its amount throws instead of returning 0, so callers
  // must check the face first.
  EXPECT_THROW(ShopOfferRules::Amount(Offer::ComingSoon), std::out_of_range);
  Orvanta::gameConfig().shopCoinOfferValue = 2000;
  // The bonus comes before the formatting: 2000 x 1.5 = 3000, written as 3.0K.
  EXPECT_EQ(ShopOfferRules::ValueText(Offer::Coins), "+3.0K coin") << "the currency display's short format";

  struct Case {
    int amount;
    float seconds;
  };
  // The time starts at 1.25 seconds and grows by 0.02 per unit: 10 gives 1.25 + 0.2 = 1.45 and 40
  // gives 1.25 + 0.8 = 2.05. An amount of 150 blocks no longer than 40, and a negative one counts
  // as zero.
  for (const Case& c : {Case{0, 1.25f}, Case{-5, 1.25f}, Case{10, 1.45f}, Case{40, 2.05f}, Case{150, 2.05f}}) {
    SCOPED_TRACE(c.amount);
    EXPECT_NEAR(ShopOfferRules::BlockSeconds(c.amount), c.seconds, 1e-5f);
  }
  EXPECT_FLOAT_EQ(ShopOfferRules::Height(Offer::ComingSoon), 580.0f);
  EXPECT_FLOAT_EQ(ShopOfferRules::Height(Offer::Gems), 465.0f);
}

TEST_F(ShopRulesTest, ATileShowsItsButtonsByOwnershipAndUnlockState) {
  // For an AfterLevel item the price field holds the level it needs. At level 5 an item asking for
  // 5 is already available and one asking for 6 is still locked.
  Var::gameSaveData().levelPack.overallLevel = 5;
  Var::gameSaveData().unlockedAdSkins = {"Granted"};
  struct Case {
    const char* name;
    Condition condition;
    Unlock type;
    int price;
    bool owned;
    bool equipped;
    Graphics graphics;
    bool buy, ad, lock, equip, play;
  };
  // Exactly one of the five flags is set in each row. The last row asks for level 50, far beyond
  // the save's 5, yet shows play: ownership is looked at before the unlock state.
  const Case cases[] = {
      {"Priced", Condition::Currency, Unlock::AlwaysUnlocked, 300, false, false, Graphics::Buyable, true, false, false, false, false},
      {"LevelDone", Condition::Ad, Unlock::AfterLevel, 5, false, false, Graphics::Buyable, false, true, false, false, false},
      {"LevelAhead", Condition::Ad, Unlock::AfterLevel, 6, false, false, Graphics::Buyable, false, false, true, false, false},
      {"Granted", Condition::Ad, Unlock::AfterXpLevel, 0, false, false, Graphics::Buyable, false, true, false, false, false},
      {"NotGranted", Condition::Ad, Unlock::AfterXpLevel, 0, false, false, Graphics::Buyable, false, false, true, false, false},
      {"Owned", Condition::Currency, Unlock::AlwaysUnlocked, 300, true, false, Graphics::Unequipped, false, false, false, true, false},
      {"Worn", Condition::Ad, Unlock::AfterLevel, 50, true, true, Graphics::Equipped, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PawnSkin& item = Item(c.name, c.condition, c.type, c.price);
    const ShopTileRules::Face f = ShopTileRules::FaceFor(item, c.owned, c.equipped);
    EXPECT_EQ(f.graphics, c.graphics);
    EXPECT_EQ(f.buyButton, c.buy);
    EXPECT_EQ(f.unlockForAdButton, c.ad);
    EXPECT_EQ(f.progressGraphics, c.lock);
    EXPECT_EQ(f.equipButton, c.equip);
    EXPECT_EQ(f.playButton, c.play);
  }
}

TEST_F(ShopRulesTest, ThePriceLineSaysHowTheItemIsHad) {
  // A reference to the live save data, so the changes made through it are what the rules read.
  GameSaveData& save = Var::gameSaveData();
  save.levelPack.overallLevel = 3;
  save.experience = 0;
  const int goal = Var::GetNextRewardGoal();
  // The goal is a divisor below, so it must not be zero.
  ASSERT_GT(goal, 0);
  save.experience = goal / 4;
  // Both divisions drop the remainder, and the expected text has to do the same. A goal of 150
  // would give 37 experience and 3700 / 150 = 24 percent, not 25.
  const int percent = 100 * (goal / 4) / goal;
  // The shipped reward list starts with the surfboard.
  ASSERT_NE(ShopTileRules::NextProgressReward(), nullptr);
  // The cases below depend on this: only the reward that comes next shows its progress, while a
  // later one shows the "Race Prize" text with a lock.
  ASSERT_EQ(ShopTileRules::NextProgressReward()->itemName(), "Surfboard");
  struct Case {
    const char* name;
    Condition condition;
    Unlock type;
    int price;
    Currency::CurrencyType currency;
    std::string text;
    std::string line;
    bool currencyIcon;
    bool lock;
  };
  // The two outputs differ for currencies: the tile's text is shortened to 1.5K, while the line
  // keeps the full number and adds the currency's name. Locked items get "Lock" and two spaces in
  // front. At level 3, AdNow has just reached its level and is free, while AdLater still names the
  // level it waits for.
  const Case cases[] = {
      {"Freebie", Condition::Free, Unlock::AlwaysUnlocked, 0, Currency::CurrencyType::Coins, "Free", "Free", false, false},
      {"Coined", Condition::Currency, Unlock::AlwaysUnlocked, 1500, Currency::CurrencyType::Coins, "1.5K", "1500Coins", true, false},
      {"Gemmed", Condition::Currency, Unlock::AlwaysUnlocked, 60, Currency::CurrencyType::Gems, "60", "60Gems", true, false},
      {"AdNow", Condition::Ad, Unlock::AfterLevel, 3, Currency::CurrencyType::Coins, "Free", "Free", false, false},
      {"Surfboard", Condition::Ad, Unlock::AfterXpLevel, 0, Currency::CurrencyType::Coins, std::to_string(percent) + "%",
       std::to_string(percent) + "%", false, false},
      {"LaterPrize", Condition::Ad, Unlock::AfterXpLevel, 0, Currency::CurrencyType::Coins, "Race Prize", "Lock  Race Prize", false, true},
      {"AdLater", Condition::Ad, Unlock::AfterLevel, 10, Currency::CurrencyType::Coins, "level 10", "Lock  level 10", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PawnSkin& item = Item(c.name, c.condition, c.type, c.price, c.currency);
    const ShopTileRules::Price p = ShopTileRules::PriceFor(item);
    EXPECT_EQ(p.text, c.text);
    EXPECT_EQ(p.currency, c.currencyIcon);
    EXPECT_EQ(p.lock, c.lock);
    // The currency type is only checked where the icon shows, as the other prices are not in a
    // currency.
    if (p.currency) EXPECT_EQ(p.currencyType, c.currency);
    EXPECT_EQ(ShopTileRules::PriceText(item), c.line);
  }
  // Once granted, the reward shows "free" and the watch-ad button instead of its progress.
  save.unlockedAdSkins.push_back("Surfboard");
  // A second item of the same name, and the experience has not changed, so the difference from the
  // Surfboard case above comes from the grant alone.
  const PawnSkin& granted = Item("Surfboard", Condition::Ad, Unlock::AfterXpLevel, 0);
  EXPECT_EQ(ShopTileRules::PriceFor(granted).text, "Free");
  EXPECT_TRUE(ShopTileRules::FaceFor(granted, false, false).unlockForAdButton);
  EXPECT_NE(ShopTileRules::NextProgressReward()->itemName(), "Surfboard") << "the next reward moves on";
}

TEST(ShopContentTest, TheShippedFileReadsAndBadDataNamesItsField) {
  const ShopContent& shipped = ShopContent::Get();
  EXPECT_FALSE(shipped.vehicleCollectionOrder.empty());
  EXPECT_FALSE(shipped.skinCollectionOrder.empty());
  EXPECT_EQ(shipped.tabs.size(), 3u);
  // This and the next string are pieces of an object without its braces, so a case can join them
  // with one bad field or replace the tabs.
  const std::string base = R"("vehicleCollectionOrder": ["Classic"], "skinCollectionOrder": ["Classic"], "emoteRiders": [])";
  const std::string tabs = R"("tabs": [{"category": "Vehicle"}, {"category": "CharSkin"}, {"category": "Emote"}])";
  struct Case {
    const char* name;
    std::string json;
    const char* field;
  };
  // Where a text has more than one thing wrong, the expected field shows which check comes first.
  // The "Hats" list also lacks all three required tabs, but the unknown category is reported, with
  // its index in the path. The model of 320 fails against the tile's height of 300, the second
  // number of the pair.
  const Case cases[] = {
      {"unknown collection", R"({"vehicleCollectionOrder": ["Clasic"], "skinCollectionOrder": [], )" + tabs + "}", "vehicleCollectionOrder"},
      {"a tab missing", "{" + base + R"(, "tabs": [{"category": "Vehicle"}, {"category": "Emote"}]})", "tabs"},
      {"unknown category", "{" + base + R"(, "tabs": [{"category": "Hats"}]})", "tabs[0].category"},
      {"a tile of no size", "{" + base + ", " + tabs + R"(, "tile": [0, 300]})", "tile"},
      {"a model taller than its tile", "{" + base + ", " + tabs + R"(, "tile": [200, 300], "modelHeight": 320})", "modelHeight"},
      {"a camera that sees nothing", "{" + base + R"(, "tabs": [{"category": "Vehicle", "camera": {"fieldOfView": 0}},
         {"category": "CharSkin"}, {"category": "Emote"}]})", "tabs[0].camera.fieldOfView"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Caught by hand because the file and field inside the error are checked too. ADD_FAILURE is
    // reached only if Parse accepts the text.
    try {
      // The path is just a label for the error here; the content is the string passed with it.
      ShopContent::Parse("content/shop/shop.json", c.json);
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), "content/shop/shop.json");
      EXPECT_EQ(e.field(), c.field) << e.what();
    }
  }
  // The pieces alone are valid, so the cases that add a field to them fail because of that field.
  // It also shows that the tile size, the model height and the cameras may be left out.
  EXPECT_NO_THROW(ShopContent::Parse("x.json", "{" + base + ", " + tabs + "}"));
}

}  // namespace
}  // namespace velora::test
