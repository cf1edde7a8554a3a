// The developer tools through the scene the game builds: the debug panel (who may open it and
// what each of its buttons does to the save), the hidden developer menu's tap counter and its
// race frame-rate figures, the persistent console with its commands and saved history, the
// level screenshot series (a captioned picture per level through the renderer's off-screen
// target, the next level after each, the index page), the move tool and the caption text.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/camera_capture.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/transform.hpp"
#include "engine/storage/storage.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_text.hpp"
#include "engine/ui/world_text.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/racing/player.hpp"
#include "game/scene/debug_scene.hpp"
#include "game/scene/game.hpp"
#include "game/ui/game_ui.hpp"
#include "game/ui/options_screen.hpp"
#include "game/services/orvanta.hpp"
#include "game/racing/skins/pawn_skin.hpp"
#include "game/ui/console.hpp"
#include "game/ui/debug_menu.hpp"
#include "game/ui/level_screen_shot_index.hpp"
#include "game/ui/level_screen_shots.hpp"
#include "game/ui/move_object_tool.hpp"
#include "game/ui/secret_menu.hpp"
#include "game/ui/version_info.hpp"
#include "support/game_fixture.hpp"
#include "support/recording_render_device.hpp"

namespace velora {
namespace {

using GameState = GameLogic::GameState;

// These figures are static members and outlive scenes and engines, so one test's races and
// pictures would show up in the next. A new static figure of these tools belongs here too.
void ResetClassWideFigures() {
  SecretMenu::lastRunFps = 0.0f;
  SecretMenu::criticalFPSCount = 0;
  SecretMenu::frameCount = 0.0f;
  SecretMenu::time = 0.0f;
  SecretMenu::inRun = false;
  SecretMenu::fpsCounterEnabled = false;
  LevelScreenShots::takingScreenShots = false;
  LevelScreenShots::taken = 0;
  Console::screenShotFolder.clear();
}

// Returns the raw text of the save, or an empty text when there is no file, so that searches in it
// fail as ordinary checks.
std::string SavedText() { return Storage::ReadText(Storage::DataPath("/SaveData.json")).value_or(""); }

// Boots the real game scene and waits for its main menu, then works the tools through their own
// objects. Presses and console commands act on the shared save, so steps inside one test build on
// each other.
class DebugToolsTest : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    GameLogic::SetLinks(nullptr);  // the game's own wiring
    ResetClassWideFigures();
  }
  void TearDown() override {
    ResetClassWideFigures();
    GameFixture::TearDown();
  }
  // The services must be there before the scene boots. The limit of 1200 turns a boot that never
  // reaches the menu into a failed check instead of an endless wait.
  bool Boot() {
    InitServices();
    return BootToMainMenu(1200);
  }
  // The game is already in the main menu when a reload is asked for, so the state alone would be
  // true too early. The caller therefore reads loadCount before it triggers the reload, and only a
  // higher count together with the menu state ends the wait. The::gameLogic is tested first
  // because it may be null while scenes change.
  bool ReloadedToMenu(int loadsBefore) {
    return RunUntil([&] {
      return engine_->scenes().loadCount() > loadsBefore && The::gameLogic &&
             The::gameLogic->CurrentGameState() == GameState::MainMenu;
    }, 1200);
  }
  // Presses a button of the debug panel as its click handler does.
  static void Press(const std::string& name) {
    DebugMenu* menu = DebugMenu::Find();
    ASSERT_NE(menu, nullptr);
    // The argument true includes inactive objects, so buttons can be pressed here while the panel
    // is hidden. The handler is called directly and does not depend on whether the button could be
    // reached on screen.
    for (UiButton* button : menu->gameObject().GetComponentsInChildren<UiButton>(true))
      if (button->gameObject().name == name) {
        button->onClick();
        return;
      }
    FAIL() << "no button " << name << " on the debug panel";
  }
};

