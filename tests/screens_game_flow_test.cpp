// The game's screens as a player meets them, driven by pointer and back key alone through the
// scene the game builds: loading -> main menu -> race -> level complete -> next level; the back
// key on every screen; the main menu's rules (first launch, bonus levels, the hint, the rating
// prompt); the currency display's delayed hide.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_text.hpp"
#include "engine/storage/storage.hpp"
#include "game/ui/in_game_screen.hpp"
#include "game/scene/game.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/the.hpp"
#include "game/economy/currency_ui.hpp"
#include "game/core/var.hpp"
#include "game/track/velora_initializer.hpp"
#include "game/racing/bot/bot.hpp"
#include "game/screens/menu_screen.hpp"
#include "game/screens/screen_widgets.hpp"
#include "game/screens/ui_root_parts.hpp"
#include "game/services/orvanta.hpp"
#include "game/ui/game_ui.hpp"
#include "game/ui/hud_ui.hpp"
#include "game/ui/loading_ui.hpp"
#include "game/ui/main_menu.hpp"
#include "support/screen_game_fixture.hpp"

namespace velora {
namespace {

using GameState = GameLogic::GameState;

// A screen of a later system, with a button that goes back, registered under the UI root.
void AddStandInScreen(const char* name) {
  UiRootParts::Add(std::string("test ") + name, 500, [name](RectTransform& root) {
    MenuScreen& screen = ScreenWidgets::CreateScreen<MenuScreen>(root, name);
    RectTransform& rect = *screen.gameObject().GetComponent<RectTransform>();
    ScreenWidgets::Panel(rect, "Panel");
  });
}

class ScreensGameTest : public test::ScreenGameFixture {
 protected:
  void TearDown() override {
    for (const char* name : {"ExitGameScreen", "OptionsScreen", "DuelsScreen", "RateUsScreen"})
      UiRootParts::Remove(std::string("test ") + name);
    GameFixture::TearDown();
  }
  bool Boot() {
    InitServices();
    return BootGame();
  }
  static MenuScreen* Screen(const char* name) { return MenuScreen::GetByName(name); }
  static bool Shown(const UiButton* button) { return button && button->gameObject().activeInHierarchy(); }
};

const char* PRACTICE_DONE = R"({"saveVersion": "0.4",
  "levelPack": {"overallLevel": 3, "tutorialLevel": 3, "allTutorialsFinished": true, "basicLevel": 0},
  "showedRateUs": true, "freshInstall": false})";

TEST_F(ScreensGameTest, APlayerTapsFromTheLoadingScreenThroughARaceToTheNextLevel) {
  InitServices();
  Game::RegisterScenes(*engine_);
  Game::Boot(*engine_);
  // The loading screen draws its bar through both phases.
  float drawnFill = 0.0f;
  ASSERT_TRUE(FramesUntil([&] {
    if (LoadingUI* loading = engine_->scene().FindObjectOfType<LoadingUI>(); loading && loading->loadingBar) {
      EXPECT_FLOAT_EQ(loading->loadingBar->fillAmount, loading->loadingBarFill);
      drawnFill = std::max(drawnFill, loading->loadingBar->fillAmount);
    }
    return State() == GameState::MainMenu;
  }, 1200));
  EXPECT_GT(drawnFill, LoadingUI::INITIALISATION_SHARE);
  Frame();

  GameUI& ui = *The::gameUI;
  ASSERT_NE(ui.mainMenu, nullptr);
  EXPECT_EQ(MenuScreen::currentMenu, static_cast<MenuScreen*>(ui.mainMenu));
  EXPECT_FALSE(ui.hud->placeText->gameObject().activeInHierarchy()) << "the menu hides the race's HUD";
  const int level = Var::gameSaveData().levelPack.overallLevel;

  // The start area takes the tap; the race screen and the HUD come up.
  ASSERT_TRUE(TapButton("StartArea"));
  EXPECT_EQ(State(), GameState::Gameplay);
  EXPECT_EQ(MenuScreen::currentMenu, static_cast<MenuScreen*>(ui.ingameScreen));
  EXPECT_TRUE(ui.hud->progressBarObject->activeInHierarchy());

  // The bot rides the race (by the same touches) to the finish.
  racing_ = true;
  ASSERT_TRUE(FramesUntil([] { return State() == GameState::LevelComplete; }, 120 * 60));
  racing_ = false;
  Frame([](InputState& in) { in.PointerUp(); });  // the rider's thumb comes off the screen
  MenuScreen* complete = Screen(GameUI::LEVEL_COMPLETE_SCREEN);
  ASSERT_NE(complete, nullptr);
  EXPECT_TRUE(complete->open);
  // Nothing to tap until the race is reported: going on earlier would lose the won race. The
  // first level is the practice race: its panel goes on with its continue button.
  Vec2 unused;
  EXPECT_FALSE(Find("ContinueButton", unused));
  ASSERT_TRUE(FramesUntil([&] { return Find("ContinueButton", unused); }, 10 * 60));
  EXPECT_EQ(Var::gameSaveData().levelPack.overallLevel, level + 1) << "the first race is won and reported";

  const int loads = engine_->scenes().loadCount();
  ASSERT_TRUE(TapButton("ContinueButton"));
  ASSERT_TRUE(FramesUntil([&] { return engine_->scenes().loadCount() > loads && State() == GameState::MainMenu; }, 600));
  Frame();
  EXPECT_NE(The::gameUI, nullptr);
  EXPECT_EQ(MenuScreen::currentMenu, static_cast<MenuScreen*>(The::gameUI->mainMenu)) << "the next level opens on its main menu";
}

