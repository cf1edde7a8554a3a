// The screens around the main menu as a player meets them, in the scene the game builds and
// with the content it ships, driven by pointer and back key alone: the options (each one saved
// at once, kept across a restart, acting on the race), the exit dialog and the back key, the
// rating prompt's rules, the social screen's one-time payout, and the device's vibration.
#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/device.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/storage/storage.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/ui_animator.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_atlas.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_input_field.hpp"
#include "engine/ui/ui_selectable.hpp"
#include "engine/ui/ui_slider.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/settings_save_data.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/racing/bot/bot.hpp"
#include "game/racing/player.hpp"
#include "game/scene/game.hpp"
#include "game/screens/menu_screen.hpp"
#include "game/screens/watch_ad_button.hpp"
#include "game/services/orvanta.hpp"
#include "game/ui/exit_game_screen.hpp"
#include "game/ui/game_ui.hpp"
#include "game/ui/main_menu.hpp"
#include "game/ui/name_input_field.hpp"
#include "game/ui/options_screen.hpp"
#include "game/ui/rate_us_screen.hpp"
#include "engine/ui/ui_image.hpp"
#include "game/util/audio.hpp"
#include "game/util/vibration.hpp"
#include "game/world/world.hpp"
#include "support/screen_game_fixture.hpp"

namespace velora {
namespace {

using GameState = GameLogic::GameState;

// Past the practice race and the rating prompt, on the level where the menu shows all it has.
const char* SEEN_EVERYTHING = R"({"saveVersion": "0.4",
  "levelPack": {"overallLevel": 3, "tutorialLevel": 3, "allTutorialsFinished": true, "basicLevel": 0},
  "showedRateUs": true, "freshInstall": false})";
// The same player before the rating prompt.
const char* RATING_DUE = R"({"saveVersion": "0.4",
  "levelPack": {"overallLevel": 3, "tutorialLevel": 3, "allTutorialsFinished": true, "basicLevel": 0},
  "freshInstall": false})";

class SettingsScreensTest : public test::ScreenGameFixture {
 protected:
  void SetUp() override {
    ScreenGameFixture::SetUp();
    Device::ResetRecord();
    Application::ResetQuit();
  }
  void TearDown() override {
    Time::SetTimeScale(1.0f);
    Application::ResetQuit();
    Vibration::enabled = false;
    GameFixture::TearDown();
  }

