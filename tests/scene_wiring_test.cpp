// The links the running game installs, tried through its own game scene and the content it
// ships: what the save's level advance, the effects and the flash ask of the rest of the game
// reaches the systems that know the answer.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_graphic.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/racing/opponent.hpp"
#include "game/racing/player.hpp"
#include "game/racing/race_logic.hpp"
#include "game/scene/bot_session.hpp"
#include "game/scene/game.hpp"
#include "game/track/content_set.hpp"
#include "game/track/resource_manager.hpp"
#include "game/track/track.hpp"
#include "game/world/track_content.hpp"
#include "game/track/track_piece.hpp"
#include "game/track/velora_initializer.hpp"
#include "game/ui/loading_ui.hpp"
#include "game/util/sound_library.hpp"
#include "game/world/game_camera.hpp"
#include "game/world/world.hpp"
#include "support/game_fixture.hpp"

namespace velora::test {
namespace {

class SceneWiringTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    GameLogic::SetLinks(nullptr);  // the real scene's systems
    InitServices(RemoteConfig());
    Random::Global().Seed(1234u);
  }
  // The bundled configuration, unless a case needs more.
  virtual std::string RemoteConfig() { return {}; }
  void TearDown() override {
    Game::RemoveSceneSetup(Game::GAME_SCENE, DEBUG_LEVEL_STEP);
    GameFixture::TearDown();
  }
  static constexpr const char* DEBUG_LEVEL_STEP = "test debug level";

  bool Boot(BotSession& session) {
    Game::RegisterScenes(*engine_);
    Game::Boot(*engine_);
    return session.ReachMainMenu(30.0f);
  }
  static const Track* CurrentTrack() { return The::world ? The::world->track : nullptr; }
};

// The loading screen's first frame waits for neither the content nor the sounds: the loading
// scene's registry gets the track and skin content on its second frame and the sounds on its
// third, before the loading bar has finished its first phase (the start-up step that reads the
// registry follows it), on a slow device's long frames too; the game scene's registry has all.
TEST_F(SceneWiringTest, TheLoadingScreenComesUpBeforeTheContentAndSoundsAreReadAndTheStartUpFindsThem) {
  if (SoundLibrary::Get().loaded()) GTEST_SKIP() << "an earlier test of this process rendered the sounds";
  HeadlessPlatform platform(0.4f);  // frames longer than the engine's longest step
  BotSession session(*engine_, platform);
  Game::RegisterScenes(*engine_);
  Game::Boot(*engine_);
  const auto barFill = [this] {
    const LoadingUI* loading = engine_->scene().FindObjectOfType<LoadingUI>();
    return loading ? loading->loadingBarFill : -1.0f;
  };
  int frames = 0;
  velora::RunFrames(*engine_, platform, [&] { return ++frames < 1; });
  EXPECT_EQ(engine_->scenes().activeSceneName(), Game::LOADING_SCENE);
  ASSERT_NE(The::resources, nullptr);
  EXPECT_TRUE(The::resources->environments.empty()) << "no content read before the first frame";
  EXPECT_FALSE(SoundLibrary::Get().loaded());
  velora::RunFrames(*engine_, platform, [&] { return ++frames < 2; });
  ASSERT_NE(The::resources, nullptr);
  EXPECT_FALSE(The::resources->environments.empty()) << "the content is read on the second frame";
  EXPECT_FALSE(The::resources->skins.allSkins.empty());
  EXPECT_FALSE(SoundLibrary::Get().loaded());
  velora::RunFrames(*engine_, platform, [&] { return ++frames < 3; });
  EXPECT_EQ(engine_->scenes().activeSceneName(), Game::LOADING_SCENE);
  EXPECT_TRUE(SoundLibrary::Get().loaded());
  ASSERT_NE(The::resources, nullptr);
  EXPECT_NE(The::resources->sounds.click, nullptr) << "the loading scene's registry is filled once they are";
  EXPECT_GE(barFill(), 0.0f);
  EXPECT_LT(barFill(), LoadingUI::INITIALISATION_SHARE) << "the start-up step has not run yet";
  ASSERT_TRUE(session.ReachMainMenu(30.0f));
  EXPECT_EQ(engine_->scenes().activeSceneName(), Game::GAME_SCENE);
  ASSERT_NE(The::resources, nullptr);
  EXPECT_NE(The::resources->sounds.click, nullptr);
  EXPECT_NE(The::resources->sounds.mainMenuLoop, nullptr);
  EXPECT_FALSE(The::resources->environments.empty());
}