TEST_F(ScreensGameTest, TheBackKeyOnEveryScreen) {
  // The shop is the game's own.
  for (const char* name : {"ExitGameScreen", "OptionsScreen", "DuelsScreen"}) AddStandInScreen(name);
  WriteSave(PRACTICE_DONE);
  ASSERT_TRUE(Boot());
  MenuScreen* exit = Screen(GameUI::EXIT_GAME_SCREEN);
  ASSERT_NE(exit, nullptr);

  {
    SCOPED_TRACE("main menu: the exit dialog opens and a second press closes it");
    PressBack();
    EXPECT_TRUE(exit->open);
    PressBack();
    EXPECT_FALSE(exit->open);
    EXPECT_TRUE(The::gameUI->mainMenu->open) << "the menu under the dialog is back";
    EXPECT_EQ(MenuScreen::currentMenu, static_cast<MenuScreen*>(The::gameUI->mainMenu)) << "and heads the back chain";
  }
  {
    SCOPED_TRACE("main menu at API level 28: nothing");
    VeloraInitializer::platformApiLevel = GameUI::IGNORED_BACK_API_LEVEL;
    PressBack();
    EXPECT_FALSE(exit->open);
    VeloraInitializer::platformApiLevel.reset();
  }
  for (const char* name : {GameUI::OPTIONS_SCREEN, GameUI::DUELS_SCREEN, GameUI::SHOP_SCREEN}) {
    SCOPED_TRACE(name);
    MenuScreen* screen = Screen(name);
    ASSERT_NE(screen, nullptr);
    MenuScreen::Open(screen, true);
    Frame();
    EXPECT_TRUE(screen->open);
    EXPECT_FALSE(The::gameUI->mainMenu->open);
    PressBack();
    EXPECT_FALSE(screen->open) << "back closes it";
    EXPECT_TRUE(The::gameUI->mainMenu->open) << "and returns to the main menu";
    EXPECT_FALSE(exit->open);
    // A closing screen still takes presses until its close animation is over.
    FramesUntil([&] { return !screen->gameObject().activeSelf(); }, 60);
  }
  {
    SCOPED_TRACE("race: the exit dialog opens, and closes again");
    ASSERT_TRUE(TapButton("StartArea"));
    ASSERT_EQ(State(), GameState::Gameplay);
    PressBack();
    EXPECT_TRUE(exit->open);
    PressBack();
    EXPECT_FALSE(exit->open);
  }
  {
    SCOPED_TRACE("level complete: nothing");
    The::gameLogic->LevelFinished();
    Frame();
    ASSERT_TRUE(Screen(GameUI::LEVEL_COMPLETE_SCREEN)->open);
    PressBack();
    EXPECT_TRUE(Screen(GameUI::LEVEL_COMPLETE_SCREEN)->open);
    EXPECT_FALSE(exit->open);
  }
  {
    SCOPED_TRACE("game over: its screen stays, with the way on");
    The::gameLogic->GameOver();
    Frame();
    ASSERT_TRUE(Screen(GameUI::GAME_OVER_SCREEN)->open);
    PressBack();
    EXPECT_TRUE(Screen(GameUI::GAME_OVER_SCREEN)->open);
    Frame();
    Vec2 retry;
    EXPECT_TRUE(FramesUntil([&] { return Find("RetryButton", retry); }, 30));
  }
}

