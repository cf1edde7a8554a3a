/*
 * Drives the GameLogic state machine through whole races in a booted engine: main menu, start,
 * finish, result and scene reload, with currency, menu music and the renderer flash tested beside
 * them. Recording links stand in for the racers, camera and screens: a test sets the places and
 * coins they report and reads the calls back, in order, from their journal. Further results come
 * from the analytics events, the save in Var and the saved file. Time passes by running frames of
 * 1/60 s, so delays are checked by counting frames. Logic() needs the loaded game scene, so a test
 * boots before using it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/storage/storage.hpp"
#include "game/core/game_initializer.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/scene/game.hpp"
#include "game/track/resource_manager.hpp"
#include "game/world/track_content.hpp"
#include "game/world/game_camera.hpp"
#include "support/game_fixture.hpp"

using namespace velora;
using namespace velora::test;
using State = GameLogic::GameState;

namespace {

class GameCoreTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    InitServices();
    // The racers here are the recording links': the race logic would rank the scene's idle
    // player instead (alone on the first level it leads, and its win slows the finish down).
    Game::RegisterScenes(*engine_);
    Game::RemoveSceneSetup(Game::GAME_SCENE, "race logic");
  }

  // Boots to the main menu with four opponents placed behind the player (or as given).
  void BootWithRace(int playerPosition, std::vector<int> opponentPositions = {2, 3, 4, 5}) {
    // The links are filled in before the boot and the journal is emptied after it, so a test finds
    // only the calls made from the main menu on.
    links_.playerRacePosition = playerPosition;
    links_.opponentRacePositions = std::move(opponentPositions);
    // A failed ASSERT here leaves this helper only; the test that called it goes on.
    ASSERT_TRUE(BootToMainMenu());
    links_.journal.clear();
  }

  // What the player does one frame after crossing the line, then the 0.1 s of the finish.
  void FinishRace() {
    // Two frames pass with the throw window open; closing it by hand starts the 0.1 s, which 12
    // frames (0.2 s) outlast.
    Logic().LevelFinished();
    RunFrames(2);
    Logic().finishThrowTime = false;
    RunFrames(12);
  }

  static std::string SavedFile() { return Storage::ReadText(Storage::DataPath(GameSaveData::FILE_NAME)).value_or(""); }
};

TEST_F(GameCoreTest, BootEntersTheMainMenuAnnouncingScreenThenCamera) {
  links_.opponentRacePositions = {2, 3};
  ASSERT_TRUE(BootToMainMenu());
  EXPECT_EQ(engine_->scenes().activeSceneName(), Game::GAME_SCENE);
  const std::vector<std::string> expected{"ui:MainMenu", "camera:MainMenu"};
  EXPECT_EQ(links_.Entries("ui:").size() + links_.Entries("camera:").size(), 2u);
  std::vector<std::string> announced;
  // rfind at position 0 is a starts-with test; the filter drops other entries but keeps the order
  // between screen and camera.
  for (const std::string& e : links_.journal)
    if (e.rfind("ui:", 0) == 0 || e.rfind("camera:", 0) == 0) announced.push_back(e);
  EXPECT_EQ(announced, expected);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(Time::targetFrameRate(), GameLogic::TARGET_FRAME_RATE);
  EXPECT_TRUE(GameInitializer::initialized);
  // The start-up object survived into the game scene, and the level has its registry.
  ASSERT_NE(GameInitializer::Instance, nullptr);
  EXPECT_TRUE(GameInitializer::Instance->gameObject().persistent());
  ASSERT_NE(The::resources, nullptr);
}

TEST_F(GameCoreTest, TheStateMachineRidesThePawnsOnTheTrackContentsGroundLayers) {
  ASSERT_TRUE(BootToMainMenu());
  EXPECT_NE(Logic().groundLayers, 0);
  EXPECT_EQ(static_cast<uint32_t>(Logic().groundLayers), TrackContent::Get().groundLayers);
}

// The game's own links reach the systems that have joined the scene through its setup steps.
TEST_F(GameCoreTest, TheSceneLinksMoveTheGameCameraWithTheState) {
  // Without the recording links the game's own are used, which is why the journal must still be
  // empty at the end.
  GameLogic::SetLinks(nullptr);
  Game::AddSceneSetup(Game::GAME_SCENE, "camera under test", Game::ORDER_LEVEL, [](Scene& scene) {
    GameObject& object = scene.CreateGameObject("Main Camera");
    object.AddComponent<Camera>();
    object.AddComponent<GameCamera>();
  });
  // The result is kept and asserted only after the setup step is removed; an ASSERT that returned
  // first would leave the step registered for later tests.
  const bool booted = BootToMainMenu();
  Game::RemoveSceneSetup(Game::GAME_SCENE, "camera under test");
  ASSERT_TRUE(booted);
  ASSERT_NE(The::camera, nullptr);
  EXPECT_EQ(The::camera->gameState(), State::MainMenu);
  Logic().StartGame();  // no player in this scene: logged, and the race still starts
  EXPECT_EQ(The::camera->gameState(), State::Gameplay);
  EXPECT_TRUE(links_.journal.empty());
}

TEST_F(GameCoreTest, SettingTheCurrentStateAnnouncesNothing) {
  BootWithRace(1);
  Logic().SetCurrentGameState(State::MainMenu);
  EXPECT_TRUE(links_.journal.empty());
  // The second Shop repeats the current state and adds no entries: two changes give four
  // announcements.
  Logic().SetCurrentGameState(State::Shop);
  Logic().SetCurrentGameState(State::Shop);
  Logic().SetCurrentGameState(State::MainMenu);
  EXPECT_EQ(links_.journal,
            (std::vector<std::string>{"ui:Shop", "camera:Shop", "ui:MainMenu", "camera:MainMenu"}));
}

TEST_F(GameCoreTest, StartGameRunsItsStepsInOrderAndReportsTheOneBasedLevel) {
  BootWithRace(1, {2, 3, 4, 5});
  Logic().StartGame();
  EXPECT_EQ(Logic().CurrentGameState(), State::Gameplay);
  // Screen and camera change first, the player starts before the opponents, and these start in
  // index order. The overall level is 0 here and is reported as 1.
  const std::vector<std::string> expected{"ui:Gameplay",         "camera:Gameplay",     "ShowRaceDisplays",
                                          "UnhideCurrency:1",    "ShowTutorialFinger",  "StartFpsCount",
                                          "PlayRaceStartSound",  "StartPlayer",         "StartOpponentRacing:0",
                                          "StartOpponentRacing:1", "StartOpponentRacing:2", "StartOpponentRacing:3"};
  EXPECT_EQ(links_.journal, expected);
  ASSERT_EQ(links_.opponentStartDelays.size(), 4u);
  for (float delay : links_.opponentStartDelays) {
    EXPECT_GE(delay, 0.0f);
    EXPECT_LE(delay, GameLogic::OPPONENT_START_DELAY_MAX);
  }
  EXPECT_EQ(AnalyticsEvents(), std::vector<std::string>{"levelStarted level=1"});
}

TEST_F(GameCoreTest, StartGameOnABonusLevelHidesTheCurrencyAndReportsTheExtraLevel) {
  BootWithRace(1);
  // This flag makes the race a bonus level: the currency is hidden, the race displays stay away
  // and the start report carries no level number.
  Var::gameSaveData().transitionLevelActive = true;
  Logic().StartGame();
  EXPECT_EQ(links_.Entries("HideCurrency"), std::vector<std::string>{"HideCurrency:0"});
  EXPECT_TRUE(links_.Entries("ShowRaceDisplays").empty());
  EXPECT_TRUE(links_.Entries("UnhideCurrency").empty());
  EXPECT_EQ(AnalyticsEvents(), std::vector<std::string>{"levelExtraStarted"});
}

TEST_F(GameCoreTest, StartGameWithoutAPlayerLogsAndStillSwitchesAndReports) {
  BootWithRace(1, {2, 3});
  links_.playerExists = false;
  Log::Clear();
  Logic().StartGame();
  EXPECT_EQ(Logic().CurrentGameState(), State::Gameplay);
  EXPECT_EQ(Log::Errors(), std::vector<std::string>{"The player object does not exist!"});
  // With no player to start, the opponents are not started either, though the state change and the
  // report go ahead.
  EXPECT_TRUE(links_.Entries("StartPlayer").empty());
  EXPECT_TRUE(links_.Entries("StartOpponentRacing").empty());
  EXPECT_EQ(AnalyticsEvents(), std::vector<std::string>{"levelStarted level=1"});
}

// One finished race: the place and coins the links report, and the progression expected from an
// overall level of 0 and a skill of 0.75.
struct FinishCase {
  const char* name;
  int playerPosition;
  bool bonusLevel;
  double playerCoins;
  std::vector<std::string> reports;  // after the start report
  int overallLevelAfter;
  float skillAfter;
};

class FinishTest : public GameCoreTest, public ::testing::WithParamInterface<FinishCase> {};

// A win moves the overall level from 0 to 1 and the skill from 0.75 to 0.775; a loss keeps the
// level and lowers the skill to 0.70.
TEST_P(FinishTest, ReportsTheResultAndMovesTheProgression) {
  const FinishCase& c = GetParam();
  BootWithRace(c.playerPosition, {2, 3, 4, 5});
  Var::gameSaveData().transitionLevelActive = c.bonusLevel;
  Var::gameSaveData().playerSkill = 0.75f;
  links_.playerCoins = c.playerCoins;
  Logic().StartGame();
  FinishRace();
  EXPECT_EQ(Logic().CurrentGameState(), State::LevelComplete);
  std::vector<std::string> events = AnalyticsEvents();
  // This has to be an ASSERT: erasing from an empty vector is undefined.
  ASSERT_FALSE(events.empty());
  events.erase(events.begin());
  EXPECT_EQ(events, c.reports);
  EXPECT_EQ(Var::gameSaveData().levelPack.overallLevel, c.overallLevelAfter);
  EXPECT_FLOAT_EQ(Var::gameSaveData().playerSkill, c.skillAfter);
}

// The name generator turns each case's name into the test's suffix, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Races, FinishTest,
    ::testing::Values(
        FinishCase{"FirstPlaceWins", 1, false, 0.0, {"levelCompleted level=1 score=0"}, 1, 0.775f},
        FinishCase{"SecondPlaceLoses", 2, false, 0.0, {"levelFailed level=1 score=0"}, 0, 0.70f},
        FinishCase{"LastPlaceLoses", 5, false, 0.0, {"levelFailed level=1 score=0"}, 0, 0.70f},
        // A bonus level is won in any place; the coins are truncated.
        FinishCase{"BonusLevelWonInThirdPlace", 3, true, 12.9, {"levelExtraCompleted coins=12"}, 1, 0.775f}),
    [](const ::testing::TestParamInfo<FinishCase>& info) { return std::string(info.param.name); });

// The state changes at once, the report comes later. With the window closed, 3 frames are 0.05 s
// and still too early; 5 more make 8 frames, about 0.13 s, past the 0.1 s.
TEST_F(GameCoreTest, FinishWaitsForTheThrowWindowAndThenForATenthOfASecond) {
  BootWithRace(1);
  Logic().StartGame();
  Logic().LevelFinished();
  EXPECT_EQ(Logic().CurrentGameState(), State::LevelComplete);
  EXPECT_EQ(links_.Entries("StopFpsCount").size(), 1u);
  EXPECT_EQ(links_.Entries("StopSkiddingSounds").size(), 1u);
  RunFrames(60);  // the window is still open: nothing is reported
  EXPECT_EQ(AnalyticsEvents().size(), 1u);
  Logic().finishThrowTime = false;
  RunFrames(3);  // 0.05 s
  EXPECT_EQ(AnalyticsEvents().size(), 1u);
  RunFrames(5);
  EXPECT_EQ(AnalyticsEvents().size(), 2u);
}

// The place that counts is the one after the pending throw, not the one at the line: the player
// crosses second, the throw lifts it to first, and the race is reported as won. Eight frames,
// about 0.13 s, cover the last delay.
TEST_F(GameCoreTest, FinishAlsoWaitsForTheThrowOfAGrabBegunInTheWindow) {
  BootWithRace(2);
  Logic().StartGame();
  Logic().LevelFinished();
  links_.playerFinishGrabPending = true;
  RunFrames(2);
  Logic().finishThrowTime = false;
  RunFrames(60);  // the throw has not happened yet: nothing is decided
  EXPECT_EQ(AnalyticsEvents().size(), 1u);
  links_.playerRacePosition = 1;  // the throw moved the player up
  links_.playerFinishGrabPending = false;
  RunFrames(8);
  EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"levelStarted level=1", "levelCompleted level=1 score=0"}));
}

// LevelFinished is ignored in the main menu and again in LevelComplete; a repeat that got through
// would report a second win and advance the level twice.
TEST_F(GameCoreTest, ASecondFinishAndAFinishOutsideARaceAreIgnored) {
  BootWithRace(1);
  Logic().LevelFinished();  // still in the main menu
  EXPECT_EQ(Logic().CurrentGameState(), State::MainMenu);
  Logic().StartGame();
  FinishRace();
  FinishRace();
  EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"levelStarted level=1", "levelCompleted level=1 score=0"}));
  EXPECT_EQ(links_.Entries("StopFpsCount").size(), 1u);
  EXPECT_EQ(Var::gameSaveData().levelPack.overallLevel, 1);
}

TEST_F(GameCoreTest, OpponentsAreRewardedByHowManyPawnsTheyBeat) {
  // Five pawns: the player first, then opponents in second to fifth place, listed shuffled.
  BootWithRace(1, {4, 2, 5, 3});
  Logic().StartGame();
  FinishRace();
  ASSERT_EQ(links_.opponentCoins.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    // With five pawns the place gives the number beaten: places 4, 2, 5 and 3 beat 1, 3, 0 and 2.
    // Second place thus gets a whole number of coins from 9 to 18.
    const int beaten = 5 - links_.opponentRacePositions[i];
    const double coins = links_.opponentCoins[i];
    EXPECT_EQ(coins, std::ceil(coins)) << "opponent " << i;
    EXPECT_GE(coins, 3.0 * beaten) << "opponent " << i;
    EXPECT_LE(coins, 6.0 * beaten) << "opponent " << i;
  }
  EXPECT_EQ(links_.opponentCoins[2], 0.0);  // last place gets nothing
}

TEST_F(GameCoreTest, AFinishWithoutAPlayerIsReportedAsLostRatherThanHanging) {
  BootWithRace(1, {});
  links_.playerExists = false;
  Logic().StartGame();
  // StartGame logs the same error, so the log is cleared to count only the one from the finish.
  Log::Clear();
  Logic().LevelFinished();
  // The throw window is never closed here: without a player the finish does not wait for it, and
  // 10 frames outlast the 0.1 s.
  RunFrames(10);
  EXPECT_EQ(Log::Errors(), std::vector<std::string>{"The player object does not exist!"});
  EXPECT_EQ(AnalyticsEvents().back(), "levelFailed level=1 score=0");
}

TEST_F(GameCoreTest, RestartSceneFadesThenReloadsAfterTheDelayIntoAFreshMainMenu) {
  BootWithRace(1);
  Logic().keysCollected = 2;  // marks the first level's instance
  const int loads = engine_->scenes().loadCount();
  Logic().StartGame();
  FinishRace();
  links_.journal.clear();
  // The 0.75 s are 45 frames: after 40 the old scene is still there, and after 46 it has been
  // loaded again.
  Logic().RestartScene(0.75f);
  EXPECT_EQ(links_.journal, std::vector<std::string>{"PlayCloseGameFade"});
  RunFrames(40);  // 0.67 s
  EXPECT_EQ(engine_->scenes().loadCount(), loads);
  RunFrames(6);
  EXPECT_EQ(engine_->scenes().loadCount(), loads + 1);
  EXPECT_EQ(engine_->scenes().activeSceneName(), Game::GAME_SCENE);
  RunFrames(1);
  ASSERT_NE(The::gameLogic, nullptr);
  EXPECT_EQ(Logic().keysCollected, 0);
  EXPECT_EQ(Logic().CurrentGameState(), State::MainMenu);
  EXPECT_TRUE(Logic().finishThrowTime);  // instance fields start fresh
  EXPECT_EQ(GameLogic::levelsCompletedInSession, 1);  // class-wide, survives the reload
}

TEST_F(GameCoreTest, TheLevelCycleRepeatsWithTheAdvancedCounters) {
  BootWithRace(1);
  for (int level = 1; level <= 2; ++level) {
    Logic().StartGame();
    FinishRace();
    ASSERT_EQ(Logic().CurrentGameState(), State::LevelComplete);
    Logic().RestartScene(0.0f);
    // The old instance is in LevelComplete, so MainMenu can be seen only on the reloaded level.
    // The null check covers the time when no instance is set.
    ASSERT_TRUE(RunUntil([] { return The::gameLogic && The::gameLogic->CurrentGameState() == State::MainMenu; }));
  }
  EXPECT_EQ(AnalyticsEvents(),
            (std::vector<std::string>{"levelStarted level=1", "levelCompleted level=1 score=0", "levelStarted level=2",
                                      "levelCompleted level=2 score=0"}));
  // The progression is on disk, so a restart of the game would build level 3.
  EXPECT_NE(SavedFile().find("\"overallLevel\": 2"), std::string::npos);
}

// A lost race does not advance the overall level, so the second start reports level 1 again.
TEST_F(GameCoreTest, ALostRaceReloadsTheSameLevel) {
  BootWithRace(3);
  Logic().StartGame();
  FinishRace();
  Logic().RestartScene(0.0f);
  ASSERT_TRUE(RunUntil([] { return The::gameLogic && The::gameLogic->CurrentGameState() == State::MainMenu; }));
  Logic().StartGame();
  EXPECT_EQ(AnalyticsEvents().back(), "levelStarted level=1");
}

TEST_F(GameCoreTest, GameOverSwitchesOnceAndDoesNothingElse) {
  BootWithRace(1);
  Logic().GameOver();
  Logic().GameOver();
  EXPECT_EQ(links_.journal, (std::vector<std::string>{"ui:GameOver", "camera:GameOver"}));
  EXPECT_TRUE(AnalyticsEvents().empty());
}

TEST_F(GameCoreTest, TheBackKeyTogglesTheEscapeScreen) {
  BootWithRace(1);
  InputState& input = Input::State();
  // The key goes down in frame 1 and up in frame 3, so it is down while frames 1 and 2 run. The
  // toggle must follow the press and not the held state, or it would fire twice.
  for (int frame = 0; frame < 4; ++frame) {
    input.BeginFrame();
    if (frame == 1) input.KeyDown(InputState::Key::Back);  // held for two frames: one press
    if (frame == 3) input.KeyUp(InputState::Key::Back);
    input.EndEvents(FRAME_TIME);
    RunFrames(1);
  }
  EXPECT_EQ(links_.Entries("ToggleEscape").size(), 1u);
}

// Currency operations: how each one changes the saved balance and whether it writes the file.
struct CurrencyCase {
  const char* name;
  void (*operation)(GameLogic&);
  Currency::CurrencyType type;
  // The expected change from a balance of 200, which may be smaller than the amount asked for.
  double change;
  bool saved;
};

class CurrencyTest : public GameCoreTest, public ::testing::WithParamInterface<CurrencyCase> {};

TEST_P(CurrencyTest, ChangesTheBalanceRefreshesTheDisplayAndSavesWhenAsked) {
  const CurrencyCase& c = GetParam();
  ASSERT_TRUE(BootToMainMenu());
  // The balance starts at 0, so this makes it 200; saving it at once lets the later file
  // comparison show the operation's own write.
  Var::gameSaveData().AddCurrency(c.type, 200.0);
  Var::gameSaveData().Save();
  const std::string before = SavedFile();
  links_.journal.clear();
  c.operation(Logic());
  EXPECT_DOUBLE_EQ(Var::gameSaveData().GetCurrency(c.type), 200.0 + c.change);
  EXPECT_EQ(links_.journal, std::vector<std::string>{"RefreshCurrencyDisplay"});
  EXPECT_EQ(SavedFile() != before, c.saved);
  // The unsaved change reaches the file with the next save.
  Var::gameSaveData().Save();
  // Memory is replaced by a new save first, so the balance read back can come only from the file.
  Var::gameSaveData() = GameSaveData();
  Var::gameSaveData().Load();
  EXPECT_DOUBLE_EQ(Var::gameSaveData().GetCurrency(c.type), std::max(0.0, 200.0 + c.change))
      << "a balance below zero is brought back to zero when loaded";
}

using CT = Currency::CurrencyType;
// The last argument of the add, remove and modify calls decides whether the file is written;
// ModifyCoins and ModifyGems take no such flag and save. Removing 250 from 200 changes the balance
// by only -200.
INSTANTIATE_TEST_SUITE_P(
    Operations, CurrencyTest,
    ::testing::Values(
        CurrencyCase{"RemoveCoinsUnsaved", [](GameLogic& g) { g.RemoveCurrency(CT::Coins, 50, true, false); }, CT::Coins,
                     -50, false},
        CurrencyCase{"RemoveGemsSaved", [](GameLogic& g) { g.RemoveCurrency(CT::Gems, 30, false, true); }, CT::Gems, -30,
                     true},
        CurrencyCase{"AddCoinsSaved", [](GameLogic& g) { g.AddCurrency(CT::Coins, 75, true, true); }, CT::Coins, 75,
                     true},
        CurrencyCase{"ModifyNegativeUnsaved", [](GameLogic& g) { g.ModifyCurrency(CT::Gems, -5, false, false); },
                     CT::Gems, -5, false},
        // A charge beyond the balance stops at zero: the player never owes.
        CurrencyCase{"RemoveBelowZeroStopsAtZero", [](GameLogic& g) { g.RemoveCurrency(CT::Coins, 250, false, true); },
                     CT::Coins, -200, true},
        CurrencyCase{"ModifyCoinsSaves", [](GameLogic& g) { g.ModifyCoins(12); }, CT::Coins, 12, true},
        CurrencyCase{"ModifyGemsSaves", [](GameLogic& g) { g.ModifyGems(-7); }, CT::Gems, -7, true}),
    [](const ::testing::TestParamInfo<CurrencyCase>& info) { return std::string(info.param.name); });

class MusicTest : public GameCoreTest {
 protected:
  // The links are given a raw pointer to the clip, so it is a fixture member and outlives the test
  // body.
  AudioClip clip_{"menu", 30.0f};
};

TEST_F(MusicTest, TheMenuMusicFadesInOverAQuarterSecond) {
  links_.musicGroupSet = true;
  links_.musicClip = &clip_;
  ASSERT_TRUE(BootToMainMenu());
  EXPECT_EQ(links_.Entries("PrepareMenuMusic"), std::vector<std::string>{"PrepareMenuMusic:mainMenuLoop"});
  AudioSource& music = Logic().musicAudioSource;
  EXPECT_TRUE(music.isPlaying());
  EXPECT_LT(music.volume(), 0.5f);
  // 16 frames are about 0.27 s, just past the fade's 0.25 s.
  RunFrames(16);
  EXPECT_FLOAT_EQ(music.volume(), 1.0f);
  EXPECT_FALSE(Logic().mainMenuSoundFade.IsRunning());
}

TEST_F(MusicTest, WithoutAMusicGroupTheMenuStaysSilent) {
  ASSERT_TRUE(BootToMainMenu());
  // The music is still asked for once; without a group it is neither played nor faded.
  EXPECT_EQ(links_.Entries("PrepareMenuMusic").size(), 1u);
  EXPECT_FALSE(Logic().musicAudioSource.isPlaying());
  EXPECT_FLOAT_EQ(Logic().musicAudioSource.volume(), 0.0f);
  EXPECT_FALSE(Logic().mainMenuSoundFade.IsRunning());
}

TEST_F(MusicTest, ASecondFadeReplacesTheFirstAndStartsFromWhereItLeft) {
  links_.musicGroupSet = true;
  links_.musicClip = &clip_;
  ASSERT_TRUE(BootToMainMenu());
  RunFrames(20);
  AudioSource& music = Logic().musicAudioSource;
  ASSERT_FLOAT_EQ(music.volume(), 1.0f);
  // The call itself takes the first step, so 29 more frames make 30, half of the 1 s fade.
  Logic().FadeMainMenuSound(0.0f, 1.0f);
  RunFrames(29);  // about half way
  const float left = music.volume();
  EXPECT_NEAR(left, 0.5f, 0.02f);
  Logic().FadeMainMenuSound(0.75f, 2.0f);
  const float firstStep = music.volume();
  // Again one step is taken inside the call: from about 0.5 the volume moves by 0.25 x (1/60) / 2,
  // or about 0.002, towards 0.75. A fade that began from 1 or 0 would miss this value by far.
  EXPECT_NEAR(firstStep, left + (0.75f - left) * (FRAME_TIME / 2.0f), 1e-4f);
  RunFrames(60);  // past the first fade's end: had it still run, the music would be silent
  EXPECT_GT(music.volume(), left);
  // With the 60 frames before, this makes 140, or 2.3 s, which outlasts the 2 s fade.
  RunFrames(80);
  EXPECT_FLOAT_EQ(music.volume(), 0.75f);
  EXPECT_TRUE(music.isPlaying());
}

TEST_F(MusicTest, AFadeToSilenceStopsTheMusic) {
  links_.musicGroupSet = true;
  links_.musicClip = &clip_;
  ASSERT_TRUE(BootToMainMenu());
  Logic().StartGame();  // fades to 0 over 0.15 s
  // The 0.15 s are 9 frames; the tenth is a margin.
  RunFrames(10);
  EXPECT_FLOAT_EQ(Logic().musicAudioSource.volume(), 0.0f);
  EXPECT_FALSE(Logic().musicAudioSource.isPlaying());
}

// Gives the flash tests a white material and three props, each with a material of its own. own_
// keeps those materials apart from the renderers, so a test can tell whether the right one came
// back. The renderers belong to their scene objects, so the raw pointers hold only while those
// live.
class FlashTest : public GameCoreTest {
 protected:
  void SetUp() override {
    GameCoreTest::SetUp();
    ASSERT_TRUE(BootToMainMenu());
    white_ = std::make_shared<Material>("WhiteFlash", "Unlit");
    The::resources->materials.whiteFlash = white_;
    for (int i = 0; i < 3; ++i) {
      GameObject& object = engine_->scene().CreateGameObject("Prop" + std::to_string(i));
      MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
      renderer.sharedMaterial = std::make_shared<Material>("Own" + std::to_string(i));
      renderers_.push_back(&renderer);
      own_.push_back(renderer.sharedMaterial);
    }
  }
  MaterialPtr white_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<MaterialPtr> own_;
};

TEST_F(FlashTest, RenderersGetTheirMaterialsBackAfterSevenFramesEvenWithTimeStopped) {
  // With scaled time at a standstill, only a count of frames can end the flash: still white after
  // 6, restored on the 7th.
  Time::SetTimeScale(0.0f);
  Logic().FlashRenderers(renderers_);
  for (MeshRenderer* r : renderers_) EXPECT_EQ(r->sharedMaterial, white_);
  RunFrames(6);
  for (MeshRenderer* r : renderers_) EXPECT_EQ(r->sharedMaterial, white_);
  RunFrames(1);
  for (size_t i = 0; i < renderers_.size(); ++i) EXPECT_EQ(renderers_[i]->sharedMaterial, own_[i]);
}

TEST_F(FlashTest, ARendererDestroyedDuringTheFlashIsSkipped) {
  Logic().FlashRenderers(renderers_);
  // The pointer at index 1 must not be used once its object is gone, so the checks below look only
  // at its two neighbours.
  engine_->scene().Destroy(&renderers_[1]->gameObject());
  RunFrames(8);
  EXPECT_EQ(renderers_[0]->sharedMaterial, own_[0]);
  EXPECT_EQ(renderers_[2]->sharedMaterial, own_[2]);
}

TEST_F(FlashTest, WithoutAFlashMaterialNothingChanges) {
  The::resources->materials.whiteFlash = nullptr;
  // Checked without running a frame, so even a swap that was later undone would show.
  Logic().FlashRenderers(renderers_);
  for (size_t i = 0; i < renderers_.size(); ++i) EXPECT_EQ(renderers_[i]->sharedMaterial, own_[i]);
}

}  // namespace