  // Presses the slider at its left end, drags to `fraction` of its width and lets go.
  bool DragSlider(float fraction) {
    Frames(20);  // the screen at rest: its opening clip scales the slider with the rest of it
    Vec2 unused;
    if (!Find("SliderArea", unused, false)) return false;
    const RectTransform& rect = *Options().sliderArea;
    const Canvas& canvas = *rect.gameObject().GetComponentInParent<Canvas>();
    const auto at = [&](float f) {
      return canvas.CanvasToScreen(Vec2(rect.rect().xMin() + f * rect.rect().width, rect.rect().center().y));
    };
    Frame([&](InputState& in) {
      in.PointerMove(at(0.0f).x, at(0.0f).y);
      in.PointerDown();
    });
    Frame([&](InputState& in) { in.PointerMove(at(fraction * 0.5f).x, at(fraction * 0.5f).y); });
    Frame([&](InputState& in) { in.PointerMove(at(fraction).x, at(fraction).y); });
    Frame([](InputState& in) { in.PointerUp(); });
    return true;
  }
  // The game from its loading scene on, with this save and these deployment settings.
  bool Boot(const char* save, const PublisherSettings& settings = {}, int rateUsStars = -1) {
    WriteSave(save);
    Orvanta::configure(settings, VELORA_CONTENT_DIR);
    Orvanta::init(OrvantaConfig{});
    if (rateUsStars >= 0) Orvanta::gameConfig().rate_us_stars = rateUsStars;
    return BootGame();
  }
  // The level's scene loaded again (what "Next level" and the exit dialog's race exit do).
  bool Reload() {
    const int loads = engine_->scenes().loadCount();
    SceneManager::Current().LoadScene(SceneManager::Current().activeSceneName());
    return FramesUntil([&] { return engine_->scenes().loadCount() > loads && State() == GameState::MainMenu; }, 600) &&
           (Frame(), true);
  }
  static std::string SettingsFile() {
    std::ifstream in(Storage::DataPath("Settings.json"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static OptionsScreen& Options() { return *MenuScreen::FindMenuScreen<OptionsScreen>(); }
  static MenuScreen& Screen(const char* name) { return *MenuScreen::GetByName(name); }
};

TEST_F(SettingsScreensTest, EveryOptionIsSavedAtOnceSurvivesARestartAndDrivesTheRace) {
  ASSERT_TRUE(Boot(SEEN_EVERYTHING));
  const SettingsSaveData defaults;
  ASSERT_TRUE(defaults.audioEnabled && defaults.musicEnabled && !defaults.vibrationsEnabled);
  ASSERT_FALSE(defaults.autoThrottleEnabled) << "the shipped configuration rides by holding";
  ASSERT_TRUE(TapButton("SettingsButton"));
  ASSERT_TRUE(Options().open);

  // Each toggle: saved to the file at once and in force at once.
  struct Toggle {
    const char* button;
    const char* key;
    std::function<bool()> inForce;
  };
  const Toggle toggles[] = {
      {"SoundButton", "\"audioEnabled\": false", [] { return !Audio::SoundEnabled(); }},
      {"MusicButton", "\"musicEnabled\": false", [] { return !Audio::MusicEnabled(); }},
      {"VibrationButton", "\"vibrationsEnabled\": true", [] { return Vibration::enabled; }},
      {"AutoThrottleButton", "\"autoThrottleEnabled\": true",
       [] { return The::player && The::player->autoThrottle; }},
  };
  for (const Toggle& toggle : toggles) {
    SCOPED_TRACE(toggle.button);
    EXPECT_FALSE(toggle.inForce());
    ASSERT_TRUE(TapButton(toggle.button));
    EXPECT_NE(SettingsFile().find(toggle.key), std::string::npos) << SettingsFile();
    EXPECT_TRUE(toggle.inForce());
  }
  EXPECT_EQ(The::gameUI->mainMenu->tutorialText->text, Orvanta::getLocalizedString("tapToRide"))
      << "the start hint follows the throttle";

  // The slider dragged to its right end: the sharpest steering, saved when the finger lets go.
  ASSERT_TRUE(DragSlider(1.0f));
  EXPECT_FLOAT_EQ(The::player->steerSensitivity, Var::MAX_SENSITIVITY);
  EXPECT_NE(SettingsFile().find("\"steerSensitivity\": 2"), std::string::npos) << SettingsFile();

  PressBack();
  EXPECT_FALSE(Options().open);
  EXPECT_TRUE(The::gameUI->mainMenu->open);
  Frames(20);  // the closing screen takes presses until it is gone

  // A restart: the record read again from the file, the level built again from it.
  Var::settingsSaveData() = SettingsSaveData();
  Audio::SetSoundEnabled(true);
  Audio::SetMusicEnabled(true);
  Vibration::enabled = false;
  Var::settingsSaveData().Load();
  ASSERT_TRUE(Reload());
  const SettingsSaveData& loaded = Var::settingsSaveData();
  EXPECT_FALSE(loaded.audioEnabled);
  EXPECT_FALSE(loaded.musicEnabled);
  EXPECT_TRUE(loaded.vibrationsEnabled);
  EXPECT_TRUE(loaded.autoThrottleEnabled);
  EXPECT_FLOAT_EQ(loaded.steerSensitivity, Var::MAX_SENSITIVITY);
  for (const Toggle& toggle : toggles) EXPECT_TRUE(toggle.inForce()) << toggle.button << " after the restart";
  ASSERT_NE(The::player, nullptr);
  EXPECT_FLOAT_EQ(The::player->steerSensitivity, Var::MAX_SENSITIVITY);
  ASSERT_TRUE(TapButton("SettingsButton"));
  EXPECT_FLOAT_EQ(Options().sensitivitySlider->value(), 1.0f) << "the slider shows the saved sensitivity";
  PressBack();
  Frames(20);

  // The race: auto-throttle rides on with no finger on the screen, and the vibration setting
  // reaches the device at the coins the bot picks up.
  ASSERT_TRUE(TapButton("StartArea"));
  ASSERT_EQ(State(), GameState::Gameplay);
  // The start counts as a held finger until it is lifted: a tap and release mid-race.
  Frames(30);
  Tap(Vec2(WIDTH * 0.5f, HEIGHT * 0.6f));
  Frames(30);
  EXPECT_FALSE(The::player->touching);
  EXPECT_TRUE(The::player->accelerating) << "auto-throttle drives without a touch";
  racing_ = true;
  ASSERT_TRUE(FramesUntil([] { return Device::record().vibrations > 0; }, 60 * 60)) << "no coin buzzed the device";
  EXPECT_EQ(Device::record().lastVibrationMs, Vibration::LIGHT_MS);
  racing_ = false;
}

TEST_F(SettingsScreensTest, WithoutAutoThrottleTheRiderWaitsForAFingerAndTheSwitchActsMidRace) {
  ASSERT_TRUE(Boot(SEEN_EVERYTHING));
  ASSERT_TRUE(TapButton("StartArea"));
  ASSERT_EQ(State(), GameState::Gameplay);
  Frames(30);
  Tap(Vec2(WIDTH * 0.5f, HEIGHT * 0.6f));  // the start's finger lifted
  Frames(30);
  EXPECT_FALSE(The::player->touching);
  EXPECT_FALSE(The::player->accelerating) << "holding is how this setting rides";
  // The setting changed while the race runs (as the options do) reaches the running player.
  Var::settingsSaveData().autoThrottleEnabled = true;
  Var::settingsSaveData().steerSensitivity = 0.5f;
  Var::settingsSaveData().Save();
  EXPECT_TRUE(The::player->autoThrottle);
  EXPECT_FLOAT_EQ(The::player->steerSensitivity, 0.5f);
  Frames(5);
  EXPECT_TRUE(The::player->accelerating);
}

TEST_F(SettingsScreensTest, TheSliderMapsOntoTheSensitivityRangeAndMarksTheConfiguredDefault) {
  struct Case {
    float slider;
    float sensitivity;
  };
  for (const Case c : {Case{0.0f, 0.5f}, Case{1.0f, 2.0f}, Case{0.5f, 1.25f}, Case{-1.0f, 0.5f}, Case{3.0f, 2.0f}}) {
    SCOPED_TRACE(c.slider);
    EXPECT_FLOAT_EQ(OptionsScreen::SensitivityOf(c.slider), c.sensitivity);
    EXPECT_FLOAT_EQ(OptionsScreen::SliderValueOf(OptionsScreen::SensitivityOf(c.slider)),
                    std::clamp(c.slider, 0.0f, 1.0f));
  }
  ASSERT_TRUE(Boot(SEEN_EVERYTHING));
  ASSERT_TRUE(TapButton("SettingsButton"));
  const float configured = Orvanta::gameConfig().groundSteerSensitivity;
  EXPECT_FLOAT_EQ(Options().defaultsSensitivityMarker->anchorMin.x, (configured - 0.5f) / 1.5f);
  ASSERT_TRUE(DragSlider(0.0f));
  EXPECT_FLOAT_EQ(The::player->steerSensitivity, 0.5f);
  EXPECT_NE(SettingsFile().find("\"steerSensitivity\": 0.5"), std::string::npos) << SettingsFile();
}

TEST_F(SettingsScreensTest, ThePlayerNameFollowsItsRulesAndIsSavedWhenTheEditEnds) {
  struct Case {
    const char* typed;
    const char* saved;
  };
  const Case cases[] = {
      {"Zoe", "Zoe"},
      {"  Ana   Lu  ", "Ana Lu"},
      {"Renée_42", "Renée_42"},
      {"<script>", "script"},
      {"a/b\\c:d", "abcd"},
      {"ABCDEFGHIJKLMNOPQRSTUV", "ABCDEFGHIJKLMNOP"},
      {"\xE2\x98\x83\xF0\x9F\x98\x80", ""},  // a snowman and an emoji: nothing a name may hold
      {"\xFF\xFEZed", "Zed"},                 // broken UTF-8 is dropped
      {"   ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NameInputField::Clean(c.typed), c.saved) << c.typed;

  ASSERT_TRUE(Boot(SEEN_EVERYTHING));
  ASSERT_TRUE(TapButton("SettingsButton"));
  Frames(5);
  UiInputField& field = *The::gameUI->gameObject().GetComponentInChildren<UiInputField>();
  EXPECT_EQ(field.text, "Player") << "the saved name shows";
  // Tap the field, erase, type through the platform's text input, press Return.
  ASSERT_TRUE(TapButton("NameField"));
  EXPECT_TRUE(Input::State().textInputWanted()) << "the keyboard comes up for the field";
  Frame([](InputState& in) { in.TextInput(std::string(6, '\b')); });
  Frame([](InputState& in) { in.TextInput("  Mia/Ro  "); });
  EXPECT_EQ(field.text, "  MiaRo  ") << "what a name may not hold never shows";
  Frame([](InputState& in) { in.TextInput("\n"); });
  EXPECT_FALSE(Input::State().textInputWanted());
  EXPECT_EQ(Var::gameSaveData().playerName, "MiaRo");
  Var::gameSaveData() = GameSaveData();
  Var::gameSaveData().Load();
  EXPECT_EQ(Var::gameSaveData().playerName, "MiaRo") << "saved in the file";
  // An edit that leaves nothing keeps the saved name.
  ASSERT_TRUE(TapButton("NameField"));
  Frame([](InputState& in) { in.TextInput(std::string(10, '\b') + "\n"); });
  EXPECT_EQ(Var::gameSaveData().playerName, "MiaRo");
  EXPECT_EQ(field.text, "MiaRo");
}

// A keyboard that edits a copy of its own (the web page's hidden input) is handed the field's
// text as it stands, dropped characters gone; and a screen closed in the middle of an edit ends
// it: the name typed so far is saved and the keyboard goes, instead of staying up for a field
// no one sees.
TEST_F(SettingsScreensTest, TheEditedTextReachesThePlatformAndClosingTheScreenEndsTheEdit) {
  ASSERT_TRUE(Boot(SEEN_EVERYTHING));
  ASSERT_TRUE(TapButton("SettingsButton"));
  Frames(5);
  auto& options = Screen(GameUI::OPTIONS_SCREEN);
  ASSERT_TRUE(options.open);
  ASSERT_TRUE(TapButton("NameField"));
  EXPECT_EQ(Input::State().editedText(), "Player") << "the keyboard starts from the saved name";
  Frame([](InputState& in) { in.TextInput(std::string(6, '\b') + "Jo\xE2\x98\x83"); });
  EXPECT_EQ(Input::State().editedText(), "Jo") << "the snowman a name may not hold is gone from the keyboard's copy too";
  Frame([](InputState& in) { in.TextInput("ey"); });
  EXPECT_EQ(Input::State().editedText(), "Joey");
  PressBack();
  Frames(60);
  EXPECT_FALSE(options.open);
  EXPECT_FALSE(Input::State().textInputWanted()) << "the keyboard goes with the screen";
  EXPECT_EQ(Var::gameSaveData().playerName, "Joey") << "what was typed is kept";
  Var::gameSaveData() = GameSaveData();
  Var::gameSaveData().Load();
  EXPECT_EQ(Var::gameSaveData().playerName, "Joey") << "saved in the file";
}

TEST_F(SettingsScreensTest, TheBackKeyOpensTheExitDialogFromTheMainMenuAndClosesEveryOtherScreen) {
  ASSERT_TRUE(Boot(SEEN_EVERYTHING));
  auto& exit = static_cast<ExitGameScreen&>(Screen(GameUI::EXIT_GAME_SCREEN));
  MainMenu& menu = *The::gameUI->mainMenu;
  {
    SCOPED_TRACE("main menu: the dialog to leave the game, time stopped");
    PressBack();
    ASSERT_TRUE(exit.open);
    EXPECT_EQ(exit.exitTitleText->text, Orvanta::getLocalizedString("exitTheGame"));
    EXPECT_EQ(exit.quitButtonText->text, Orvanta::getLocalizedString("exitGame"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(menu.open) << "the menu stays in view under the dialog";
    PressBack();
    EXPECT_FALSE(exit.open);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(MenuScreen::currentMenu, static_cast<MenuScreen*>(&menu));
  }
  {
    SCOPED_TRACE("main menu: No by pointer");
    PressBack();
    ASSERT_TRUE(TapButton("NoButton"));
    EXPECT_FALSE(exit.open);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Application::quitRequested());
  }
  // Every other screen the menu opens is closed by the key, back to the menu.
  struct Way {
    const char* button;
    const char* screen;
  };
  for (const Way way : {Way{"SettingsButton", GameUI::OPTIONS_SCREEN}, Way{"DuelButton", GameUI::DUELS_SCREEN}}) {
    SCOPED_TRACE(way.screen);
    FramesUntil([] { return false; }, 20);  // the dialog's close is over
    ASSERT_TRUE(TapButton(way.button));
    MenuScreen& screen = Screen(way.screen);
    ASSERT_TRUE(screen.open);
    PressBack();
    EXPECT_FALSE(screen.open);
    EXPECT_TRUE(menu.open);
    EXPECT_FALSE(exit.open);
  }
  {
    SCOPED_TRACE("race: the dialog to return to the menu; No gives slow motion back");
    FramesUntil([] { return false; }, 20);
    ASSERT_TRUE(TapButton("StartArea"));
    ASSERT_EQ(State(), GameState::Gameplay);
    Frames(30);
    Time::SetTimeScale(0.3f);  // as the slow motion of a jump sets it
    PressBack();
    ASSERT_TRUE(exit.open);
    EXPECT_EQ(exit.exitTitleText->text, Orvanta::getLocalizedString("returnToMainMenu"));
    EXPECT_EQ(exit.quitButtonText->text, Orvanta::getLocalizedString("mainMenu"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    const float frozen = The::player->position.z;
    Frames(30);
    EXPECT_EQ(The::player->position.z, frozen) << "nothing moves while the dialog is open";
    ASSERT_TRUE(TapButton("NoButton"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
    Time::SetTimeScale(1.0f);
  }
  {
    SCOPED_TRACE("race: Yes abandons it for the main menu of the same level");
    const int level = Var::gameSaveData().levelPack.overallLevel;
    const int loads = engine_->scenes().loadCount();
    FramesUntil([] { return false; }, 20);
    PressBack();
    ASSERT_TRUE(TapButton("YesButton"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    ASSERT_TRUE(FramesUntil([&] { return engine_->scenes().loadCount() > loads && State() == GameState::MainMenu; }, 600));
    EXPECT_EQ(Var::gameSaveData().levelPack.overallLevel, level) << "an abandoned race wins nothing";
    EXPECT_FALSE(Application::quitRequested());
  }
  {
    SCOPED_TRACE("main menu: Yes leaves the game");
    Frame();
    PressBack();
    ASSERT_TRUE(TapButton("YesButton"));
    EXPECT_TRUE(Application::quitRequested());
  }
}

TEST_F(SettingsScreensTest, TheRatingScreenOpensOnceAndSendsOnlyHighRatingsToTheStore) {
  // Stars pressed (the last one counts), the configured threshold, and whether the store opens.
  struct Case {
    int threshold;
    std::vector<int> presses;
    bool store;
  };
  const Case cases[] = {
      {4, {4}, false}, {4, {5}, true}, {4, {5, 4}, false}, {4, {1, 5}, true}, {0, {1}, true}, {5, {5}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("threshold " + std::to_string(c.threshold) + ", last star " + std::to_string(c.presses.back()));
    TearDown();
    SetUp();
    PublisherSettings settings;
    settings.applicationId = "com.example.velora";
    ASSERT_TRUE(Boot(RATING_DUE, settings, c.threshold));
    for (int star = 1; star <= 5; ++star) EXPECT_EQ(RateUsScreen::OpensStore(star), star > c.threshold);
    auto* rate = MenuScreen::FindMenuScreen<RateUsScreen>();
    ASSERT_TRUE(FramesUntil([&] { return rate && rate->open; }, 120)) << "the menu hands over to the rating screen";
    Frames(30);
    EXPECT_TRUE(Var::gameSaveData().showedRateUs);
    EXPECT_EQ(Orvanta::rateAppPromptCount(), 1);
    Vec2 unused;
    EXPECT_FALSE(Find("RateUsButton", unused)) << "nothing to send before a star";
    EXPECT_FALSE(Find("NoThanksButton", unused));
    for (const int star : c.presses) ASSERT_TRUE(TapButton("Star" + std::to_string(star)));
    EXPECT_EQ(rate->starCount, c.presses.back());
    EXPECT_EQ(rate->starController->lastStarIndex, c.presses.back());
    // The stars before the pressed one full, the pressed one lit, the rest empty.
    for (int i = 1; i <= 5; ++i) {
      const int last = c.presses.back();
      const UiSprite expected = UiAtlas::Shared().Icon(i < last ? "star" : i == last ? "star_pressed" : "star_empty");
      const UiSprite& shown = rate->starController->stars[static_cast<size_t>(i - 1)]->myImage->sprite;
      EXPECT_TRUE(shown.uv.x == expected.uv.x && shown.uv.y == expected.uv.y) << "star " << i;
    }
    EXPECT_EQ(rate->noThanksButton->alpha, 0.0f) << "No thanks fades in later";
    ASSERT_TRUE(TapButton("RateUsButton"));
    EXPECT_EQ(Device::record().urlsOpened, c.store ? 1 : 0);
    if (c.store)
      EXPECT_EQ(Device::record().lastUrl, "https://play.google.com/store/apps/details?id=com.example.velora");
    EXPECT_FALSE(Find("NoThanksButton", unused)) << "one answer only";
    ASSERT_TRUE(FramesUntil([] { return The::gameUI->mainMenu->open; }, 3 * 60)) << "the menu comes back";
    EXPECT_FALSE(rate->open);
    // Never a second time, even when asked.
    rate->Open(true, true);
    EXPECT_FALSE(rate->open);
    EXPECT_EQ(Orvanta::rateAppPromptCount(), 1);
  }
}

// After "Rate us" the screen's own "CloseThankYou" clip plays: the stars shrink away, the
// thanks pop in over the place they held, and the screen fades before the menu comes back.
TEST_F(SettingsScreensTest, RatingShrinksTheStarsAwayAndPopsTheThanksInWithTheScreensClip) {
  PublisherSettings settings;
  settings.applicationId = "com.example.velora";
  ASSERT_TRUE(Boot(RATING_DUE, settings, 4));
  auto* rate = MenuScreen::FindMenuScreen<RateUsScreen>();
  ASSERT_TRUE(FramesUntil([&] { return rate && rate->open; }, 120));
  Frames(30);
  ASSERT_TRUE(TapButton("Star5"));
  UiAnimator* animator = rate->gameObject().GetComponent<UiAnimator>();
  ASSERT_NE(animator, nullptr);
  ASSERT_NE(rate->ratingContent, nullptr);
  ASSERT_NE(rate->thankYou, nullptr);
  const RectTransform& stars = *rate->ratingContent->GetComponent<RectTransform>();
  const RectTransform& thanks = *rate->thankYou->GetComponent<RectTransform>();
  const CanvasGroup& group = *rate->gameObject().GetComponent<CanvasGroup>();
  EXPECT_FALSE(rate->thankYou->activeSelf());
  ASSERT_TRUE(TapButton("RateUsButton"));
  EXPECT_TRUE(rate->thankYou->activeSelf());
  float thanksLargest = 0.0f, fadedTo = 1.0f;
  bool clip = false, starsGone = false;
  for (int i = 0; i < 4 * 60 && rate->open; ++i) {
    Frame();
    if (!rate->open) break;
    clip = clip || animator->animator().IsInState("CloseThankYou");
    starsGone = starsGone || stars.scale < 0.01f;
    thanksLargest = std::max(thanksLargest, thanks.scale);
    fadedTo = std::min(fadedTo, group.alpha);
    ASSERT_LT(thanksLargest, 2.0f);
  }
  EXPECT_TRUE(clip) << "the trigger plays its clip";
  EXPECT_TRUE(starsGone) << "the stars shrink away";
  EXPECT_GT(thanksLargest, 1.1f) << "the thanks pop in with an overshoot";
  EXPECT_LT(fadedTo, 0.5f) << "the screen fades before it closes";
  EXPECT_TRUE(The::gameUI->mainMenu->open) << "the menu comes back";
}

TEST_F(SettingsScreensTest, NoThanksFadesInAfterTheFirstStarAndTheBackKeyAlsoDeclines) {
  ASSERT_TRUE(Boot(SEEN_EVERYTHING));
  Var::gameSaveData().showedRateUs = false;
  auto& rate = *MenuScreen::FindMenuScreen<RateUsScreen>();
  ASSERT_TRUE(The::gameUI->mainMenu->ShowRateUs());
  ASSERT_TRUE(FramesUntil([&] { return rate.open; }, 120));
  Frames(30);  // the stars have grown in
  ASSERT_TRUE(TapButton("Star3"));
  const CanvasGroup& noThanks = *rate.noThanksButton;
  EXPECT_TRUE(noThanks.interactable);
  Frames(100);  // under the 2 s wait
  EXPECT_EQ(noThanks.alpha, 0.0f);
  ASSERT_TRUE(FramesUntil([&] { return noThanks.alpha >= 1.0f; }, 3 * 60));
  ASSERT_TRUE(TapButton("Star5"));
  EXPECT_EQ(noThanks.alpha, 1.0f) << "a later star does not start the fade again";
  PressBack();
  EXPECT_FALSE(rate.open);
  EXPECT_TRUE(The::gameUI->mainMenu->open);
  EXPECT_EQ(Device::record().urlsOpened, 0);
}

TEST_F(SettingsScreensTest, ASocialPagePaysItsGemsOnceHoweverQuicklyItIsTapped) {
  PublisherSettings settings;
  settings.drovikInstagramAddress = "https://example.org/drovik";
  ASSERT_TRUE(Boot(SEEN_EVERYTHING, settings));
  const double gems = Var::gameSaveData().GetCurrency(Currency::CurrencyType::Gems);
  const int reward = Orvanta::gameConfig().gemsForSocialVisit;
  ASSERT_GT(reward, 0);
  ASSERT_TRUE(TapButton("DuelButton"));
  ASSERT_TRUE(Screen(GameUI::DUELS_SCREEN).open);
  Vec2 label;
  ASSERT_TRUE(Find("Reward", label, false)) << "the first visit's reward shows";

  Vec2 button;
  ASSERT_TRUE(Find("DrovikInstagramButton", button));
  Tap(button);
  Tap(button);  // a quick second tap
  EXPECT_EQ(Device::record().urlsOpened, 1) << "the button takes no press while it pays";
  EXPECT_EQ(Device::record().lastUrl, "https://example.org/drovik");
  ASSERT_TRUE(FramesUntil([&] { return Var::gameSaveData().GetCurrency(Currency::CurrencyType::Gems) > gems; }, 60));
  ASSERT_TRUE(FramesUntil([&] { Vec2 p; return Find("DrovikInstagramButton", p); }, 4 * 60));
  EXPECT_DOUBLE_EQ(Var::gameSaveData().GetCurrency(Currency::CurrencyType::Gems), gems + reward);
  Tap(button);
  Frames(4 * 60);
  EXPECT_EQ(Device::record().urlsOpened, 2) << "the page opens at every press";
  EXPECT_DOUBLE_EQ(Var::gameSaveData().GetCurrency(Currency::CurrencyType::Gems), gems + reward) << "paid once";

  // Saved: after a restart the button still pays nothing and shows no reward.
  Var::gameSaveData() = GameSaveData();
  Var::gameSaveData().Load();
  EXPECT_TRUE(Var::gameSaveData().drovikInstagramVisited);
  EXPECT_FALSE(Var::gameSaveData().drovikFacebookVisited);
  EXPECT_DOUBLE_EQ(Var::gameSaveData().GetCurrency(Currency::CurrencyType::Gems), gems + reward);
  ASSERT_TRUE(Reload());
  ASSERT_TRUE(TapButton("DuelButton"));
  Frame();
  int rewardsShown = 0;
  for (RectTransform* rect : The::gameUI->gameObject().GetComponentsInChildren<RectTransform>())
    if (rect->gameObject().name == "Reward" && rect->gameObject().activeInHierarchy()) ++rewardsShown;
  EXPECT_EQ(rewardsShown, 3) << "the three pages not visited yet";
}

TEST(DeviceTest, OnlyWebAddressesAreOpenedAndHeadlessRunsLogWhatTheyWouldDo) {
  Device::SetBackend(nullptr);
  Device::ResetRecord();
  Log::Clear();
  struct Case {
    const char* url;
    bool accepted;
  };
  const Case cases[] = {{"https://example.org/page", true}, {"HTTP://example.org", true}, {"file:///etc/passwd", false},
                        {"javascript:alert(1)", false},     {"https://", false},          {"https:///x", false},
                        {"https://a b.org", false},         {"", false},                  {"ftp://example.org", false}};
  int accepted = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(Device::IsWebAddress(c.url), c.accepted) << c.url;
    Device::OpenUrl(c.url);
    accepted += c.accepted ? 1 : 0;
  }
  EXPECT_EQ(Device::record().urlsOpened, accepted);
  EXPECT_EQ(Device::record().urlsRefused, static_cast<int>(std::size(cases)) - accepted);
  EXPECT_EQ(Log::ErrorCount("not a web address"), static_cast<int>(std::size(cases)) - accepted);

  // A backend gets the accepted ones and the vibrations; the setting decides the vibration.
  struct Recorder : Device::Backend {
    std::vector<std::string>* urls;
    std::vector<int>* buzzes;
    bool OpenUrl(const std::string& url) override { return urls->push_back(url), true; }
    bool Vibrate(int ms) override { return buzzes->push_back(ms), true; }
  };
  std::vector<std::string> urls;
  std::vector<int> buzzes;
  auto recorder = std::make_unique<Recorder>();
  recorder->urls = &urls;
  recorder->buzzes = &buzzes;
  Device::SetBackend(std::move(recorder));
  Device::OpenUrl("file:///x");
  Device::OpenUrl("https://example.org");
  EXPECT_EQ(urls, std::vector<std::string>{"https://example.org"});
  Vibration::enabled = false;
  Vibration::Impact(Vibration::Strength::Heavy);
  EXPECT_TRUE(buzzes.empty()) << "the setting is off";
  Vibration::enabled = true;
  for (const auto s : {Vibration::Strength::Light, Vibration::Strength::Medium, Vibration::Strength::Heavy})
    Vibration::Impact(s);
  EXPECT_EQ(buzzes, (std::vector<int>{40, 80, 150}));
  Vibration::enabled = false;
  Device::SetBackend(nullptr);
}


// The rewarded offers' button in a scene of its own, with the facade's scripted ads: no press
// and a spinner while no ad is there, the content and presses once one is.
TEST(WatchAdButtonTest, TakesPressesOnlyWhileItsPlaceHasAnAd) {
  Storage::UseTemporaryDataFolder();
  Orvanta::resetForTests();
  PublisherSettings settings;
  settings.adOutcomes = {AdPresenter::Outcome::Unavailable, AdPresenter::Outcome::Unavailable,
                         AdPresenter::Outcome::Earned};
  Orvanta::configure(settings, VELORA_CONTENT_DIR);
  Orvanta::init(OrvantaConfig{});
  Engine engine;
  GameObject& object = engine.scene().CreateGameObject("WatchAd");
  GameObject& loading = engine.scene().CreateGameObject("Loading");
  GameObject& content = engine.scene().CreateGameObject("Content");
  GameObject& android = engine.scene().CreateGameObject("Android");
  GameObject& ios = engine.scene().CreateGameObject("Ios");
  object.SetActive(false);
  WatchAdButton& button = object.AddComponent<WatchAdButton>();
  button.adKey = "ad_rewarded_test";
  button.loadingHolder = &loading;
  button.contentHolder = &content;
  button.watchAdAndroid = &android;
  button.watchAdIOS = &ios;
  object.SetActive(true);
  engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(android.activeSelf());
  EXPECT_FALSE(ios.activeSelf()) << "one platform's icon";
  // The scripted presenter answers "none" twice, then has one.
  bool sawWaiting = false;
  for (int i = 0; i < 10 && !button.interactable; ++i) {
    sawWaiting = sawWaiting || (button.checkingForAd && loading.activeSelf() && !content.activeSelf());
    engine.Frame(1.0f / 60.0f);
  }
  EXPECT_TRUE(sawWaiting) << "a spinner while there is no ad";
  EXPECT_TRUE(button.interactable);
  EXPECT_FALSE(button.checkingForAd);
  EXPECT_TRUE(content.activeSelf());
  EXPECT_FALSE(loading.activeSelf());

  // After an ad, the check waits its delay before it asks again.
  button.CheckAd(false);
  engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(button.interactable);
  for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(button.interactable) << "half the wait";
  bool ready = false;
  for (int i = 0; i < 120 && !ready; ++i) {
    engine.Frame(1.0f / 60.0f);
    ready = button.interactable;
  }
  EXPECT_TRUE(ready);
  // Switched off mid-check: the check stops with it.
  button.CheckAd(false);
  object.SetActive(false);
  EXPECT_FALSE(button.checkingForAd);
  Orvanta::resetForTests();
}

}  // namespace
}  // namespace velora
