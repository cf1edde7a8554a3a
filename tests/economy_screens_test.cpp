// The economy played through its screens by the bot, with the game's own wiring and content,
// over the three ways an ad can end: balances, experience and unlocks move by the rules, never
// below zero, every change is in the file at once, and the counters show what the file holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/storage/json_record.hpp"
#include "engine/storage/storage.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/scene/game.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/economy/chest_game_screen.hpp"
#include "game/economy/currency_ui.hpp"
#include "game/economy/economy_bot.hpp"
#include "game/economy/level_complete_screen.hpp"
#include "game/economy/number_format.hpp"
#include "game/economy/wallet.hpp"
#include "game/scene/bot_session.hpp"
#include "game/screens/menu_screen.hpp"
#include "game/services/orvanta.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_layers.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_model_view.hpp"
#include "game/economy/economy_preview.hpp"
#include "game/economy/reward_pop_up.hpp"
#include "game/track/resource_manager.hpp"
#include "game/track/environment.hpp"
#include "game/world/world.hpp"
#include "game/util/audio_group.hpp"
#include "game/util/game_sound.hpp"
#include "game/util/object_pooling.hpp"
#include "support/game_fixture.hpp"
#include "support/sounding.hpp"

#include <algorithm>
#include <set>

namespace velora::test {
namespace {

using Outcome = AdPresenter::Outcome;
using Type = CurrencyUI::CurrencyType;

constexpr int LEVELS = 9;  // the practice level, races, a bonus level, chest games on the way

// Plays the same run once per ad outcome. Check runs as the session's frame observer and gathers
// the sounds, ledgers and ad counts that the test judges at the end.
class EconomyGameTest : public GameFixture, public ::testing::WithParamInterface<Outcome> {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    GameLogic::SetLinks(nullptr);
    PublisherSettings settings;
    // The single scripted outcome goes into the settings before the services start, so the ads of
    // a run end the same way.
    settings.adOutcomes = {GetParam()};
    Orvanta::configure(settings, VELORA_CONTENT_DIR);
    Orvanta::init(OrvantaConfig{});
    // A fixed seed makes races and rewards repeat, so a failure can be reproduced.
    Random::Global().Seed(11);
    // The bot's counts are static and would otherwise carry over from the previous outcome's run.
    EconomyBot::counts() = EconomyBot::Counts();
    // Every saved payment, in order.
    Wallet::SetObserver([this](Type type, double change) { (type == Type::Gems ? gemsLedger_ : coinsLedger_) += change; });
  }
  void TearDown() override {
    // The observer captures this fixture, so it must be removed before the fixture is destroyed,
    // or a later payment would write into freed memory.
    Wallet::SetObserver(nullptr);
    GameFixture::TearDown();
  }

  static GameSaveData Saved() {
    const auto text = Storage::ReadText(Storage::DataPath(GameSaveData::FILE_NAME));
    // Before the first save there is no file yet; that reads as a new save.
    return text ? json_record::FromText<GameSaveData>(*text) : GameSaveData();
  }