TEST_F(DebugToolsTest, ThePanelOpensOnlyForTheRightBuildOrConfigurationAndNeverThroughTheFramework) {
  ASSERT_TRUE(Boot());
  DebugMenu* menu = DebugMenu::Find();
  ASSERT_NE(menu, nullptr) << "the panel is a screen of the game's UI root";
  EXPECT_FALSE(menu->gameObject().activeSelf()) << "hidden when the level loads";
  MenuScreen::Open(DebugMenu::NAME, true);
  EXPECT_FALSE(menu->gameObject().activeSelf()) << "the framework never shows it";

  // The expected values follow the kind of build, so the same table holds in development and
  // release builds.
  const bool development = VersionInfo::DevelopmentBuild();
  struct Case {
    int enableDebugMenu;
    bool buttonReacts;
    bool panelShows;
  };
  // A value of 1 opens the panel in every build. With 0 both the button and the panel need a
  // development build. Any other value, shown by 2 and -1, lets the button react everywhere but
  // still shows the panel only in a development build.
  const Case cases[] = {{0, development, development}, {1, true, true}, {2, true, development}, {-1, true, development}};
  for (const Case& c : cases) {
    SCOPED_TRACE("enableDebugMenu " + std::to_string(c.enableDebugMenu));
    Orvanta::gameConfig().enableDebugMenu = c.enableDebugMenu;
    menu->gameObject().SetActive(false);
    EXPECT_EQ(DebugMenu::DebugButtonReacts(), c.buttonReacts);
    DebugMenu::OptionsDebugButton();
    // The options button has to pass both conditions, that it reacts and that the panel may show;
    // Enable, called next, is bound by the second alone.
    EXPECT_EQ(menu->gameObject().activeSelf(), c.buttonReacts && c.panelShows);
    menu->Enable();
    EXPECT_EQ(menu->gameObject().activeSelf(), c.panelShows);
    if (c.panelShows) {
      // Shown means seen and pressable, frames later too: no closed screen's fade hides it.
      RunFrames(3);
      const CanvasGroup* group = menu->gameObject().GetComponent<CanvasGroup>();
      ASSERT_NE(group, nullptr);
      EXPECT_FLOAT_EQ(group->alpha, 1.0f);
      bool reachable = false;
      // Without the argument true only active children are searched, so a button under a hidden
      // parent cannot count as reachable.
      for (UiButton* button : menu->gameObject().GetComponentsInChildren<UiButton>())
        reachable = reachable || (button->gameObject().name == "RestartButton" && UiSystem::Reachable(*button));
      EXPECT_TRUE(reachable);
    }
    // Toggle hides a shown panel whatever the configuration.
    menu->gameObject().SetActive(true);
    menu->Toggle();
    EXPECT_FALSE(menu->gameObject().activeSelf());
  }
}

TEST_F(DebugToolsTest, ThePanelsButtonsCallTheGamesOwnOperations) {
  ASSERT_TRUE(Boot());
  GameSaveData& save = Var::gameSaveData();
  const double coins = save.GetCurrency(Currency::CurrencyType::Coins);
  const double gems = save.GetCurrency(Currency::CurrencyType::Gems);

  // Each press adds 1000, so two of them give the 2000 expected below.
  Press("AddCoinsButton");
  Press("AddCoinsButton");
  EXPECT_DOUBLE_EQ(Var::gameSaveData().GetCurrency(Currency::CurrencyType::Coins), coins + 2000.0) << "no limit";
  Press("AddGemsButton");
  EXPECT_DOUBLE_EQ(Var::gameSaveData().GetCurrency(Currency::CurrencyType::Gems), gems + 1000.0);
  // Kept for two checks: it must contain the new coin balance, and it must still equal the file
  // after the keys have been changed.
  const std::string savedAfterGems = SavedText();
  EXPECT_NE(savedAfterGems.find(std::to_string(static_cast<int>(coins + 2000.0))), std::string::npos)
      << "coins are paid and saved";

  // Starts below 3 so that the press has something to change.
  save.keyCount = 1;
  Press("AddKeysButton");
  EXPECT_EQ(Var::gameSaveData().keyCount, 3);
  EXPECT_EQ(SavedText(), savedAfterGems) << "the keys are set in memory only";

  {
    SCOPED_TRACE("the frame-rate button shows and hides the console's display");
    ASSERT_NE(Console::instance, nullptr);
    ASSERT_NE(Console::instance->fpsHolder, nullptr);
    Press("FpsButton");
    EXPECT_TRUE(Console::instance->fpsVisible);
    EXPECT_TRUE(Console::instance->fpsHolder->activeSelf());
    Press("FpsButton");
    EXPECT_FALSE(Console::instance->fpsHolder->activeSelf());
  }
  {
    SCOPED_TRACE("a random vehicle on the player, the saved choice untouched");
    ASSERT_NE(The::player, nullptr);
    // The vehicle on the player and the name in the save are separate; the press may change the
    // first but not the second.
    const std::string savedSkin = Var::gameSaveData().currentSkinName;
    Press("VehicleButton");
    ASSERT_NE(The::player->vehicleSkin, nullptr);
    EXPECT_EQ(DebugMenu::Find()->vehicleTypeText->text, The::player->vehicleSkin->gameObject().name);
    EXPECT_FALSE(DebugMenu::Find()->vehicleTypeText->text.empty());
    EXPECT_EQ(Var::gameSaveData().currentSkinName, savedSkin);
  }
  {
    SCOPED_TRACE("skip: the progression moves as after a won race, saved, and the scene reloads");
    const int level = Var::gameSaveData().levelPack.overallLevel;
    // Read before the press, since ReloadedToMenu needs the count from before the reload.
    const int loads = engine_->scenes().loadCount();
    Press("SkipLevelButton");
    ASSERT_TRUE(ReloadedToMenu(loads));
    EXPECT_EQ(Var::gameSaveData().levelPack.overallLevel, level + 1);
    // Searches the text of the file, so it relies on the writer putting one space after the colon.
    EXPECT_NE(SavedText().find("\"overallLevel\": " + std::to_string(level + 1)), std::string::npos);
    EXPECT_EQ(engine_->scenes().activeSceneName(), Game::GAME_SCENE);
  }
  {
    SCOPED_TRACE("restart: the same scene again, the save as it was");
    const int level = Var::gameSaveData().levelPack.overallLevel;
    const int loads = engine_->scenes().loadCount();
    Press("RestartButton");
    ASSERT_TRUE(ReloadedToMenu(loads));
    EXPECT_EQ(Var::gameSaveData().levelPack.overallLevel, level);
  }
  {
    SCOPED_TRACE("reset: a fresh game record, saved; the settings record untouched");
    // A value set by hand, so that a reset reaching the settings record as well would be noticed.
    Var::settingsSaveData().steerSensitivity = 1.7f;
    const int loads = engine_->scenes().loadCount();
    Press("ResetSaveButton");
    ASSERT_TRUE(ReloadedToMenu(loads));
    EXPECT_EQ(Var::gameSaveData().levelPack.overallLevel, 0);
    EXPECT_EQ(SavedText().find("\"overallLevel\": 1"), std::string::npos);
    EXPECT_FLOAT_EQ(Var::settingsSaveData().steerSensitivity, 1.7f);
  }
}