// The headless session's own UI batches nothing, as nothing draws it, yet on the game's main
// menu it finds under every point of the screen what a UI that builds its draw list finds:
// the bot's taps land where a player's would.
TEST_F(SceneWiringTest, TheHeadlessSessionsUiBatchesNothingAndHitsWhatADrawnOneHits) {
  HeadlessPlatform platform(FRAME_TIME);
  BotSession session(*engine_, platform);
  ASSERT_TRUE(Boot(session));
  UiSystem* own = UiSystem::Current();
  ASSERT_NE(own, nullptr) << "the session makes its own when the program runs none";
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(session.RunFrame());
  EXPECT_EQ(own->drawList().quadCount(), 0u);
  const Vec2 screen = platform.ScreenSize();
  const auto hitsOf = [&](UiSystem& ui) {
    std::vector<const UiGraphic*> hits;
    for (float y = 8.0f; y < screen.y; y += 24.0f)
      for (float x = 8.0f; x < screen.x; x += 24.0f) hits.push_back(ui.Raycast(engine_->scene(), screen, Vec2(x, y)));
    return hits;
  };
  const std::vector<const UiGraphic*> ownHits = hitsOf(*own);
  std::vector<const UiGraphic*> drawnHits;
  size_t drawnQuads = 0;
  {
    UiSystem drawn;  // builds its list, as the window's does
    drawnHits = hitsOf(drawn);
    drawnQuads = drawn.drawList().quadCount();
  }
  EXPECT_EQ(UiSystem::Current(), own);
  EXPECT_GT(drawnQuads, 0u) << "the main menu shows something";
  EXPECT_EQ(ownHits, drawnHits);
  // And the grid meets the menu's buttons.
  size_t onButtons = 0;
  for (const UiGraphic* hit : ownHits)
    if (hit && hit->gameObject().GetComponentInParent<UiButton>()) ++onButtons;
  EXPECT_GT(onButtons, 0u);
}

TEST_F(SceneWiringTest, EffectsNearTheGameCameraAreInRangeFarOnesAreNot) {
  HeadlessPlatform platform(FRAME_TIME);
  BotSession session(*engine_, platform);
  ASSERT_TRUE(Boot(session));
  ASSERT_NE(The::player, nullptr);
  ASSERT_NE(The::camera, nullptr);
  const Vec3 player = The::player->transform().position();
  EXPECT_TRUE(Var::WithinEffectsRange(player)) << "the player is in front of the camera";
  EXPECT_FALSE(Var::WithinEffectsRange(The::camera->transform().position() + Vec3(0.0f, 0.0f, 400.0f)));
  // In the race too, where the camera follows the player down the track.
  Logic().StartGame();
  RunFrames(300);
  EXPECT_TRUE(Var::WithinEffectsRange(The::player->transform().position()));
}

TEST_F(SceneWiringTest, TheRandomizedContentSetsTakeTurnsEveryThreeLevelsFromTheRotationsStart) {
  HeadlessPlatform platform(FRAME_TIME);
  BotSession session(*engine_, platform);
  ASSERT_TRUE(Boot(session));
  // The rotation starts three levels after the last set's own start.
  int top = 0;
  for (const ContentSet& set : TrackContent::Get().trackPieceContentSets) top = std::max(top, set.availableFromLevel);
  const int start = top + Var::RANDOMIZED_CONTENT_SET_CHANGE_PERIOD;
  constexpr int LEVELS = 40;
  std::map<int, std::string> setOf;  // by zero-based overall level, as last raced
  std::map<int, int> rotationLevelOf;
  for (int race = 0; race < 80 && Var::gameSaveData().levelPack.overallLevel < LEVELS; ++race) {
    const int level = Var::gameSaveData().levelPack.overallLevel;
    const Track* track = CurrentTrack();
    ASSERT_TRUE(track && The::gameLogic);
    if (!Var::gameSaveData().transitionLevelActive && track->contentSet) {
      setOf[level] = track->contentSet->key;
      rotationLevelOf[level] = The::gameLogic->randomizedContentLevel;
    }
    const BotSession::LevelResult r = session.PlayLevel();
    ASSERT_NE(r.outcome, BotSession::Outcome::Stuck) << "level " << r.level;
    ASSERT_TRUE(session.ReachMainMenu(BotSession::MENU_LIMIT_SECONDS));
  }
  ASSERT_GE(Var::gameSaveData().levelPack.overallLevel, LEVELS);
  std::set<std::string> rotated;
  for (int level = start; level < LEVELS; ++level) {
    SCOPED_TRACE("overall level " + std::to_string(level + 1));
    ASSERT_TRUE(setOf.count(level));
    // The state machine knows where in the rotation the level stands.
    EXPECT_EQ(rotationLevelOf[level], level - start + 1);
    // Three levels to a set.
    const int first = start + (level - start) / 3 * 3;
    EXPECT_EQ(setOf[level], setOf[first]);
    rotated.insert(setOf[level]);
  }
  // Seven turns of the rotation over more than one set (five are marked for it).
  EXPECT_GE(rotated.size(), 3u) << "the rotation stood still";
}

// A configuration with three rhythms of normal tracks (the bundled one lists none: the built-in
// rhythm then builds every track).
class RhythmBagTest : public SceneWiringTest {
 protected:
  std::string RemoteConfig() override {
    return WriteConfigFile(R"({"trackRhythmList": "{\"Items\": [\"COOJVcoore\", \"CORcoCVcoe\", \"cOOcRcoJVe\"]}"})");
  }
};