  // What must hold after every frame.
  void Check() {
    ++frames_;
    NoteSounding(heard_);
    GameSaveData& memory = Var::gameSaveData();
    ASSERT_GE(memory.GetCurrency(Type::Coins), 0);
    ASSERT_GE(memory.GetCurrency(Type::Gems), 0);
    // Frames also run before a scene has created the game logic, so it may be null here.
    const GameLogic::GameState state = The::gameLogic ? The::gameLogic->CurrentGameState() : GameLogic::GameState::None;
    const bool racing = state == GameLogic::GameState::Gameplay;
    // Coins picked up in the race are kept in memory until the race is reported (the finish
    // saves them with the progression); from then on every change is saved at once.
    const LevelCompleteScreen* complete = MenuScreen::FindMenuScreen<LevelCompleteScreen>();
    const bool raceSaved = state == GameLogic::GameState::MainMenu ||
                           (state == GameLogic::GameState::LevelComplete && complete && complete->racePaid);
    // Reading and parsing the file is the costly part, so it is done every tenth frame; the
    // cheaper checks run on each one.
    if (frames_ % 10 == 0) {
      GameSaveData file = Saved();
      ASSERT_EQ(file.GetCurrency(Type::Gems), memory.GetCurrency(Type::Gems)) << "a gem change not saved at once";
      if (raceSaved) ASSERT_EQ(file.GetCurrency(Type::Coins), memory.GetCurrency(Type::Coins)) << "a coin change not saved";
      ASSERT_EQ(file.experience, memory.experience);
      ASSERT_EQ(file.xpLevel, memory.xpLevel);
      ASSERT_EQ(file.unlockedVehicles, memory.unlockedVehicles);
      ASSERT_EQ(file.unlockedCharSkins, memory.unlockedCharSkins);
      ASSERT_EQ(file.unlockedAdSkins, memory.unlockedAdSkins);
      // Buying any one of the three upgrades without saving it makes these sums differ.
      ASSERT_EQ(file.speedUpgradeLevel + file.flipRewardUpgradeLevel + file.startBoostUpgradeLevel,
                memory.speedUpgradeLevel + memory.flipRewardUpgradeLevel + memory.startBoostUpgradeLevel);
    }
    // Once nothing is in flight the counters show the balances.
    CurrencyUI* display = CurrencyUI::Current();
    // The counter may lag behind the balance while units are held back or icons still fly, and
    // coins change during a race, so the texts are compared only when all of that has settled and
    // the display is visible.
    if (display && display->gameObject().activeInHierarchy() && !racing && Wallet::HeldBack(Type::Gems) == 0 && Wallet::HeldBack(Type::Coins) == 0 &&
        display->iconsInFlight() == 0) {
      ASSERT_EQ(display->gemsText->text, ShortNumber(memory.GetCurrency(Type::Gems)));
      ASSERT_EQ(display->coinsText->text, ShortNumber(memory.GetCurrency(Type::Coins)));
    }
    if (LevelCompleteScreen* screen = MenuScreen::FindMenuScreen<LevelCompleteScreen>()) {
      // Each level complete screen has its own ad flow that counts from zero, so the total is the
      // sum before this screen plus its current count. With 2 grants so far, a new screen first
      // gives max(2, 0 + 0) = 2, the base then becomes 2, and its first grant makes 3.
      granted_ = std::max(granted_, lastGranted_ + screen->adFlow().granted());
      declined_ = std::max(declined_, lastDeclined_ + screen->adFlow().declined());
      if (screen != lastScreen_) {
        lastGranted_ = granted_;
        lastDeclined_ = declined_;
        lastScreen_ = screen;
      }
    }
  }

  std::set<std::string> heard_;  // the sound groups heard over the run
  double gemsLedger_ = 0.0;
  double coinsLedger_ = 0.0;
  int frames_ = 0;
  int granted_ = 0, declined_ = 0, lastGranted_ = 0, lastDeclined_ = 0;
  const LevelCompleteScreen* lastScreen_ = nullptr;
};

}  // namespace