TEST_F(DebugToolsTest, TheHiddenMenuOpensOnTheTwelfthTapAndShowsTheBuildAndTheLastRace) {
  // The tap handler is static and can be called before any scene has made a menu, so it must cope
  // with a null instance.
  SecretMenu::Click();  // no menu yet: nothing happens, nothing breaks
  ASSERT_TRUE(Boot());
  SecretMenu* menu = SecretMenu::instance;
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->secretMenu, nullptr);
  EXPECT_EQ(menu->clicksNeeded, 10);
  // clicksNeeded is 10, yet the menu opens neither on the tenth tap nor on the eleventh: eleven
  // taps only count, and the next one opens it.
  for (int tap = 1; tap <= 11; ++tap) {
    SecretMenu::Click();
    EXPECT_FALSE(menu->secretMenu->activeSelf()) << "tap " << tap << " only counts";
  }
  SecretMenu::Click();
  EXPECT_TRUE(menu->secretMenu->activeSelf()) << "the twelfth tap opens it";
  const VersionInfo& build = VersionInfo::Current();
  EXPECT_EQ(menu->versionText->text, "Version:\nDate: " + build.buildDate + " " + build.buildTime +
                                         "\nBuild device:" + build.buildDevice + "\nBuild number:" + build.buildCount +
                                         "\nSettings version: 1\nLast run fps: 0.00\nLast run critical fps: 0");
  EXPECT_FALSE(build.buildDate.empty());
  // Set by hand to check the output without a race: 58.456 appears with two decimals as 58.46.
  SecretMenu::lastRunFps = 58.456f;
  SecretMenu::criticalFPSCount = 7;
  SecretMenu::Click();
  EXPECT_NE(menu->versionText->text.find("Last run fps: 58.46\nLast run critical fps: 7"), std::string::npos)
      << "a later tap refreshes the figures";

  // The count starts again in every loaded scene.
  const int loads = engine_->scenes().loadCount();
  DebugMenu::Find()->Restart();
  ASSERT_TRUE(ReloadedToMenu(loads));
  // The instance has to be fetched again, because the menu pointer from above belongs to the scene
  // that was unloaded.
  ASSERT_NE(SecretMenu::instance, nullptr);
  EXPECT_EQ(SecretMenu::instance->clickCount, 0);
  EXPECT_FALSE(SecretMenu::instance->secretMenu->activeSelf());
}

TEST_F(DebugToolsTest, TheRaceFrameRateIsMeasuredFromRaceStartToThePlayersFinishAndDescribesTheLastRace) {
  ASSERT_TRUE(Boot());
  ASSERT_NE(SecretMenu::instance, nullptr);
  // Well below the steady 60 frames per second of the test, so no frame of the first race may
  // count as critical.
  SecretMenu::instance->criticalFpsTreshold = 30.0f;

  // Runs one measured race. The time scale changes only between start and finish and is put back
  // to 1 before LevelFinished, so the reload and the next race run at normal speed.
  const auto race = [this](int frames, float timeScale) {
    The::gameLogic->StartGame();  // the state machine calls StartFpsCount through its links
    EXPECT_TRUE(SecretMenu::inRun);
    Time::SetTimeScale(timeScale);
    RunFrames(frames);
    Time::SetTimeScale(1.0f);
    The::gameLogic->LevelFinished();  // and StopFpsCount
    EXPECT_FALSE(SecretMenu::inRun);
  };
  race(120, 1.0f);
  // Headless frames are 1/60 s of real time: 60 frames per second of game time, none critical.
  EXPECT_NEAR(SecretMenu::lastRunFps, 60.0f, 0.5f);
  EXPECT_EQ(SecretMenu::criticalFPSCount, 0);
  // 120 frames of 1/60 s make 2 s of game time, and 120 / 2 gives the 60 above. The tolerance of
  // one frame allows for where the count starts and stops.
  EXPECT_NEAR(SecretMenu::frameCount, 120.0f, 1.0f);

  // A second race in slow motion: twice the frames per second of game time, and every frame
  // under a threshold above the real rate counts as critical. Its figures alone.
  const int loads = engine_->scenes().loadCount();
  DebugMenu::Find()->Restart();
  ASSERT_TRUE(ReloadedToMenu(loads));
  ASSERT_NE(SecretMenu::instance, nullptr);
  // The threshold belongs to the menu object and must be set again after the reload, while the
  // figures are static and stay.
  SecretMenu::instance->criticalFpsTreshold = 100.0f;
  RunFrames(30);  // the smoothed rate settles at the real one
  race(60, 0.5f);
  // 60 frames last 1 s of real time, which at half speed is 0.5 s of game time: 60 / 0.5 gives
  // 120. The critical frames are judged by the real rate of 60, which lies under 100; judged by
  // 120 none would count.
  EXPECT_NEAR(SecretMenu::lastRunFps, 120.0f, 2.0f);
  EXPECT_NEAR(static_cast<float>(SecretMenu::criticalFPSCount), SecretMenu::frameCount, 1.0f);
  // 60 and not 180: the count starts again with each race.
  EXPECT_NEAR(SecretMenu::frameCount, 60.0f, 1.0f);
}

