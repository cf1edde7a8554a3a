// The shop as a player meets it, in the game scene the game builds with the content it ships,
// driven by taps alone: the bag button opens it on the rider tab, a coin price buys and
// equips, a price the wallet does not cover is refused and changes nothing, an ad unlock pays
// out only for an ad watched to the end, an equipped skin is worn in the next race, tiles
// show their lock, the try-on puts the skin on the parked pawn and back, the camera takes the
// tab's framing, and the tiles' models are drawn dimmed until they are owned.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "engine/input/input.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/storage/storage.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_animator.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_model_view.hpp"
#include "engine/ui/ui_scroll_view.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/racing/player.hpp"
#include "game/racing/skins/char_skin.hpp"
#include "game/racing/skins/pawn_skin.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "game/scene/bot_session.hpp"
#include "game/scene/game.hpp"
#include "game/shop/shop_bot.hpp"
#include "game/services/ad_presenter.hpp"
#include "game/services/orvanta.hpp"
#include "game/shop/gem_offer_shop_element.hpp"
#include "game/screens/watch_ad_button.hpp"
#include "game/shop/shop_item.hpp"
#include "game/shop/shop_screen.hpp"
#include "game/shop/shop_tab.hpp"
#include "game/shop/shop_tab_button.hpp"
#include "game/ui/game_ui.hpp"
#include "game/track/resource_manager.hpp"
#include "game/util/audio_group.hpp"
#include "game/util/game_sound.hpp"
#include "game/util/object_pooling.hpp"
#include "game/world/game_camera.hpp"
#include "support/screen_game_fixture.hpp"
#include "support/recording_render_device.hpp"
#include "support/sounding.hpp"

namespace velora {
namespace {

using GameState = GameLogic::GameState;
using Category = ShopContent::CategoryType;

// Ads that end as the test says, counting what was asked.
class ScriptedAds : public AdPresenter {
 public:
  // The result passed to every Present call, whatever kind of ad is asked for. Tests change it
  // just before the tap it should apply to.
  Outcome outcome = Outcome::Earned;
  // The answer to every IsAvailable question. Present does not look at it, so a case without an ad
  // sets this to false and outcome to Unavailable together.
  bool available = true;
  // Counts only presentations of the Rewarded kind and is not reset between cases, so a test
  // compares it with the number it read before its own tap.
  int rewardedShown = 0;
  bool IsAvailable(Kind, const std::string&) override { return available; }
  // done runs inside the call, before Present returns. No frames of a playing ad stand between the
  // tap and its result, so tests can check the wallet, the save and the tile straight after
  // TapButton.
  void Present(Kind kind, const std::string&, Done done) override {
    if (kind == Kind::Rewarded) ++rewardedShown;
    done(outcome);
  }
  void ShowBanner() override {}
};

// A player who has finished the practice races and twelve levels, with 650 coins and 45 gems.
const char* SAVE = R"({"saveVersion": "0.4",
  "levelPack": {"overallLevel": 12, "tutorialLevel": 3, "allTutorialsFinished": true, "basicLevel": 9},
  "currency": [{"currencyType": 0, "amount": 650}, {"currencyType": 1, "amount": 45}],
  "showedRateUs": true, "freshInstall": false})";