TEST_P(EconomyGameTest, TheBotPlaysTheEconomyAndTheSaveAlwaysMatches) {
  HeadlessPlatform platform(FRAME_TIME);
  BotSession session(*engine_, platform);
  // A failed ASSERT inside Check only leaves Check, so the observer returns false to make the
  // session stop.
  session.SetFrameObserver([this] {
    Check();
    return !HasFatalFailure();
  });
  Game::RegisterScenes(*engine_);
  Game::Boot(*engine_);
  ASSERT_TRUE(session.ReachMainMenu(30.0f));
  const double startCoins = Var::gameSaveData().GetCurrency(Type::Coins);
  int won = 0;
  for (int i = 0; i < LEVELS && !HasFatalFailure(); ++i) {
    const BotSession::LevelResult r = session.PlayLevel();
    SCOPED_TRACE(BotSession::ResultLine(r));
    // Losing a level is allowed; being stuck is not, since the bot could not go on from there.
    ASSERT_NE(r.outcome, BotSession::Outcome::Stuck);
    won += r.outcome == BotSession::Outcome::Won;
    ASSERT_TRUE(session.ReachMainMenu(BotSession::MENU_LIMIT_SECONDS));
  }
  const GameSaveData file = Saved();
  // The run begins without gems, so the ledger of changes alone must add up to the final gem
  // balance, with any fraction cut off.
  GameSaveData copy = file;
  // Nothing paid was lost and nothing else moved the gems.
  EXPECT_DOUBLE_EQ(copy.GetCurrency(Type::Gems), std::floor(gemsLedger_));
  EXPECT_GT(gemsLedger_, 0.0) << "the places paid gems";
  // Points restart at 0 with each level, so every finished level counts as one full goal. With a
  // goal of 140, one level and 20 points make 160.
  EXPECT_GT(file.xpLevel * Var::GetNextRewardGoal() + file.experience, 0) << "the races paid experience";
  const EconomyBot::Counts& counts = EconomyBot::counts();
  switch (GetParam()) {
    case Outcome::Earned:
      EXPECT_GT(granted_, 0) << "watched ads paid their extras";
      break;
    case Outcome::ClosedEarly:
      // Needed beside the next check: zero grants would also be the result if the bot had never
      // pressed an offer.
      EXPECT_GT(declined_, 0) << "the bot pressed the offers";
      EXPECT_EQ(granted_, 0) << "an ad closed early pays nothing";
      break;
    case Outcome::Unavailable:
      EXPECT_EQ(granted_, 0);
      EXPECT_EQ(counts.adsPressed, 0) << "no offer can be pressed without an ad";
      break;
  }
  EXPECT_GE(won, 3);
  (void)startCoins;
  // The screens sound through the game's own groups.
  for (const char* group : {"raceWon", "currencyExplosion", "currencyCount", "rewardProgressAppear", "progressBarBleep"})
    EXPECT_EQ(heard_.count(group), 1u) << group << " never sounded";
  // Chest games and upgrades depend on how the run goes, so their sounds are required only if they
  // took place.
  if (counts.chestsOpened > 0)
    for (const char* group : {"chestGameScreenOpen", "countChestKey", "chestGridAppear", "openChest"})
      EXPECT_EQ(heard_.count(group), 1u) << group << " never sounded in a chest game";
  if (counts.upgradesBought > 0) EXPECT_EQ(heard_.count("upgrade"), 1u) << "a bought upgrade made no sound";
}

// The reward pop-up shows the skin's own turning model, drawn by the UI, with the game's
// catalog and skins; the bot claims it as a person would, and the skin goes on with its sound.
class EconomyModelTest : public GameFixture {};