TEST_F(DebugToolsTest, TheFrameRateCounterShowsTheSmoothedRateAndStaysOnAcrossSceneLoads) {
  ASSERT_TRUE(Boot());
  SecretMenu* menu = SecretMenu::instance;
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->fpsObject->activeSelf());
  menu->ToggleFpsCounter();
  EXPECT_TRUE(menu->fpsObject->activeSelf());
  // Gives the smoothed frame time room to settle before the text is compared.
  RunFrames(120);
  EXPECT_EQ(menu->fpsCount->text, "60.0") << "1 / smoothed frame time, one decimal";
  const int loads = engine_->scenes().loadCount();
  DebugMenu::Find()->Restart();
  ASSERT_TRUE(ReloadedToMenu(loads));
  ASSERT_NE(SecretMenu::instance, nullptr);
  // The label is a new object in each scene; what carries the choice over is the static flag
  // fpsCounterEnabled.
  EXPECT_TRUE(SecretMenu::instance->fpsObject->activeSelf()) << "switched on, it stays on in the next scene";
}

TEST_F(DebugToolsTest, TheConsoleOutlivesSceneLoadsRunsCommandsAndKeepsItsHistoryInTheDataFolder) {
  ASSERT_TRUE(Boot());
  // The pointer is used again after a scene load further down, which is valid only because the
  // console's object is persistent.
  Console* console = Console::instance;
  ASSERT_NE(console, nullptr);
  EXPECT_TRUE(console->gameObject().persistent());

  const double coins = Var::gameSaveData().GetCurrency(Currency::CurrencyType::Coins);
  // The answer gives the new balance as a whole number, hence the conversion before it is turned
  // into text.
  EXPECT_EQ(console->Execute("coins 250"), "coins: " + std::to_string(static_cast<long long>(coins + 250.0)));
  // A bad argument or an unknown command is answered with a text; neither ends the console, and
  // the commands after them run as usual.
  EXPECT_EQ(console->Execute("coins lots"), "\"lots\" is not a number");
  EXPECT_EQ(console->Execute("warp 9"), "unknown command \"warp\"; \"help\" lists them");
  EXPECT_NE(Console::Help().find("skip"), std::string::npos);
  EXPECT_EQ(console->Execute("keys"), "keys: 3");
  EXPECT_EQ(Var::gameSaveData().keyCount, 3);
  EXPECT_EQ(console->Execute("fps"), "frame rate shown");

  const int level = Var::gameSaveData().levelPack.overallLevel;
  const int loads = engine_->scenes().loadCount();
  EXPECT_EQ(console->Execute("skip"), "level skipped");
  ASSERT_TRUE(ReloadedToMenu(loads));
  EXPECT_EQ(Var::gameSaveData().levelPack.overallLevel, level + 1);
  // The same address and not merely some console: the load has neither destroyed nor doubled it.
  EXPECT_EQ(Console::instance, console) << "the same console after the load";
  EXPECT_TRUE(console->fpsHolder->activeSelf()) << "and its display with it";

  // Lines are kept as typed, whether or not they worked, so the bad number and the unknown command
  // are in the list as well.
  const std::vector<std::string> expected{"coins 250", "coins lots", "warp 9", "keys", "fps", "skip"};
  EXPECT_EQ(console->history(), expected);
  const std::string saved = Storage::ReadText(Storage::DataPath(Console::HISTORY_FILE)).value_or("");
  EXPECT_NE(saved.find("\"Items\""), std::string::npos);
  EXPECT_NE(saved.find("\"warp 9\""), std::string::npos);

  // A new run (a new engine with the same data folder) finds the history.
  engine_ = std::make_unique<Engine>();
  // The assignment above has destroyed the old engine and its console with it. The null shows that
  // the static pointer was cleared and does not dangle.
  EXPECT_EQ(Console::instance, nullptr);
  GameObject& object = engine_->scene().CreateGameObject("Console");
  // The history is there as soon as the component is added, before any frame has run.
  Console& again = object.AddComponent<Console>();
  EXPECT_EQ(again.history(), expected);
}