// What the main menu shows, by the save and the session, with every later screen present.
TEST_F(ScreensGameTest, TheMainMenuShowsWhatTheSaveAndTheSessionAllow) {
  struct Case {
    const char* name;
    const char* save;
    int sessionLevels;
    bool currency, settings, shop, advanced, hint;
  };
  const Case cases[] = {
      {"first launch", R"({"saveVersion": "0.4", "showedRateUs": true})", 0, false, false, false, false, true},
      {"after the practice race", PRACTICE_DONE, 0, true, true, true, true, true},
      {"three levels into the session", PRACTICE_DONE, 3, true, true, true, true, false},
      {"bonus level", R"({"saveVersion": "0.4", "showedRateUs": true,
         "levelPack": {"overallLevel": 6, "tutorialLevel": 3, "allTutorialsFinished": true, "basicLevel": 3},
         "environmentId": 0, "environmentStageId": 2, "transitionLevelActive": true, "freshInstall": false})",
       5, false, true, false, false, true},
  };
  for (const char* name : {"OptionsScreen", "DuelsScreen"}) AddStandInScreen(name);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    for (const char* name : {"OptionsScreen", "DuelsScreen"}) AddStandInScreen(name);
    WriteSave(c.save);
    ASSERT_TRUE(Boot());
    // The very first opening, as the player sees it: the economy's counters, settings and shop
    // (built by their own parts, after the menu may have opened) follow the same rules.
    ASSERT_NE(CurrencyUI::Current(), nullptr);
    EXPECT_EQ(CurrencyUI::Current()->gameObject().activeInHierarchy(), c.currency) << "the counters at the first opening";
    EXPECT_EQ(The::gameUI->currencyObject, &CurrencyUI::Current()->gameObject()) << "the root shows and hides these counters";
    Vec2 at;
    EXPECT_EQ(Find("SettingsButton", at), c.settings) << "at the first opening";
    EXPECT_EQ(Find("ShopButton", at), c.shop) << "at the first opening";
    GameLogic::levelsCompletedInSession = c.sessionLevels;
    // The menu opens again at its next visit, as after the shop.
    MenuScreen::CloseAll(true, false);
    MenuScreen::Open(The::gameUI->mainMenu, false);
    FramesUntil([] { return false; }, 20);
    const MainMenu& menu = *The::gameUI->mainMenu;
    EXPECT_EQ(The::gameUI->currencyObject->activeSelf(), c.currency);
    EXPECT_EQ(Shown(menu.settingsButton), c.settings);
    EXPECT_EQ(Shown(menu.shopButton), c.shop);
    EXPECT_EQ(menu.advancedContent->activeSelf(), c.advanced);
    EXPECT_EQ(Shown(menu.duelButton), c.advanced);
    EXPECT_EQ(menu.tutorialAnimator->gameObject().activeSelf(), c.hint);
  }
}

TEST_F(ScreensGameTest, TheRatingPromptOpensOnlyOnceTheMainMenuHasClosed) {
  AddStandInScreen("RateUsScreen");
  WriteSave(R"({"saveVersion": "0.4",
    "levelPack": {"overallLevel": 3, "tutorialLevel": 3, "allTutorialsFinished": true}, "freshInstall": false})");
  InitServices();
  Game::RegisterScenes(*engine_);
  Game::Boot(*engine_);
  ASSERT_TRUE(FramesUntil([] { return State() == GameState::MainMenu; }, 1200));
  MenuScreen* rate = Screen(GameUI::RATE_US_SCREEN);
  ASSERT_NE(rate, nullptr);
  EXPECT_FALSE(The::gameUI->mainMenu->open) << "the menu closes for the prompt";
  EXPECT_FALSE(rate->open) << "not before the menu's close is over";
  FramesUntil([] { return false; }, static_cast<int>(The::gameUI->mainMenu->closeDuration / FRAME_TIME) + 2);
  EXPECT_TRUE(rate->open);
}

TEST_F(ScreensGameTest, ShowingTheCurrencyCancelsAPendingDelayedHide) {
  WriteSave(PRACTICE_DONE);
  ASSERT_TRUE(Boot());
  GameUI& ui = *The::gameUI;
  ASSERT_TRUE(ui.currencyObject->activeSelf());
  ui.HideCurrencyAfterTime(0.5f, true);
  FramesUntil([] { return false; }, 10);
  ui.UnhideCurrency(true);
  FramesUntil([] { return false; }, 60);
  EXPECT_TRUE(ui.currencyObject->activeSelf());
  // Left alone, the delayed hide plays its animation and switches the display off.
  ui.HideCurrencyAfterTime(0.5f, true);
  FramesUntil([] { return false; }, 60);
  EXPECT_FALSE(ui.currencyObject->activeSelf());
}

}  // namespace
}  // namespace velora