// Gives each test a booted game and the steps of a visit: Boot writes the save and starts the
// game, OpenShop taps the bag button, ShowTab switches the tab and waits for its tiles, Tile finds
// one of them and ScrollTo brings it under the finger. Results are read in three places that can
// differ: the save data in memory, the file on disk and the skin on the parked pawn.
class ShopGameTest : public test::ScreenGameFixture {
 protected:
  void TearDown() override {
    // The flag is static and outlives the test, so it is left at true for whatever test runs next
    // in the same process.
    ShopBot::visits = true;
    GameFixture::TearDown();
  }
  void SetUp() override {
    ScreenGameFixture::SetUp();
    // Tile models are drawn through this renderer into the recording device, which lets a test
    // read back the draw commands of a single tile.
    ui_.SetModelRenderer(&renderer_);
  }
  bool TapNamed(const std::string& name) {
    if (!The::gameUI) return false;
    // A matching name is not enough: a button the UI system reports as unreachable is passed over
    // and the search goes on, so a hidden button cannot stand in for the one a player could press.
    for (UiButton* button : The::gameUI->gameObject().GetComponentsInChildren<UiButton>())
      if (button->gameObject().name == name && UiSystem::Reachable(*button)) return TapButton(button);
    return false;
  }
  // The order matters: the save is on disk before the services start, and the scripted ads are in
  // place before the game boots, so the whole run sees this save and this presenter.
  void Boot(const std::string& save = SAVE) {
    WriteSave(save);
    InitServices();
    ads_ = std::make_shared<ScriptedAds>();
    Orvanta::setAdPresenter(ads_);
    ASSERT_TRUE(BootGame());
  }
  // Call it from the main menu, where the bag button is. The checks are EXPECT and not ASSERT
  // because ASSERT returns without a value, which does not compile in a function that returns a
  // reference.
  ShopScreen& OpenShop() {
    EXPECT_TRUE(TapNamed("ShopButton")) << "the main menu's bag button";
    Frame();
    ShopScreen* shop = MenuScreen::FindMenuScreen<ShopScreen>();
    EXPECT_NE(shop, nullptr);
    return *shop;
  }
  // Taps the button of the category, checks that the tab has changed within the tap itself, then
  // runs frames until the tiles are up. Tests that tap tiles need this wait, since a tile that has
  // not appeared yet is inactive.
  void ShowTab(ShopScreen& shop, Category category) {
    for (ShopTabButton* b : shop.shopTabButtons)
      if (b->category == category) ASSERT_TRUE(TapButton(b->button));
    ASSERT_NE(shop.currentTab, nullptr);
    ASSERT_EQ(shop.currentTab->categoryType, category);
    // The tiles appear one after the other.
    const ShopTab& tab = *shop.currentTab;
    // At most 120 frames. The wait ends on the first check that finds no inactive tile, so a tab
    // without tiles does not wait at all.
    FramesUntil([&tab] {
      for (const ShopItem* tile : tab.generatedItems)
        if (!tile->gameObject().activeSelf()) return false;
      return true;
    }, 120);
    Frame();
  }
  // Searches the current tab only, so ShowTab has to come first. Inactive tiles are found too,
  // which means that nullptr says no tile was generated for the name, not that it is still hidden.
  static ShopItem* Tile(const ShopScreen& shop, const std::string& name) {
    if (!shop.currentTab) return nullptr;
    for (ShopItem* tile : shop.currentTab->generatedItems)
      if (tile->skin && tile->skin->name == name) return tile;
    return nullptr;
  }
  // Brings the tile into the list's view, as a finger scrolling would.
  void ScrollTo(ShopScreen& shop, const ShopItem& tile) {
    ShopTab& tab = *shop.currentTab;
    // Positions in the list grow downwards as negative y, so the holder is moved up by the same
    // distance less a margin of 20: a tile at y -300 puts the holder at 280.
    tab.itemHolder->anchoredPosition.y = -tile.rectTransform->anchoredPosition.y - 20.0f;
    // The holder was moved directly, so a scroll by zero runs the scroll view's own handling on
    // the new position without adding any distance. The frame after it comes before any tap on the
    // tile.
    tab.scrollRect->ScrollBy(0.0f);
    Frame();
  }
  // Reads the file afresh on each call, in binary, so two results can be compared byte for byte to
  // show that nothing was written in between. A file that cannot be opened gives an empty string.
  static std::string SavedFile() {
    std::ifstream in(Storage::DataPath("SaveData.json"), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Coins and Gems read the save data in memory. Whether a change has also reached the disk is
  // checked separately through SavedFile.
  static double Coins() { return Var::gameSaveData().GetCurrency(Currency::CurrencyType::Coins); }
  static double Gems() { return Var::gameSaveData().GetCurrency(Currency::CurrencyType::Gems); }
  // What the pawn has on at this moment, a try-on included, which may differ from currentSkinName
  // in the save. Empty when there is no player or no vehicle on it.
  static std::string WornVehicle() {
    return The::player && The::player->vehicleSkin ? The::player->vehicleSkin->itemName() : "";
  }
  static bool Owns(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
  }

  // Declared before renderer_, which is constructed with a reference to it: members are built in
  // the order of their declaration and destroyed in reverse.
  test::RecordingRenderDevice device_;
  Renderer renderer_{device_};
  // Kept here as well as handed to Orvanta, so that a test can change the outcome after the game
  // has booted.
  std::shared_ptr<ScriptedAds> ads_;
};

// Follows one purchase through each place it must reach: the wallet, the owned list, the worn
// skin, the tile, the file and the pawn, and after a reload the pawn of a newly loaded scene.
TEST_F(ShopGameTest, ACoinPriceBuysAndEquipsAndTheNextRaceRidesIt) {
  Boot();
  ShopScreen& shop = OpenShop();
  EXPECT_EQ(State(), GameState::Shop);
  ASSERT_TRUE(shop.isOpen());
  EXPECT_EQ(shop.currentTab->categoryType, Category::CharSkin) << "the shop opens on the riders";
  ShowTab(shop, Category::Vehicle);

  ShopItem* kart = Tile(shop, "Kart");
  ASSERT_NE(kart, nullptr);
  EXPECT_EQ(kart->currentGraphicsType, ShopItem::GraphicsType::Buyable);
  ASSERT_TRUE(TapButton(kart->buyButton)) << "500 coins of 650: the buy button is up";
  // 650 coins less the price of 500. No frame has run since the tap, so the purchase is complete
  // within it.
  EXPECT_DOUBLE_EQ(Coins(), 150.0);
  EXPECT_TRUE(Owns(Var::gameSaveData().unlockedVehicles, "Kart"));
  EXPECT_EQ(Var::gameSaveData().currentSkinName, "Kart") << "buying equips";
  EXPECT_EQ(kart->currentGraphicsType, ShopItem::GraphicsType::Equipped);
  EXPECT_TRUE(kart->playButton->gameObject().activeInHierarchy());
  // Saved at once: the file on disk has it before anything else happens.
  const std::string saved = SavedFile();
  EXPECT_NE(saved.find("\"currentSkinName\": \"Kart\""), std::string::npos);
  EXPECT_NE(saved.find("\"Kart\""), saved.find("\"currentSkinName\": \"Kart\"")) << "owned, not only worn";
  EXPECT_EQ(WornVehicle(), "Kart") << "the parked pawn wears it at once";
  // The tab's other owned tile lost the equipped look.
  ShopItem* wheel = Tile(shop, "Wheel");
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(wheel->currentGraphicsType, ShopItem::GraphicsType::Unequipped);

  // Play goes back to the main menu; the race and the next level ride the kart.
  ASSERT_TRUE(TapButton(kart->playButton));
  ASSERT_TRUE(FramesUntil([] { return State() == GameState::MainMenu; }, 60));
  EXPECT_FALSE(shop.isOpen());
  // Read before the restart, because the state is MainMenu already. Waiting for the state alone
  // would succeed at once in the old scene; the count has to rise as well.
  const int loads = engine_->scenes().loadCount();
  // The scene is loaded anew here, so the checks below go through the globals and no longer touch
  // the shop or its tiles.
  The::gameLogic->RestartScene(0.0f);
  ASSERT_TRUE(FramesUntil([&] { return engine_->scenes().loadCount() > loads && State() == GameState::MainMenu; }, 900));
  Frame();
  EXPECT_EQ(WornVehicle(), "Kart") << "a fresh level's player wears the saved skin";
  ASSERT_TRUE(TapNamed("StartArea"));
  EXPECT_EQ(State(), GameState::Gameplay);
  EXPECT_EQ(WornVehicle(), "Kart");
}

// Both refusals run in one visit, so the second case also shows that the first left the wallet at
// 650 coins and 45 gems.
TEST_F(ShopGameTest, APriceTheWalletDoesNotCoverIsRefusedAndChangesNothing) {
  Boot();
  ShopScreen& shop = OpenShop();
  ShowTab(shop, Category::Vehicle);
  struct Case {
    const char* name;
    const char* tile;
    const char* message;
  };
  // 650 coins and 45 gems: the motorbike (1.5K coins) and the tank (60 gems) are out of reach.
  const Case cases[] = {{"coins", "Motorbike", "Not enough coins"}, {"gems", "Tank", "Not enough gems"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShopItem* tile = Tile(shop, c.tile);
    ASSERT_NE(tile, nullptr);
    ScrollTo(shop, *tile);
    const std::string before = SavedFile();
    // A copy, not a reference: a reference would follow any change made by the tap and the
    // comparison below could not fail.
    const GameSaveData saved = Var::gameSaveData();
    // The buy button stays tappable at a price that is not covered. The refusal comes as a message
    // on the tile, not as a disabled button.
    ASSERT_TRUE(TapButton(tile->buyButton));
    EXPECT_DOUBLE_EQ(Coins(), 650.0);
    EXPECT_DOUBLE_EQ(Gems(), 45.0);
    EXPECT_FALSE(Owns(Var::gameSaveData().unlockedVehicles, c.tile));
    EXPECT_EQ(Var::gameSaveData().currentSkinName, saved.currentSkinName);
    EXPECT_EQ(SavedFile(), before) << "nothing written";
    EXPECT_EQ(tile->currentGraphicsType, ShopItem::GraphicsType::Buyable);
    EXPECT_EQ(tile->notEnoughCoinsText->text, c.message);
    EXPECT_TRUE(tile->notEnoughCoinsAnimator->gameObject().activeInHierarchy()) << "the message pops";
  }
}

TEST_F(ShopGameTest, AnAdUnlockPaysOutOnlyForAnAdWatchedToTheEnd) {
  Boot();
  ShopScreen& shop = OpenShop();
  ShowTab(shop, Category::Vehicle);
  // The couch unlocks by an ad after ten completed levels; twelve are done.
  ShopItem* couch = Tile(shop, "Couch");
  ASSERT_NE(couch, nullptr);
  ScrollTo(shop, *couch);
  ASSERT_TRUE(couch->unlockForAdButton->gameObject().activeInHierarchy());
  EXPECT_FALSE(couch->buyButton->gameObject().activeInHierarchy());
  // The tests read a different entry of prices for each kind of tile: index 1 for one that unlocks
  // by an ad, index 2 for one that shows a lock condition.
  EXPECT_EQ(couch->prices[1].price->text, "Free");

  struct Case {
    const char* name;
    AdPresenter::Outcome outcome;
    bool available;
    bool unlocked;
  };
  // The two failing cases come first because a success ends the sequence: once the couch is owned
  // there is nothing left to unlock on this tile.
  const Case cases[] = {
      {"closed early", AdPresenter::Outcome::ClosedEarly, true, false},
      {"no ad to show", AdPresenter::Outcome::Unavailable, false, false},
      {"watched to the end", AdPresenter::Outcome::Earned, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ads_->outcome = c.outcome;
    ads_->available = c.available;
    const std::string before = SavedFile();
    const int shown = ads_->rewardedShown;
    ASSERT_TRUE(TapButton(couch->unlockForAdButton));
    EXPECT_EQ(Owns(Var::gameSaveData().unlockedVehicles, "Couch"), c.unlocked);
    // Compares two truth values, so it checks both directions: a couch that was paid out is worn,
    // and one that was not is not put on either.
    EXPECT_EQ(Var::gameSaveData().currentSkinName == "Couch", c.unlocked);
    EXPECT_DOUBLE_EQ(Coins(), 650.0) << "an ad unlock costs nothing";
    if (!c.unlocked) {
      EXPECT_EQ(SavedFile(), before);
      // Checked without running a frame, so the button is usable again as soon as the failed ad
      // has reported back.
      EXPECT_TRUE(couch->unlockForAdButton->interactable) << "the buttons come back for another try";
      EXPECT_EQ(couch->currentGraphicsType, ShopItem::GraphicsType::Buyable);
    } else {
      EXPECT_EQ(ads_->rewardedShown, shown + 1);
      EXPECT_NE(SavedFile().find("\"currentSkinName\": \"Couch\""), std::string::npos) << "saved at once";
      EXPECT_EQ(couch->currentGraphicsType, ShopItem::GraphicsType::Equipped);
      EXPECT_EQ(WornVehicle(), "Couch");
    }
  }
}

// An item had by an ad is owned for good: wearing another and equipping it again from its tile
// (the equip button of an owned tile, with its sound) saves it at once, and the next level's
// race rides it.
TEST_F(ShopGameTest, AnAdUnlockedSkinEquippedAgainFromItsTileIsWornInTheNextRace) {
  Boot();
  ShopScreen& shop = OpenShop();
  ShowTab(shop, Category::Vehicle);
  ShopItem* couch = Tile(shop, "Couch");
  ShopItem* wheel = Tile(shop, "Wheel");
  ASSERT_NE(couch, nullptr);
  ASSERT_NE(wheel, nullptr);
  ScrollTo(shop, *couch);
  ads_->outcome = AdPresenter::Outcome::Earned;
  ASSERT_TRUE(TapButton(couch->unlockForAdButton));
  ASSERT_TRUE(Owns(Var::gameSaveData().unlockedVehicles, "Couch"));

  struct Step {
    ShopItem* tile;
    const char* name;
  };
  // The unlock above has already equipped the couch, so the wheel goes first. Equipping it takes
  // the couch off, which gives the couch the Unequipped look and the equip button that the second
  // step needs.
  for (const Step& step : {Step{wheel, "Wheel"}, Step{couch, "Couch"}}) {
    SCOPED_TRACE(step.name);
    ScrollTo(shop, *step.tile);
    ASSERT_EQ(step.tile->currentGraphicsType, ShopItem::GraphicsType::Unequipped) << "owned, worn by nobody";
    ASSERT_TRUE(step.tile->equipButton->gameObject().activeInHierarchy());
    std::set<std::string> heard;
    ASSERT_TRUE(TapButton(step.tile->equipButton));
    // Notes what is sounding at this moment, so it has to follow the tap directly. A short sound
    // could be over a few frames later.
    test::NoteSounding(heard);
    EXPECT_TRUE(heard.count("shopEquip"));
    EXPECT_EQ(Var::gameSaveData().currentSkinName, step.name);
    EXPECT_NE(SavedFile().find(std::string("\"currentSkinName\": \"") + step.name + "\""), std::string::npos)
        << "saved at once";
    EXPECT_EQ(step.tile->currentGraphicsType, ShopItem::GraphicsType::Equipped);
    EXPECT_EQ(WornVehicle(), step.name) << "the parked pawn wears it";
  }
  EXPECT_EQ(wheel->currentGraphicsType, ShopItem::GraphicsType::Unequipped) << "one vehicle worn at a time";
  EXPECT_DOUBLE_EQ(Coins(), 650.0);

  ASSERT_TRUE(TapButton(couch->playButton));
  ASSERT_TRUE(FramesUntil([] { return State() == GameState::MainMenu; }, 60));
  const int loads = engine_->scenes().loadCount();
  The::gameLogic->RestartScene(0.0f);
  ASSERT_TRUE(FramesUntil([&] { return engine_->scenes().loadCount() > loads && State() == GameState::MainMenu; }, 900));
  Frame();
  ASSERT_TRUE(TapNamed("StartArea"));
  EXPECT_EQ(State(), GameState::Gameplay);
  EXPECT_EQ(WornVehicle(), "Couch") << "the next level's race rides the skin had by the ad";
}

// Each step of a visit sounds its group from the scene's pool and plays its clip: the tab's
// tiles appear with shopTabOpen, a selected tile swells with shopSelect and settles when
// deselected, a price not covered pops its message with notEnoughCoins, a purchase sounds
// shopBuy.
TEST_F(ShopGameTest, EachStepOfAVisitSoundsItsGroupAndPlaysItsClip) {
  Boot();
  ShopScreen& shop = OpenShop();
  std::set<std::string> heard;
  // Frames until `done`, noting what sounds.
  const auto listen = [&](const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      test::NoteSounding(heard);
      if (done()) return true;
      Frame();
    }
    return false;
  };
  const auto inState = [](const UiAnimator* animator, const char* state) {
    return animator && animator->animator().IsInState(state);
  };

  ShopTabButton* vehicles = nullptr;
  for (ShopTabButton* b : shop.shopTabButtons)
    if (b->category == Category::Vehicle) vehicles = b;
  ASSERT_NE(vehicles, nullptr);
  // The tab is opened by its button and not through ShowTab, which would run frames until every
  // tile is up and so miss the sound and the Appear clip that are checked here.
  ASSERT_TRUE(TapButton(vehicles->button));
  ShopItem* kart = Tile(shop, "Kart");
  ASSERT_NE(kart, nullptr);
  EXPECT_TRUE(listen([&] { return inState(kart->animator, "Appear"); }, 120)) << "the tiles appear one by one";
  EXPECT_TRUE(heard.count("shopTabOpen"));
  Frames(40);  // every tile has appeared

  // act performs the step and tells whether its tap landed. A null sound or a null animator means
  // that this part is not checked for the step.
  struct Step {
    const char* name;
    std::function<bool()> act;
    const char* sound;
    const UiAnimator* animator;
    const char* state;
  };
  ShopItem* motorbike = Tile(shop, "Motorbike");
  ASSERT_NE(motorbike, nullptr);
  // The tile's background is a button of its own, apart from buy and equip. Tapping it selects the
  // tile, and tapping it again deselects it.
  UiButton* kartTile = kart->normalBackgroundImage->gameObject().GetComponent<UiButton>();
  // Each step builds on the one before. The second tap deselects what the first selected, and the
  // refused motorbike leaves the 650 coins untouched, which is why the kart at 500 can still be
  // bought at the end.
  const Step steps[] = {
      {"select", [&] { return TapButton(kartTile); }, "shopSelect", kart->animator, "Select"},
      {"deselect", [&] { return TapButton(kartTile); }, nullptr, kart->animator, "Idle"},
      {"a price not covered", [&] { ScrollTo(shop, *motorbike); return TapButton(motorbike->buyButton); },
       "notEnoughCoins", motorbike->notEnoughCoinsAnimator, "Pop"},
      {"a purchase", [&] { ScrollTo(shop, *kart); return TapButton(kart->buyButton); }, "shopBuy", nullptr, nullptr},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    heard.clear();
    ASSERT_TRUE(step.act());
    if (step.animator) EXPECT_TRUE(listen([&] { return inState(step.animator, step.state); }, 10)) << step.state;
    // Steps without an animator do not go through listen, so their sound would go unnoticed
    // without this call.
    test::NoteSounding(heard);
    if (step.sound) EXPECT_TRUE(heard.count(step.sound)) << step.sound;
  }
  EXPECT_TRUE(Owns(Var::gameSaveData().unlockedVehicles, "Kart"));
}

TEST_F(ShopGameTest, TilesShowTheirLockAndTheNextRewardShowsItsProgress) {
  // Eight completed levels: the couch (level 10) is still locked; a quarter of the way to the
  // first reward, the surfboard.
  Boot(R"({"saveVersion": "0.4",
    "levelPack": {"overallLevel": 8, "tutorialLevel": 3, "allTutorialsFinished": true, "basicLevel": 5},
    "experience": 25, "showedRateUs": true, "freshInstall": false})");
  const int goal = Var::GetNextRewardGoal();
  // The goal is the divisor in the surfboard's expected text below, so zero has to be ruled out
  // first.
  ASSERT_GT(goal, 0);
  ShopScreen& shop = OpenShop();
  ShowTab(shop, Category::Vehicle);
  // text is a std::string because the percentage is put together at run time, and a plain pointer
  // into that temporary would dangle.
  struct Case {
    const char* tile;
    std::string text;
  };
  // The progress uses whole-number division with a cap of 100: 25 experience towards a goal of 100
  // reads 25%, towards 30 it would read 83%, and towards 20 it would stop at 100%.
  const Case cases[] = {{"Couch", "level 10"},
                        {"Surfboard", std::to_string(std::min(100, 100 * 25 / goal)) + "%"},
                        {"Unicycle", "Race Prize"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tile);
    ShopItem* tile = Tile(shop, c.tile);
    ASSERT_NE(tile, nullptr);
    ScrollTo(shop, *tile);
    // A locked tile has the Buyable look as well, so currentGraphicsType does not tell whether it
    // can be had now. What differs is the progress graphics in place of both buttons.
    EXPECT_EQ(tile->currentGraphicsType, ShopItem::GraphicsType::Buyable);
    EXPECT_TRUE(tile->progressGraphics->activeInHierarchy()) << "a locked item shows its condition";
    EXPECT_FALSE(tile->buyButton->gameObject().activeInHierarchy());
    EXPECT_FALSE(tile->unlockForAdButton->gameObject().activeInHierarchy());
    EXPECT_EQ(tile->prices[2].price->text, c.text);
  }
  // Hidden until owned: the secret collection has no title and no tile.
  EXPECT_EQ(Tile(shop, "FlyingCarpet"), nullptr);
  for (ShopElement* title : shop.currentTab->generatedTitles) EXPECT_NE(title->gameObject().name, "Secret");
}

TEST_F(ShopGameTest, TheTryOnWearsTheSelectedSkinAndDeselectingPutsTheWornOneBack) {
  Boot();
  // Taken before the shop opens, as the skin that each deselection below must bring back.
  const std::string worn = WornVehicle();
  ASSERT_FALSE(worn.empty());
  ShopScreen& shop = OpenShop();
  ShowTab(shop, Category::Vehicle);
  // The game camera frames the tab's own orientation.
  ASSERT_NE(The::camera, nullptr);
  // Compares addresses, not values: the camera points at the orientation held by the tab itself,
  // so two tabs with equal framings would still be told apart.
  EXPECT_EQ(The::camera->currentOrientation, &shop.currentTab->cameraOrientation);

  ShopItem* scooter = Tile(shop, "Scooter");
  ShopItem* kart = Tile(shop, "Kart");
  ASSERT_TRUE(scooter && kart);
  ASSERT_TRUE(TapButton(scooter->normalBackgroundImage->gameObject().GetComponent<UiButton>()));
  EXPECT_TRUE(scooter->selected);
  EXPECT_EQ(shop.lastSelectedShopItem, scooter);
  EXPECT_EQ(WornVehicle(), "Scooter") << "tried on, not bought";
  // During a try-on the pawn and the save disagree on purpose. The saved name stays as it was, and
  // it is what the pawn goes back to.
  EXPECT_EQ(Var::gameSaveData().currentSkinName, worn);

  // Scooter is still selected at this point. Selecting another tile must release it and put the
  // new skin on in a single tap.
  ASSERT_TRUE(TapButton(kart->normalBackgroundImage->gameObject().GetComponent<UiButton>()));
  EXPECT_FALSE(scooter->selected) << "one tile at most is selected";
  EXPECT_TRUE(kart->selected);
  EXPECT_EQ(WornVehicle(), "Kart");

  ASSERT_TRUE(TapButton(kart->normalBackgroundImage->gameObject().GetComponent<UiButton>()));
  EXPECT_FALSE(kart->selected);
  EXPECT_EQ(WornVehicle(), worn) << "deselecting puts the worn skin back";

  // Leaving the tab with a tile selected puts it back too, and the rider tab frames its own view.
  ASSERT_TRUE(TapButton(scooter->normalBackgroundImage->gameObject().GetComponent<UiButton>()));
  ShowTab(shop, Category::CharSkin);
  EXPECT_EQ(WornVehicle(), worn);
  EXPECT_EQ(The::camera->currentOrientation, &shop.currentTab->cameraOrientation);
  // And so does closing the shop.
  ShopItem* robot = Tile(shop, "Robot");
  ASSERT_NE(robot, nullptr);
  ScrollTo(shop, *robot);
  ASSERT_TRUE(TapButton(robot->normalBackgroundImage->gameObject().GetComponent<UiButton>()));
  ASSERT_FALSE(The::player->charSkins.empty());
  EXPECT_EQ(The::player->charSkins[0]->itemName(), "Robot");
  ASSERT_TRUE(TapButton(shop.backButton));
  ASSERT_TRUE(FramesUntil([] { return State() == GameState::MainMenu; }, 60));
  EXPECT_EQ(The::player->charSkins[0]->itemName(), Var::gameSaveData().currentCharSkinName);
}

TEST_F(ShopGameTest, TileModelsAreDrawnOverTheListDimmedUntilOwned) {
  Boot();
  ShopScreen& shop = OpenShop();
  ShowTab(shop, Category::Vehicle);
  ShopItem* kart = Tile(shop, "Kart");
  ShopItem* wheel = Tile(shop, "Wheel");
  ASSERT_TRUE(kart && wheel);
  struct Case {
    const char* name;
    const ShopItem* tile;
    float tint;
  };
  // Kart is not owned in this save and is expected at BUYABLE_TINT at most. Wheel is owned from
  // the start and is expected at full brightness.
  for (const Case& c : {Case{"not owned", kart, ShopItem::BUYABLE_TINT}, Case{"owned", wheel, 1.0f}}) {
    SCOPED_TRACE(c.name);
    // Points into the UI's own draw list, so the model is drawn straight after the search, with no
    // frame run in between.
    const UiModelSlot* slot = nullptr;
    for (const UiModelSlot& s : ui_.drawList().models())
      if (s.view == c.tile->previewImage) slot = &s;
    ASSERT_NE(slot, nullptr) << "the tile's model has its place in the UI's drawing order";
    ui_.DrawModel(*slot);
    ASSERT_FALSE(renderer_.lastModelDraws().empty()) << "the vehicle's parts are drawn";
    EXPECT_TRUE(device_.frame.overlay);
    // Every part is dimmed by the tile's tint (a part's own colour may be darker still).
    for (const DrawCommand& d : renderer_.lastModelDraws()) EXPECT_LE(d.color.x, c.tint + 1e-4f);
    // An upper bound of 1.0 says nothing about dimming, as a dimmed part would pass it too. For
    // the owned tile at least one part has to come out close to full brightness.
    if (c.tint == 1.0f) {
      bool bright = false;
      for (const DrawCommand& d : renderer_.lastModelDraws()) bright = bright || d.color.x > 0.99f;
      EXPECT_TRUE(bright);
    }
  }
}

TEST_F(ShopGameTest, TheFreeCurrencyOfferRotatesItsFacesAndPaysOnlyForAWatchedAd) {
  Boot();
  // Three openings each: gems, coming soon, coins, gems again.
  using T = ShopOfferRules::ShopOfferType;
  // The face depends on how often the shop has been opened, so the test really opens and closes it
  // ten times: openings 1 to 3 show gems, 4 to 6 coming soon, 7 to 9 coins, and the tenth starts
  // over.
  const T faces[] = {T::Gems, T::Gems, T::Gems, T::ComingSoon, T::ComingSoon, T::ComingSoon, T::Coins, T::Coins, T::Coins, T::Gems};
  for (size_t i = 0; i < std::size(faces); ++i) {
    SCOPED_TRACE("opening " + std::to_string(i + 1));
    ShopScreen& shop = OpenShop();
    ASSERT_EQ(shop.gemOffers.size(), 1u);
    GemOfferShopElement& offer = *shop.gemOffers[0];
    EXPECT_EQ(offer.shopOfferType, faces[i]);
    EXPECT_EQ(offer.comingSoonContent->activeSelf(), faces[i] == T::ComingSoon);
    EXPECT_EQ(offer.currencyContent->activeSelf(), faces[i] != T::ComingSoon);
    if (faces[i] == T::Coins) {
      EXPECT_EQ(offer.currencyValueText->text, "+" + std::to_string(ShopOfferRules::CoinAmount()) + " coin");
      const double before = Coins();
      ads_->outcome = AdPresenter::Outcome::ClosedEarly;
      ASSERT_TRUE(TapButton(offer.watchAdButton));
      EXPECT_DOUBLE_EQ(Coins(), before) << "a closed ad pays nothing";
      EXPECT_FALSE(offer.watchAdButton->interactable) << "the button waits before it asks for an ad again";
      // The limit turns seconds into frames, so the closed ad may hold the button back for up to
      // 1.5 seconds before the wait counts as failed.
      ASSERT_TRUE(FramesUntil([&offer] { return offer.watchAdButton->interactable; }, static_cast<int>(1.5f / FRAME_TIME)));
      ads_->outcome = AdPresenter::Outcome::Earned;
      ASSERT_TRUE(TapButton(offer.watchAdButton));
      EXPECT_DOUBLE_EQ(Coins(), before + ShopOfferRules::CoinAmount());
      EXPECT_NE(SavedFile().find(std::to_string(static_cast<int>(before) + ShopOfferRules::CoinAmount())), std::string::npos);
      // A condition that is never true makes FramesUntil a plain wait for the given number of
      // frames.
      FramesUntil([] { return false; }, static_cast<int>(2.1f / FRAME_TIME));  // the coins fly in
    }
    // Only the first gem opening watches the ad. No outcome has been set by then, so the default
    // Earned applies and the 100 gems are paid.
    if (faces[i] == T::Gems && i == 0) {
      EXPECT_EQ(offer.currencyValueText->text, "+100 gem");
      const double before = Gems();
      ASSERT_TRUE(TapButton(offer.watchAdButton));
      EXPECT_DOUBLE_EQ(Gems(), before + 100.0);
      // While the gems fly in the UI takes no input: 1.25 s + 0.02 s a gem, counted up to 40.
      FramesUntil([] { return false; }, static_cast<int>(1.9f / FRAME_TIME));
      ASSERT_TRUE(TapButton(shop.backButton));
      EXPECT_EQ(State(), GameState::Shop) << "a tap 1.9 s in is taken by the blocker";
      FramesUntil([] { return false; }, static_cast<int>(0.2f / FRAME_TIME));
    }
    ASSERT_TRUE(TapButton(shop.backButton));
    ASSERT_TRUE(FramesUntil([] { return State() == GameState::MainMenu; }, 60));
    FramesUntil([] { return false; }, 20);
  }
}

// Whether a clip of the game's click group is sounding now, in the scene's own sound pool.
bool ClickSounding() {
  // Without a sound pool or a click group the answer is no, so a case that expects a click fails
  // instead of crashing.
  if (!The::resources || !The::resources->sounds.click || !ObjectPooling::instance) return false;
  const AudioGroup& click = *The::resources->sounds.click;
  for (GameSound* sound : ObjectPooling::instance->audioParent->gameObject().GetComponentsInChildren<GameSound>(true))
    for (const AudioClip* clip : click.clipList)
      if (clip && sound->source.clip() == clip && sound->source.IsSounding()) return true;
  return false;
}

TEST_F(ShopGameTest, PressingTheCurrentTabsButtonDoesNothingNotEvenTheClick) {
  Boot();
  ShopScreen& shop = OpenShop();
  ASSERT_EQ(shop.currentTab->categoryType, Category::CharSkin);
  for (const ShopTabButton* b : shop.shopTabButtons)
    EXPECT_FALSE(b->comingSoonAnimator->gameObject().activeSelf()) << "the shipped tabs are all open: no badge";
  const auto tabButton = [&shop](Category category) {
    for (ShopTabButton* b : shop.shopTabButtons)
      if (b->category == category) return b;
    // The cast gives this return the same type as the one above; a bare nullptr would leave the
    // lambda with two different return types.
    return static_cast<ShopTabButton*>(nullptr);
  };
  // Without this wait the click of the previous press could still be sounding and be taken for one
  // made by the next.
  const auto quiet = [this] { return FramesUntil([] { return !ClickSounding(); }, 120); };

  struct Case {
    Category press;
    bool clicks;
    Category after;
  };
  // The other tab clicks and switches (so the sound is there to hear); its own button again
  // does neither, and the tiles do not appear a second time.
  const Case cases[] = {{Category::CharSkin, false, Category::CharSkin},
                        {Category::Vehicle, true, Category::Vehicle},
                        {Category::Vehicle, false, Category::Vehicle},
                        {Category::Emote, true, Category::Emote},
                        {Category::Emote, false, Category::Emote}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ShopContent::CategoryName(c.press));
    const ShopTab& tab = *shop.currentTab;
    FramesUntil([&tab] {  // the tiles have all appeared
      for (const ShopItem* tile : tab.generatedItems)
        if (!tile->gameObject().activeSelf()) return false;
      return true;
    }, 120);
    ASSERT_TRUE(quiet()) << "the last click is over";
    const ShopTab* before = shop.currentTab;
    // Remembers the tiles that are up before the press. If the tab were opened a second time its
    // tiles would start hidden again, and this list would show it.
    std::vector<const ShopItem*> shown;
    for (const ShopItem* tile : before->generatedItems)
      if (tile->gameObject().activeSelf()) shown.push_back(tile);
    ASSERT_TRUE(TapButton(tabButton(c.press)->button));
    EXPECT_EQ(ClickSounding(), c.clicks);
    EXPECT_EQ(shop.currentTab->categoryType, c.after);
    if (!c.clicks) {
      EXPECT_EQ(shop.currentTab, before);
      for (const ShopItem* tile : shown) EXPECT_TRUE(tile->gameObject().activeSelf()) << "no second appearing";
      EXPECT_TRUE(tabButton(c.press)->activeContent->activeSelf());
    }
  }
}

TEST_F(ShopGameTest, TheBotVisitsTheShopEveryFewLevelsAndBuysWhatItCanAfford) {
  // Two levels before a visit, rich enough for several skins.
  std::ofstream(Storage::DataPath("SaveData.json"), std::ios::binary | std::ios::trunc) << R"({"saveVersion": "0.4",
    "levelPack": {"overallLevel": 2, "tutorialLevel": 3, "allTutorialsFinished": true, "basicLevel": 2},
    "currency": [{"currencyType": 0, "amount": 1400}, {"currencyType": 1, "amount": 35}],
    "showedRateUs": true, "freshInstall": false})";
  InitServices();
  ShopBot::visits = true;
  HeadlessPlatform platform(FRAME_TIME);
  BotSession session(*engine_, platform);
  Game::RegisterScenes(*engine_);
  Game::Boot(*engine_);
  ASSERT_TRUE(session.ReachMainMenu(30.0f));
  const std::vector<std::string> vehiclesBefore = Var::gameSaveData().unlockedVehicles;
  const std::vector<std::string> ridersBefore = Var::gameSaveData().unlockedCharSkins;
  int visitedAt = -1;
  // Runs during play, so the wallet is checked throughout the visit and not only at its end.
  // visitedAt keeps the level of the first frame spent in the shop; -1 means there has been none.
  // The observer returns false once a check has failed.
  session.SetFrameObserver([&] {
    if (State() == GameState::Shop && visitedAt < 0) visitedAt = Var::gameSaveData().levelPack.overallLevel;
    EXPECT_GE(Coins(), 0.0);
    EXPECT_GE(Gems(), 0.0);
    return !HasFailure();
  });
  for (int i = 0; i < 2; ++i) {
    const BotSession::LevelResult r = session.PlayLevel();
    SCOPED_TRACE(BotSession::ResultLine(r));
    // Winning or losing does not matter here; the one outcome that fails the test is a level that
    // gets stuck.
    ASSERT_NE(r.outcome, BotSession::Outcome::Stuck) << "a shop visit must not hold up the level";
    ASSERT_TRUE(session.ReachMainMenu(BotSession::MENU_LIMIT_SECONDS));
  }
  EXPECT_EQ(visitedAt, ShopBot::VISIT_EVERY) << "the visit comes on the level divisible by the period";
  EXPECT_EQ(ShopBot::counts().visits, 1);
  const GameSaveData& save = Var::gameSaveData();
  // Counts how far the two owned lists have grown together. Comparing that with the bot's own
  // count below catches a purchase that delivered nothing as well as an item that was not counted.
  const int bought = static_cast<int>(save.unlockedVehicles.size() - vehiclesBefore.size() + save.unlockedCharSkins.size() -
                                      ridersBefore.size());
  EXPECT_GE(bought, 2) << "coins for a vehicle and a rider at least";
  EXPECT_EQ(ShopBot::counts().purchases, bought);
  // What is left would not buy the cheapest skin still for sale in either currency.
  for (const PawnSkin* skin : PawnSkin::AllSkins())
    if (skin->unlockCondition == InventoryItem::UnlockConditionType::Currency && !Owns(save.unlockedVehicles, skin->itemName()))
      EXPECT_GT(skin->price, Var::gameSaveData().GetCurrency(skin->currencyType)) << skin->itemName();
  // The next race rides what was bought last.
  ASSERT_NE(The::player, nullptr);
  EXPECT_EQ(WornVehicle(), save.currentSkinName);
  EXPECT_TRUE(Owns(save.unlockedVehicles, save.currentSkinName));
}

}  // namespace
}  // namespace velora
