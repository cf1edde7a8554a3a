// The main menu's skin offer as the game builds it, over the content it ships: when an offer
// is made (chance, upgrade offers, the ad's availability, what the wallet covers), how long it
// stays, when it ends, and what taking it does: the reward pop-up with the skin for a price
// or an ad; a price the wallet no longer covers is refused and changes nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/input/input.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/storage/storage.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/economy/reward_pop_up.hpp"
#include "game/economy/upgrade_button.hpp"
#include "game/racing/skins/inventory_item.hpp"
#include "game/scene/game.hpp"
#include "game/services/ad_presenter.hpp"
#include "game/services/orvanta.hpp"
#include "game/shop/skin_attention_button.hpp"
#include "game/ui/game_ui.hpp"
#include "game/ui/main_menu.hpp"
#include "support/game_fixture.hpp"

namespace velora {
namespace {

using GameState = GameLogic::GameState;
// The input state and the UI update are given this same size, so the screen point Tap computes
// falls on the button it was computed from.
constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

// Answers None until the game logic exists, which lets Boot poll it from the first frame on.
GameState State() { return The::gameLogic ? The::gameLogic->CurrentGameState() : GameState::None; }

// Gives its answer inside Present, before Present returns, so the result of an ad is known within
// the tap that asked for it. A test therefore sets the outcome before it taps.
class ScriptedAds : public AdPresenter {
 public:
  Outcome outcome = Outcome::Earned;
  bool available = true;
  // The switch does not touch interstitials: they count as available even when it is false.
  bool IsAvailable(Kind kind, const std::string&) override { return kind == Kind::Interstitial || available; }
  void Present(Kind, const std::string&, Done done) override { done(outcome); }
  void ShowBanner() override {}
};

// Only the level and the coins vary; the second currency is fixed at 0, so a price offer can be
// covered by coins alone.
std::string Save(int level, int coins) {
  return R"({"saveVersion": "0.4", "levelPack": {"overallLevel": )" + std::to_string(level) +
         R"(, "tutorialLevel": 3, "allTutorialsFinished": true, "basicLevel": 3},
  "currency": [{"currencyType": 0, "amount": )" + std::to_string(coins) + R"(}, {"currencyType": 1, "amount": 0}],
  "showedRateUs": true, "freshInstall": false})";
}

// Runs the booted game frame by frame with taps fed through the input state. A test calls Boot,
// sets what should decide the offer, clears the offer state, and then opens the menu again with
// VisitMenu.
class SkinOfferTest : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    GameLogic::SetLinks(nullptr);
    Input::State().SetScreenSize(WIDTH, HEIGHT);
    // The UI is updated from within the engine's frame, so a tap reaches a button only when a
    // frame runs. The hook keeps a pointer to this fixture and uses its ui_.
    engine_->AddFrameHook([this] { ui_.Update(engine_->scene(), Vec2(WIDTH, HEIGHT), Input::State()); });
  }
  // The input frame is closed before the engine runs, because the hook reads the input during
  // engine_->Frame.
  void Frame() {
    InputState& input = Input::State();
    input.BeginFrame();
    input.EndEvents(FRAME_TIME);
    engine_->Frame(FRAME_TIME);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Press and release go into two separate frames, so the UI sees the pointer down before it sees
  // it up. The point is the centre of the button's rect, converted by the canvas above it; the
  // button needs both a RectTransform and a parent Canvas, as neither is checked for null.
  void Tap(const UiButton& button) {
    const RectTransform* rect = button.gameObject().GetComponent<RectTransform>();
    const Vec2 p = button.gameObject().GetComponentInParent<Canvas>()->CanvasToScreen(rect->rect().center());
    InputState& input = Input::State();
    input.BeginFrame();
    input.PointerMove(p.x, p.y);
    input.PointerDown();
    input.EndEvents(FRAME_TIME);
    engine_->Frame(FRAME_TIME);
    input.BeginFrame();
    input.PointerUp();
    input.EndEvents(FRAME_TIME);
    engine_->Frame(FRAME_TIME);
  }
  // The save is on disk before anything starts, and the chance and the ad presenter are set
  // between InitServices and Game::Boot, so the first opening of the menu already runs with them.
  void Boot(int level, int coins, float chance) {
    std::ofstream(Storage::DataPath("SaveData.json"), std::ios::binary | std::ios::trunc) << Save(level, coins);
    InitServices();
    Orvanta::gameConfig().menuAttentionButtonShowChance = chance;
    ads_ = std::make_shared<ScriptedAds>();
    Orvanta::setAdPresenter(ads_);
    Game::RegisterScenes(*engine_);
    Game::Boot(*engine_);
    // Stops at the first frame that reaches the main menu; 1200 frames is the limit after which
    // the assertion below fails instead of the loop running on.
    for (int i = 0; i < 1200 && State() != GameState::MainMenu; ++i) Frame();
    ASSERT_EQ(State(), GameState::MainMenu);
    Frames(2);
    ASSERT_NE(The::gameUI->mainMenu->skinAttentionButton, nullptr) << "the shop gives the menu its skin offer";
  }
  // The main menu opens again, as after the shop or the next level.
  void VisitMenu() {
    // Closing everything first makes the following Open a real opening, and it is at an opening
    // that an offer is made, kept or ended.
    MenuScreen::CloseAll(true, false);
    MenuScreen::Open(The::gameUI->mainMenu, false);
    Frames(2);
  }
  // The cast is needed to reach the members of the concrete button. It is dereferenced unchecked,
  // so call this only after Boot has found the button.
  SkinAttentionButton& Offer() { return *dynamic_cast<SkinAttentionButton*>(The::gameUI->mainMenu->skinAttentionButton); }
  bool Shown() { return Offer().gameObject().activeInHierarchy(); }

  UiSystem ui_;
  // Shared with Orvanta, so a test can change the availability and the outcome after the game has
  // booted.
  std::shared_ptr<ScriptedAds> ads_;
};