TEST_F(DebugToolsTest, ABrokenOrOverlongHistoryNeitherStopsTheConsoleNorGrowsWithoutLimit) {
  // The stream is a temporary and closes at the end of the statement, so the cut-off JSON is fully
  // on disk before the console reads it.
  std::ofstream(Storage::DataPath(Console::HISTORY_FILE), std::ios::binary | std::ios::trunc) << "{\"Items\": [1, 2";
  Log::Clear();
  GameObject& object = engine_->scene().CreateGameObject("Console");
  Console& console = object.AddComponent<Console>();
  // A file that cannot be parsed leaves an empty history and an error that names the file; the
  // console itself goes on working.
  EXPECT_TRUE(console.history().empty());
  ASSERT_FALSE(Log::Errors().empty());
  EXPECT_NE(Log::Errors().back().find("ConsoleHistory.json"), std::string::npos);

  for (size_t i = 0; i < Console::HISTORY_LIMIT + 5; ++i) console.Execute("line " + std::to_string(i));
  ASSERT_EQ(console.history().size(), Console::HISTORY_LIMIT);
  EXPECT_EQ(console.history().front(), "line 5") << "the oldest lines go";
  EXPECT_EQ(console.Execute("   "), "type a command; \"help\" lists them");
  EXPECT_EQ(console.history().size(), Console::HISTORY_LIMIT) << "an empty line is not kept";
}

TEST(ScreenShotSizes, EveryResolutionHasItsSizeAndUnknownOnesTheDefault) {
  struct Case {
    int value;
    int width;
    int height;
  };
  // Values 1 and 2 share a size. 7 and -1 have no size of their own and get the default of 1080 by
  // 1920, which is also the size for 3.
  const Case cases[] = {{0, 2048, 2732}, {1, 1242, 2208}, {2, 1242, 2208}, {3, 1080, 1920}, {7, 1080, 1920}, {-1, 1080, 1920}};
  for (const Case& c : cases) {
    SCOPED_TRACE("value " + std::to_string(c.value));
    const auto resolution = static_cast<ScreenShotResolution>(c.value);
    EXPECT_EQ(Console::GetScreenShotWidth(resolution), c.width);
    EXPECT_EQ(Console::GetScreenShotHeight(resolution), c.height);
  }
}

TEST(LevelScreenShotNames, ACaptionBecomesAPlainFileName) {
  // Characters other than letters, digits, '-' and '_' each become one '_', so a comma followed by
  // a space gives two. The path "../../etc/passwd" loses its dots and slashes the same way and
  // cannot leave the picture folder. An empty caption still gets a name, as ".png" alone would be
  // none.
  const std::pair<const char*, const char*> cases[] = {
      {"Level 1\nMeadow, stage 2 (Noon)", "Level_1_Meadow__stage_2__Noon_.png"},
      {"../../etc/passwd", "______etc_passwd.png"},
      {"", "_.png"},
      {"level-7_b", "level-7_b.png"},
  };
  for (const auto& [caption, file] : cases) {
    SCOPED_TRACE(caption);
    EXPECT_EQ(LevelScreenShots::FileNameFor(caption), file);
  }
}

TEST_F(DebugToolsTest, APictureNeedsACameraARendererAndAPlainName) {
  Console::screenShotFolder = folder_ + "/pictures";
  EXPECT_FALSE(Console::TakeScreenShot("a.png", 64, 64, nullptr, nullptr)) << "no camera: nothing";
  // Made without a boot, as a picture needs no more than a camera and a renderer.
  GameObject& cameraObject = engine_->scene().CreateGameObject("Camera");
  Camera& camera = cameraObject.AddComponent<Camera>();
  Log::Clear();
  EXPECT_FALSE(Console::TakeScreenShot("a.png", 64, 64, &camera, nullptr)) << "headless: no renderer";
  ASSERT_FALSE(Log::Errors().empty());
  EXPECT_NE(Log::Errors().back().find("no renderer"), std::string::npos);

  // Declared before the renderer, which works on it, so that the renderer is destroyed first.
  test::RecordingRenderDevice device;
  Renderer renderer(device);
  renderer.Install(*engine_, [] { return Vec2(540.0f, 960.0f); });
  // Joined to the picture folder this name would point one level up, into folder_, which is where
  // the next check looks.
  EXPECT_FALSE(Console::TakeScreenShot("../a.png", 64, 64, &camera, nullptr));
  EXPECT_FALSE(Storage::Exists(folder_ + "/a.png"));
  camera.backgroundColor = Vec4(1.0f, 0.0f, 0.0f, 1.0f);
  const float aspect = camera.aspect;
  // The same camera serves as main and as additional one, which is enough to get two frames. The
  // picture is 120 by 200, an aspect of 0.6, so the camera must be set for the picture and put
  // back afterwards.
  ASSERT_TRUE(Console::TakeScreenShot("a.png", 120, 200, &camera, &camera));
  ASSERT_EQ(device.offscreenPictures.size(), 1u);
  EXPECT_EQ(device.offscreenPictures[0].width, 120);
  ASSERT_EQ(device.offscreenPictures[0].frames.size(), 2u) << "the camera, then the additional one";
  EXPECT_FALSE(device.offscreenPictures[0].frames[0].overlay);
  EXPECT_TRUE(device.offscreenPictures[0].frames[1].overlay) << "drawn over the first picture";
  EXPECT_EQ(device.offscreenPictures[0].frames[0].viewportHeight, 200);
  EXPECT_FLOAT_EQ(camera.aspect, aspect) << "the screen's camera keeps its aspect";
  // Reads the file back as an image, which proves the folder was made and the PNG is whole, with
  // the size asked for.
  const std::optional<Image> written = Image::LoadPng(folder_ + "/pictures/a.png");
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(written->width, 120);
  EXPECT_EQ(written->height, 200);
  device.offscreenTargets = false;
  EXPECT_FALSE(Console::TakeScreenShot("b.png", 120, 200, &camera, nullptr)) << "a device without targets";
}