TEST_F(RhythmBagTest, AWonLevelsRhythmLeavesTheBag) {
  HeadlessPlatform platform(FRAME_TIME);
  BotSession session(*engine_, platform);
  ASSERT_TRUE(Boot(session));
  const std::vector<std::string>& rhythms = VeloraInitializer::trackRhythms;
  ASSERT_EQ(rhythms.size(), 3u) << "the configuration's rhythms were not read";
  int checked = 0;
  for (int race = 0; race < 30 && checked < 3; ++race) {
    const Track* track = CurrentTrack();
    ASSERT_NE(track, nullptr);
    const std::string rhythm = track->rhythmString;
    const bool normal = !Var::gameSaveData().transitionLevelActive;
    const std::vector<std::string> before = Var::gameSaveData().trackRhythmShuffleBag;
    const BotSession::LevelResult r = session.PlayLevel();
    ASSERT_TRUE(session.ReachMainMenu(BotSession::MENU_LIMIT_SECONDS));
    if (!normal || rhythm.empty() || r.outcome != BotSession::Outcome::Won) continue;
    const std::vector<std::string>& after = Var::gameSaveData().trackRhythmShuffleBag;
    const bool held = std::find(before.begin(), before.end(), rhythm) != before.end();
    SCOPED_TRACE("level " + std::to_string(r.level) + " rhythm " + rhythm);
    if (held && before.size() > 1) {
      // Taken out once; the rest stays.
      EXPECT_EQ(after.size(), before.size() - 1);
      EXPECT_EQ(std::count(after.begin(), after.end(), rhythm), std::count(before.begin(), before.end(), rhythm) - 1);
      ++checked;
    }
  }
  EXPECT_GE(checked, 1) << "no won level's rhythm was in the bag to take out";
}

TEST_F(SceneWiringTest, TheStateMachinesDebugLevelIsTheLevelBuilt) {
  // A hand-made level of the shipped tutorials, set on the state machine as the scene builds.
  ASSERT_GE(TrackContent::Get().tutorialLevels.size(), 2u);
  static Level debug;
  debug = TrackContent::Get().tutorialLevels[1];
  Game::AddSceneSetup(Game::GAME_SCENE, DEBUG_LEVEL_STEP, Game::ORDER_GAME_LOGIC + 1, [](Scene&) {
    if (The::gameLogic) The::gameLogic->debugLevel = &debug;
  });
  // A save far past the tutorials: without the debug level a generated track is built.
  Var::gameSaveData().levelPack.overallLevel = 20;
  Var::gameSaveData().levelPack.allTutorialsFinished = true;
  Var::gameSaveData().levelPack.tutorialLevel = 9;
  Var::gameSaveData().Save();
  HeadlessPlatform platform(FRAME_TIME);
  BotSession session(*engine_, platform);
  ASSERT_TRUE(Boot(session));
  const Track* track = CurrentTrack();
  ASSERT_NE(track, nullptr);
  // Start, the entries between, finish: the debug level's pieces, no rhythm.
  EXPECT_TRUE(track->rhythmString.empty());
  ASSERT_EQ(track->allTrackPieces.size(), debug.trackPieces.size());
  for (size_t i = 1; i + 1 < debug.trackPieces.size(); ++i)
    EXPECT_EQ(track->allTrackPieces[i]->shape, debug.trackPieces[i].shape) << "piece " << i;
}

TEST_F(SceneWiringTest, ASmashedRivalFlashesWhiteForSevenFramesThenLooksAsBefore) {
  HeadlessPlatform platform(FRAME_TIME);
  BotSession session(*engine_, platform);
  // Past the first tutorial, so rivals race.
  Var::gameSaveData().levelPack.tutorialLevel = 1;
  Var::gameSaveData().Save();
  ASSERT_TRUE(Boot(session));
  ASSERT_TRUE(The::raceLogic && !The::raceLogic->opponents.empty());
  Logic().StartGame();
  RunFrames(30);
  Opponent& rival = *The::raceLogic->opponents.front();
  ASSERT_TRUE(The::resources && The::resources->materials.whiteFlash) << "no flash material";
  std::vector<MeshRenderer*> renderers = rival.graphicsHolder->gameObject().GetComponentsInChildren<MeshRenderer>(true);
  ASSERT_FALSE(renderers.empty());
  std::vector<MaterialPtr> before;
  for (MeshRenderer* r : renderers) before.push_back(r->sharedMaterial);
  rival.Death(Vec3(0.0f, 5.0f, 0.0f), Pawn::DeathType::Explosion);
  RunFrames(1);
  for (MeshRenderer* r : renderers) EXPECT_EQ(r->sharedMaterial, The::resources->materials.whiteFlash);
  RunFrames(8);
  for (size_t i = 0; i < renderers.size(); ++i) EXPECT_EQ(renderers[i]->sharedMaterial, before[i]);
}

}  // namespace
}  // namespace velora::test