TEST_F(SkinOfferTest, TheOfferIsChosenByTheAdsAvailabilityAndWhatTheWalletCovers) {
  struct Case {
    const char* name;
    int level;
    int coins;
    bool adAvailable;
    int upgradeOffer;  // an upgrade button's ad offer showing
    bool shown;
    const char* kind;  // "ad" (an item for an ad), "price", "pouch" or "" for none
  };
  // The first and third rows differ only in the ad, and the last has both coins and an ad, so
  // nothing but the upgrade offer can hold it back.
  const Case cases[] = {
      {"an ad to watch: a skin unlockable by an ad now", 12, 0, true, 0, true, "ad"},
      {"no ad, coins for a skin", 12, 650, false, 0, true, "price"},
      {"no ad, no coins: the pouch needs an ad", 12, 0, false, 0, false, ""},
      {"an ad but nothing ad-unlockable: the gem pouch", 5, 0, true, 0, true, "pouch"},
      {"an upgrade offer is showing", 12, 650, true, 1, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case needs a game booted from its own save, so the fixture is taken down and set up
    // again. The first round undoes the set-up made by the test framework, and the last set-up is
    // left for its final TearDown.
    TearDown();
    SetUp();
    Boot(c.level, c.coins, 1.0f);
    ads_->available = c.adAvailable;
    UpgradeButton::upgradeAdShowCount = c.upgradeOffer;
    // Boot has already opened the menu, with the ad available, and may have chosen an offer there.
    // It is forgotten here, after the case's conditions are set, so that the next opening decides
    // by them.
    SkinAttentionButton::ResetRunState();
    VisitMenu();
    // The count is static and would outlive this case. It is put back before the checks, since a
    // failed assertion or the continue below would skip a later reset.
    UpgradeButton::upgradeAdShowCount = 0;
    EXPECT_EQ(Shown(), c.shown);
    if (!c.shown) continue;
    ASSERT_TRUE(SkinAttentionButton::attentionItem.has_value());
    const SkinAttentionButton::Offer offer = *SkinAttentionButton::attentionItem;
    const InventoryItem* item = SkinAttentionButton::ItemOf(offer);
    const std::string kind = c.kind;
    EXPECT_EQ(offer.gemPouch, kind == "pouch");
    // The pouch is paid for with an ad as well, so the ad content shows for both kinds and only a
    // price offer shows the currency content.
    EXPECT_EQ(Offer().adContent->activeSelf(), kind != "price");
    EXPECT_EQ(Offer().currencyContent->activeSelf(), kind == "price");
    if (kind == "ad") {
      ASSERT_NE(item, nullptr);
      EXPECT_TRUE(item->IsUnlocked());
    } else if (kind == "price") {
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->unlockCondition, InventoryItem::UnlockConditionType::Currency);
      EXPECT_LE(item->price, c.coins);
      EXPECT_EQ(item->currencyType, Currency::CurrencyType::Coins);
    }
  }
}

TEST_F(SkinOfferTest, AnOfferStaysItsVisitsWithTheSameItemAndEndsWhenBoughtElsewhere) {
  Boot(12, 650, 1.0f);
  ads_->available = false;
  SkinAttentionButton::ResetRunState();
  const int stay = Orvanta::gameConfig().menuAttentionStayCount;
  // With fewer than two visits the loop below would not run, and nothing would show that the offer
  // stays.
  ASSERT_GE(stay, 2);
  VisitMenu();
  ASSERT_TRUE(Shown());
  const SkinAttentionButton::Offer first = *SkinAttentionButton::attentionItem;
  Orvanta::gameConfig().menuAttentionButtonShowChance = 0.0f;  // from now on only the running offer shows
  // Starts at 2 because the opening above was the first visit. With a stay count of 3 the loop
  // makes visits 2 and 3, and the one after it is the fourth, which finds the offer over.
  for (int visit = 2; visit <= stay; ++visit) {
    SCOPED_TRACE(visit);
    VisitMenu();
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(*SkinAttentionButton::attentionItem == first);
    EXPECT_EQ(SkinAttentionButton::skinAttentionShowCont, visit);
  }
  VisitMenu();
  EXPECT_FALSE(Shown()) << "shown its visits";
  EXPECT_FALSE(SkinAttentionButton::attentionItem.has_value());

  // A new offer, then the skin is bought elsewhere: it ends at the next opening.
  Orvanta::gameConfig().menuAttentionButtonShowChance = 1.0f;
  VisitMenu();
  ASSERT_TRUE(Shown());
  // A copy, because the opening that ends the offer empties attentionItem.
  const SkinAttentionButton::Offer second = *SkinAttentionButton::attentionItem;
  // The skin's name is added to an owned list next, which makes sense only for an offer that is a
  // skin.
  ASSERT_FALSE(second.gemPouch);
  (second.characterSkin ? Var::gameSaveData().unlockedCharSkins : Var::gameSaveData().unlockedVehicles).push_back(second.name);
  // The chance is still 1 here, so this also shows that the opening that ends an offer does not
  // start another.
  VisitMenu();
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(SkinAttentionButton::attentionItem.has_value());
}