TEST_F(DebugToolsTest, ASeriesTakesACaptionedPictureOfEachLevelAndWritesTheIndexPage) {
  test::RecordingRenderDevice device;
  Renderer renderer(device);
  // Installed before the boot, so that the scene has a renderer from its first frame on.
  renderer.Install(*engine_, [] { return Vec2(540.0f, 960.0f); });
  ASSERT_TRUE(Boot());
  const std::string pictures = folder_ + "/level pictures";
  const int level = Var::gameSaveData().levelPack.overallLevel;
  EXPECT_FALSE(DebugScene::StartLevelScreenShots(level, pictures)) << "a series cannot end before the level on screen";
  // The end is given as a level number: from counter value level, the series pictures the levels
  // numbered level + 1 to level + 3 and the bonus level after them.
  ASSERT_TRUE(DebugScene::StartLevelScreenShots(level + 3, pictures));
  // Each picture is followed by the load of the next level, so the wait is longer than for a
  // single boot.
  ASSERT_TRUE(RunUntil([] { return DebugScene::levelScreenShotsDone(); }, 3000));
  EXPECT_FALSE(DebugScene::levelScreenShotsFailed());
  // The three races of the first environment, then its bonus level, which carries the third's number.
  EXPECT_EQ(LevelScreenShots::taken, 4);
  // The counter is one less than the number in the caption, so the last picture, numbered level +
  // 3, leaves it at level + 2.
  EXPECT_EQ(Var::gameSaveData().levelPack.overallLevel, level + 2) << "the save stays on the last level pictured";
  EXPECT_TRUE(Var::gameSaveData().transitionLevelActive);

  const std::vector<LevelScreenShotIndex::Entry>& shots = DebugScene::levelScreenShots();
  ASSERT_EQ(shots.size(), 4u);
  for (size_t i = 0; i < shots.size(); ++i) {
    SCOPED_TRACE(shots[i].caption);
    // The numbers run level + 1, + 2, + 3 and again + 3: the index is held at 2 because the bonus
    // level repeats the number of the race before it.
    const int number = level + 1 + std::min(static_cast<int>(i), 2);
    // rfind with position 0 looks only at the start of the text, so this asks whether the caption
    // begins with the level number.
    EXPECT_EQ(shots[i].caption.rfind("Level " + std::to_string(number), 0), 0u);
    if (i < 3)
      EXPECT_NE(shots[i].caption.find("stage " + std::to_string(i + 1)), std::string::npos);
    else
      EXPECT_NE(shots[i].caption.find("bonus level"), std::string::npos);
    EXPECT_NE(shots[i].caption.find("Rhythm"), std::string::npos);
    EXPECT_EQ(shots[i].fileName, LevelScreenShots::FileNameFor(shots[i].caption));
    const std::optional<Image> image = Image::LoadPng(pictures + "/" + shots[i].fileName);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 1080);
    EXPECT_EQ(image->height, 1920);
  }
  // Each picture is the camera's view with the caption: a mesh drawn over the scene.
  ASSERT_EQ(device.offscreenPictures.size(), 4u);
  for (const auto& picture : device.offscreenPictures) {
    bool caption = false;
    // The mesh pointer is tested first, as a draw command may carry none.
    for (const DrawCommand& draw : picture.draws) caption = caption || (draw.mesh && draw.mesh->name == "WorldText");
    EXPECT_TRUE(caption);
    EXPECT_GT(picture.draws.size(), 10u) << "the level is in the picture";
  }

  const std::string index = Storage::ReadText(pictures + "/index.html").value_or("");
  size_t at = 0;
  for (const auto& shot : shots) {
    // Each search begins at the previous hit, so a picture listed out of order is not found.
    at = index.find("src=\"" + shot.fileName + "\"", at);
    EXPECT_NE(at, std::string::npos) << shot.fileName << " in order on the page";
  }
  EXPECT_NE(index.find("Page "), std::string::npos);
}