TEST_F(EconomyModelTest, TheRewardPopUpShowsTheSkinsModelInTheUiAndItsClaimSounds) {
  GameLogic::SetLinks(nullptr);
  InitServices();
  HeadlessPlatform platform(FRAME_TIME);
  BotSession session(*engine_, platform);
  Game::RegisterScenes(*engine_);
  Game::Boot(*engine_);
  ASSERT_TRUE(session.ReachMainMenu(30.0f));
  // Opens the pop-up straight from the main menu, without playing levels until a reward is due.
  ASSERT_TRUE(EconomyPreview::Open("rewardPopUp"));  // a Surfboard
  RewardPopUp* popUp = MenuScreen::FindMenuScreen<RewardPopUp>();
  ASSERT_NE(popUp, nullptr);
  // The pop-up gets one frame to put its model in place before the slot is inspected.
  ASSERT_TRUE(session.RunFrame());
  ASSERT_NE(popUp->itemModelView, nullptr);
  const Transform& slot = popUp->itemModelView->transform();
  ASSERT_EQ(slot.childCount(), 1) << "one model in the slot";
  const GameObject& model = slot.GetChild(0)->gameObject();
  EXPECT_EQ(model.name, "Surfboard");
  std::vector<MeshRenderer*> renderers;
  model.GetComponentsInChildren(renderers);
  ASSERT_FALSE(renderers.empty()) << "the model has meshes";
  // The layer is checked on every mesh below the model, since setting it on the root alone would
  // leave its children on their old layer.
  for (const MeshRenderer* r : renderers) EXPECT_EQ(r->gameObject().layer, RenderLayers::UI) << "the world's cameras leave it out";
  EXPECT_GT(popUp->itemModelView->turnSpeed, 0.0f) << "a vehicle turns";
  ASSERT_NE(popUp->itemStandIn, nullptr);
  EXPECT_FALSE(popUp->itemStandIn->activeSelf()) << "the star stands in only without a model";

  std::set<std::string> heard;
  // The limit of 300 frames turns a bot that never claims into a failed expectation instead of an
  // endless loop. The pop-up is still read after it closes, so closing must not destroy it.
  for (int i = 0; i < 300 && popUp->isOpen(); ++i) {
    ASSERT_TRUE(session.RunFrame());
    // Sounds are collected after every frame, because a short one may be over by the end of the
    // loop.
    NoteSounding(heard);
  }
  EXPECT_FALSE(popUp->isOpen()) << "the bot claimed the reward";
  EXPECT_EQ(heard.count("rewardPopup"), 1u) << "the claim button comes with the pop-up's sound";
  EXPECT_EQ(heard.count("skinChange"), 1u) << "the skin goes on with its sound";
  const GameSaveData& save = Var::gameSaveData();
  // Claiming must both put the skin on and add it to the owned vehicles; checking only one would
  // miss a skin that is worn but not owned.
  EXPECT_EQ(save.currentSkinName, "Surfboard");
  EXPECT_NE(std::find(save.unlockedVehicles.begin(), save.unlockedVehicles.end(), "Surfboard"), save.unlockedVehicles.end());
}

// The level complete screen darkens its edges in the colour the stage's content gives it.
TEST_F(EconomyModelTest, TheLevelCompleteVignetteTakesTheStagesColour) {
  GameLogic::SetLinks(nullptr);
  InitServices();
  HeadlessPlatform platform(FRAME_TIME);
  BotSession session(*engine_, platform);
  Game::RegisterScenes(*engine_);
  Game::Boot(*engine_);
  ASSERT_TRUE(session.ReachMainMenu(30.0f));
  ASSERT_NE(The::world, nullptr);
  ASSERT_NE(The::world->currentVariation, nullptr);
  // Copied by value before the screen opens, so the comparison below does not depend on what
  // happens to the stage afterwards.
  const Vec4 stage = The::world->currentVariation->vignetteColor;
  // Guards the later comparison: if the stage used plain black, a vignette that never took the
  // stage's colour could match by chance.
  EXPECT_NE(stage, Vec4(0.0f, 0.0f, 0.0f, 1.0f)) << "the shipped stage names its own vignette colour";
  ASSERT_TRUE(EconomyPreview::Open("levelComplete"));
  ASSERT_TRUE(session.RunFrame());
  LevelCompleteScreen* screen = MenuScreen::FindMenuScreen<LevelCompleteScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->isOpen());
  ASSERT_NE(screen->vignette, nullptr);
  EXPECT_EQ(screen->vignette->color, stage);
  // The right colour proves nothing on a hidden image, so the vignette must also be active along
  // with its parents.
  EXPECT_TRUE(screen->vignette->gameObject().activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(AdOutcomes, EconomyGameTest,
                         ::testing::Values(Outcome::Earned, Outcome::ClosedEarly, Outcome::Unavailable),
                         [](const ::testing::TestParamInfo<Outcome>& info) {
                           // The outcome's name becomes part of the test's name, so it must be
                           // unique and made only of letters, digits or underscores, as GoogleTest
                           // requires.
                           return std::string(AdPresenter::OutcomeName(info.param));
                         });

}  // namespace velora::test