TEST_F(SkinOfferTest, TakingAPriceOfferPaysAndOpensTheRewardPopUpAndAPriceNoLongerCoveredIsRefused) {
  Boot(12, 650, 1.0f);
  ads_->available = false;
  SkinAttentionButton::ResetRunState();
  VisitMenu();
  ASSERT_TRUE(Shown());
  const SkinAttentionButton::Offer offer = *SkinAttentionButton::attentionItem;
  const InventoryItem* item = SkinAttentionButton::ItemOf(offer);
  ASSERT_NE(item, nullptr);
  RewardPopUp* popUp = MenuScreen::FindMenuScreen<RewardPopUp>();
  ASSERT_NE(popUp, nullptr);

  // The coins went elsewhere since the offer was chosen: refused, nothing spent, no pop-up.
  GameSaveData& save = Var::gameSaveData();
  // Leaves exactly one coin less than the price. For a price of 500 it takes 650 - 499 = 151 and
  // leaves 499.
  save.AddCurrency(Currency::CurrencyType::Coins, -(650.0 - (item->price - 1)));
  const double short_ = save.GetCurrency(Currency::CurrencyType::Coins);
  ASSERT_LT(short_, item->price);
  Tap(*Offer().button);
  EXPECT_DOUBLE_EQ(save.GetCurrency(Currency::CurrencyType::Coins), short_) << "never a negative balance";
  EXPECT_FALSE(popUp->isOpen());
  EXPECT_EQ(Offer().notEnoughText->text, "Not enough coins");
  EXPECT_TRUE(Shown()) << "the offer stays";

  // With the coins back it pays and the pop-up presents the skin; its claim owns and wears it.
  save.AddCurrency(Currency::CurrencyType::Coins, item->price);
  // The wallet held price - 1 and got the price on top: 499 + 500 = 999 in the same example, of
  // which 499 must remain after paying.
  const double before = save.GetCurrency(Currency::CurrencyType::Coins);
  Tap(*Offer().button);
  EXPECT_DOUBLE_EQ(save.GetCurrency(Currency::CurrencyType::Coins), before - item->price);
  EXPECT_TRUE(popUp->isOpen());
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(SkinAttentionButton::attentionItem.has_value()) << "taken: the offer is over";
  // Gives the pop-up time to bring up its claim button, which must be active before it can be
  // tapped.
  Frames(60);
  ASSERT_TRUE(popUp->claimButton->gameObject().activeInHierarchy());
  Tap(*popUp->claimButton);
  Frames(10);
  // Riders and vehicles are owned in separate lists, and the offer's own flag tells which one to
  // search.
  const std::vector<std::string>& owned = offer.characterSkin ? save.unlockedCharSkins : save.unlockedVehicles;
  EXPECT_NE(std::find(owned.begin(), owned.end(), offer.name), owned.end());
}

TEST_F(SkinOfferTest, AnAdOfferOpensThePopUpOnlyForAWatchedAd) {
  // With no coins no price can be covered, so the offer has to be one that an ad pays for.
  Boot(12, 0, 1.0f);
  ads_->available = true;
  SkinAttentionButton::ResetRunState();
  VisitMenu();
  ASSERT_TRUE(Shown());
  RewardPopUp* popUp = MenuScreen::FindMenuScreen<RewardPopUp>();
  ASSERT_NE(popUp, nullptr);
  ads_->outcome = AdPresenter::Outcome::ClosedEarly;
  Tap(*Offer().button);
  EXPECT_FALSE(popUp->isOpen());
  EXPECT_FALSE(Shown()) << "declined by a failed ad: the offer is over";
  EXPECT_FALSE(SkinAttentionButton::attentionItem.has_value());

  // The failed ad ended the first offer, so this opening makes a new one, again certain at a
  // chance of 1.
  VisitMenu();
  ASSERT_TRUE(Shown());
  ads_->outcome = AdPresenter::Outcome::Earned;
  Tap(*Offer().button);
  EXPECT_TRUE(popUp->isOpen());
  EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace velora