TEST_F(DebugToolsTest, ASeriesWithoutPicturesStopsAtOnceAndSaysSo) {
  ASSERT_TRUE(Boot());  // headless: no renderer draws off-screen pictures
  const int level = Var::gameSaveData().levelPack.overallLevel;
  const int loads = engine_->scenes().loadCount();
  // The call itself succeeds; that no picture can be taken comes out only while the frames below
  // run.
  ASSERT_TRUE(DebugScene::StartLevelScreenShots(level + 10, folder_ + "/none"));
  RunFrames(60);
  EXPECT_TRUE(DebugScene::levelScreenShotsFailed());
  // Done and failed are separate answers. A caller that waits for done alone would never return
  // from a series like this one.
  EXPECT_FALSE(DebugScene::levelScreenShotsDone());
  EXPECT_EQ(engine_->scenes().loadCount(), loads) << "no level loaded for nothing";
  EXPECT_EQ(Var::gameSaveData().levelPack.overallLevel, level);
  EXPECT_FALSE(Storage::Exists(folder_ + "/none/index.html"));
}

TEST_F(DebugToolsTest, OnePictureEndsTheSeriesAndACameraPlaceMovesTheCamera) {
  test::RecordingRenderDevice device;
  Renderer renderer(device);
  renderer.Install(*engine_, [] { return Vec2(540.0f, 960.0f); });
  ASSERT_TRUE(Boot());
  LevelScreenShots* tool = engine_->scene().FindObjectOfType<LevelScreenShots>();
  ASSERT_NE(tool, nullptr);
  Console::screenShotFolder = folder_ + "/one";
  int next = 0;
  // These callbacks ask for the next level, so they must not run after the last picture of a
  // series.
  tool->screenShotTaken.push_back([&next] { ++next; });
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  const Vec3 before = camera->transform().position();
  tool->screenShotCount = 1;
  // The results are checked without running a frame, so the picture is taken within this call.
  tool->StartMakingScreenShots();
  EXPECT_FALSE(LevelScreenShots::takingScreenShots);
  EXPECT_EQ(next, 0) << "no next level after the only picture";
  EXPECT_NEAR(glm::distance(camera->transform().position(), before), 0.0f, 1e-4f) << "(0, 0, 0) leaves the camera";
  EXPECT_EQ(tool->levelName, DebugScene::LevelCaption());
  // Searches below the camera because the caption has to move with it to stay in the picture.
  WorldText* caption = camera->gameObject().GetComponentInChildren<WorldText>();
  ASSERT_NE(caption, nullptr) << "the caption is held under the camera";
  EXPECT_EQ(caption->text, tool->levelName);
  EXPECT_FALSE(tool->screenShotText->activeSelf()) << "the template is put away";

  // A series started again in the same run: `taken` is already at the count, so it ends
  // after its first picture.
  tool->screenShotCameraPosition = Vec3(1.0f, 50.0f, 2.0f);
  // Given as Euler angles in degrees; the last check reads the 30 back from the camera's x angle.
  tool->screenShotCameraRotation = Vec3(30.0f, 0.0f, 0.0f);
  tool->screenShotCount = 1;
  tool->StartMakingScreenShots();
  // The count goes on from the first series, from 1 to 2, as nothing resets it between the two
  // calls.
  EXPECT_EQ(LevelScreenShots::taken, 2);
  EXPECT_FALSE(LevelScreenShots::takingScreenShots);
  EXPECT_NEAR(glm::distance(camera->transform().position(), Vec3(1.0f, 50.0f, 2.0f)), 0.0f, 1e-3f);
  EXPECT_NEAR(camera->transform().eulerAngles().x, 30.0f, 0.01f);
}

TEST(MoveObjectTool, MovesEachObjectAlongItsOwnAxes) {
  Scene scene;
  GameObject& a = scene.CreateGameObject("A");
  GameObject& b = scene.CreateGameObject("B");
  a.transform().SetLocalPosition(Vec3(1.0f, 0.0f, 0.0f));
  b.transform().SetEulerAngles(Vec3(0.0f, 90.0f, 0.0f));  // its forward is the world's +x
  GameObject& tool = scene.CreateGameObject("Tool");
  MoveObjectTool& move = tool.AddComponent<MoveObjectTool>();
  // The null entry stands between two real ones, so both skipping it and going on after it are
  // tested.
  move.transforms = {&a.transform(), nullptr, &b.transform()};
  move.moveAmount = Vec3(0.0f, 0.0f, 2.0f);
  move.MoveObject();
  // A is not turned, so 2 along its own z takes it from (1, 0, 0) to (1, 0, 2). B is turned by 90
  // degrees, and the same 2 takes it along the world's x to (2, 0, 0).
  EXPECT_NEAR(glm::distance(a.transform().position(), Vec3(1.0f, 0.0f, 2.0f)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(b.transform().position(), Vec3(2.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
}

TEST(WorldText, TheCaptionIsInkOnAPlateCentredOnItsOrigin) {
  const std::shared_ptr<Font> font = Font::Default();
  ASSERT_NE(font, nullptr) << "the game's font (fonts-comfortaa) is installed here";
  // Ink and plate get different colours, as the colour is what tells their vertices apart in the
  // loop below.
  const Vec4 ink(1.0f);
  const Vec4 plate(0.1f, 0.2f, 0.3f, 1.0f);
  const Mesh none = WorldText::BuildMesh(*font, "", 0.1f, ink, plate, 0.5f);
  EXPECT_TRUE(none.indices.empty()) << "no text, no plate";
  // The four meshes differ only in text or in the last argument, so each comparison below shows
  // the effect of one change.
  const Mesh one = WorldText::BuildMesh(*font, "Level 12", 0.1f, ink, plate, 0.5f);
  const Mesh two = WorldText::BuildMesh(*font, "Level 12\nMeadow", 0.1f, ink, plate, 0.5f);
  const Mesh bare = WorldText::BuildMesh(*font, "Level 12", 0.1f, ink, plate, 0.0f);
  ASSERT_GT(one.triangleCount(), 20u);
  EXPECT_GT(two.bounds.max.y - two.bounds.min.y, 1.5f * (one.bounds.max.y - one.bounds.min.y) - 0.1f);
  // Opposite bounds of equal size mean that the origin lies in the middle of the plate, both
  // across and in height.
  EXPECT_NEAR(one.bounds.min.x, -one.bounds.max.x, 1e-3f) << "centred";
  EXPECT_NEAR(one.bounds.min.y, -one.bounds.max.y, 1e-3f);
  // The ink of one line is a line high at most, and narrower than its plate.
  EXPECT_LE(bare.bounds.max.y - bare.bounds.min.y, 0.1f + 1e-4f);
  EXPECT_LT(bare.bounds.max.x, one.bounds.max.x);
  size_t plateVertices = 0;
  for (size_t i = 0; i < one.positions.size(); ++i)
    if (one.colors[i] == plate) {
      ++plateVertices;
      EXPECT_GT(one.positions[i].z, 0.0f) << "the plate stands behind the ink";
    }
  // The plate is a single rectangle of four corners, however many glyphs the text has.
  EXPECT_EQ(plateVertices, 4u);
}

TEST(LevelScreenShotIndex, ThePageShowsEveryPictureInOrderWithItsCaptionEscaped) {
  // The caption holds a line break and all three characters that need escaping here. The first
  // line is set in bold and the rest follows after a <br>. The '&' has to be escaped before or
  // together with the others, or "&lt;" would turn into "&amp;lt;".
  const std::vector<LevelScreenShotIndex::Entry> entries{{"a.png", "Level 1\nMeadow <dawn> & more"}, {"b.png", "Level 2"}};
  const std::string html = LevelScreenShotIndex::Html(entries);
  const size_t a = html.find("src=\"a.png\"");
  const size_t b = html.find("src=\"b.png\"");
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(b, std::string::npos);
  EXPECT_LT(a, b);
  EXPECT_NE(html.find("<b>Level 1</b><br>Meadow &lt;dawn&gt; &amp; more"), std::string::npos);
  EXPECT_EQ(html.find("<dawn>"), std::string::npos);
  EXPECT_NE(html.find("PER_PAGE = 12"), std::string::npos);
}

// The options screen's gear button and its hidden button reach the panels through the hooks
// the game's own wiring fills.
TEST_F(DebugToolsTest, TheOptionsScreensButtonsOpenThePanels) {
  ASSERT_TRUE(Boot());
  // GetByName hands out a screen by its base type; the cast gives null for a missing screen or one
  // of another class, which the ASSERT below catches.
  auto* options = dynamic_cast<OptionsScreen*>(MenuScreen::GetByName(GameUI::OPTIONS_SCREEN));
  ASSERT_NE(options, nullptr);
  ASSERT_NE(SecretMenu::instance, nullptr);
  for (int tap = 0; tap < 12; ++tap) options->SecretButton();
  EXPECT_TRUE(SecretMenu::instance->secretMenu->activeSelf()) << "twelve taps on the hidden button";

  // With 1 the panel opens in every build, so the test does not depend on how it was compiled.
  Orvanta::gameConfig().enableDebugMenu = 1;
  DebugMenu* panel = DebugMenu::Find();
  ASSERT_NE(panel, nullptr);
  // Compared with the state found here instead of an assumed one: the first press must change it
  // and the second must bring it back.
  const bool before = panel->gameObject().activeSelf();
  options->DebugButton();
  EXPECT_NE(panel->gameObject().activeSelf(), before) << "the gear button switches the panel";
  options->DebugButton();
  EXPECT_EQ(panel->gameObject().activeSelf(), before);
}

}  // namespace
}  // namespace velora
