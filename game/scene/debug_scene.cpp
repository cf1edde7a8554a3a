/*
 * Hooks the developer tools into the game's scenes and drives a series of level pictures across
 * scene loads. AddSetupSteps fills the static hooks of the menus and registers steps that build
 * the console and the screenshot tool with a scene. Each level gets a new tool, so the progress of
 * a series lives in one static Series, which the tool's listeners and the query methods share.
 * After a picture the listener advances the save and loads the game scene again, until the last
 * level or a failure ends the series. StartLevelScreenShots needs a tool in the active scene, so
 * the setup steps must have run before it.
 */
#include "game/scene/debug_scene.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/storage/content_node.hpp"
#include "engine/ui/world_text.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/racing/player.hpp"
#include "game/scene/game.hpp"
#include "game/racing/skins/pawn_skin.hpp"
#include "game/track/track.hpp"
#include "game/ui/console.hpp"
#include "game/ui/console_commands.hpp"
#include "game/ui/debug_menu.hpp"
#include "game/ui/debug_panels.hpp"
#include "game/ui/level_screen_shots.hpp"
#include "game/ui/options_screen.hpp"
#include "game/ui/secret_menu.hpp"
#include "game/track/environment.hpp"
#include "game/world/world.hpp"

namespace velora {
namespace {

class SceneDebugMenuLinks final : public DebugMenuLinks {
 public:
  // Gives the player a random skin and returns the name of the resulting vehicle's object. The
  // text is empty without a player or a skin to give, and also when the player has no vehicle skin
  // after the change.
  std::string SwitchPlayerVehicle() override {
    Player* player = The::player;
    const PawnSkin* skin = PawnSkin::GetRandomPawnSkin();
    if (!player || !skin) return "";
    player->SetSkin(skin);
    return player->vehicleSkin ? player->vehicleSkin->gameObject().name : "";
  }
};

// The tool's scene data (content/debug/level_screenshots.json).
struct ToolSettings {
  // These defaults are what the tool runs with when the settings file cannot be read.
  ScreenShotResolution resolution = ScreenShotResolution::All;
  Vec3 cameraPosition{0.0f};
  Vec3 cameraRotation{0.0f};
  Vec3 textPosition{0.0f, -1.0f, 3.0f};
  float lineHeight = 0.1f;
  Vec4 textColor{1.0f};
  Vec4 plateColor{0.12f, 0.16f, 0.29f, 1.0f};
};

// Fills a local copy and returns it only at the end, so a ContentError on the way leaves the
// caller's settings as they were, never half read.
ToolSettings ReadToolSettings() {
  ToolSettings settings;
  const nlohmann::json json = ContentNode::LoadFile(DebugScene::SETTINGS_FILE);
  const ContentNode root(DebugScene::SETTINGS_FILE, json);
  const int resolution = root.Int("screenShotResolution", 3);
  // Values outside the named ones take the default size, like All.
  settings.resolution = resolution >= 0 && resolution <= 2 ? static_cast<ScreenShotResolution>(resolution)
                                                           : ScreenShotResolution::All;
  settings.cameraPosition = root.Vector3("screenShotCameraPosition", Vec3(0.0f));
  settings.cameraRotation = root.Vector3("screenShotCameraRotation", Vec3(0.0f));
  settings.textPosition = root.Vector3("screenShotTextPosition");
  const ContentNode caption = root.Child("caption");
  settings.lineHeight = caption.Float("lineHeight");
  // A caption line needs a positive height, so 0 is reported against the lineHeight key just as a
  // negative value is.
  if (settings.lineHeight <= 0.0f) caption.Fail("lineHeight", "should be above 0");
  settings.textColor = caption.Color("color");
  settings.plateColor = caption.Color("plateColor");
  return settings;
}

// The state of one series, kept outside the scene because every picture is followed by a scene
// load that builds a new tool.
struct Series {
  bool started = false;
  bool failed = false;
  int count = 0;
  int lastLevel = 0;
  std::string folder;
  std::vector<LevelScreenShotIndex::Entry> entries;
};

Series& CurrentSeries() {
  static Series series;
  return series;
}

void AddConsole(Scene& scene) { Console::Ensure(scene); }

// Builds the tool and its caption object for one level. Bad settings are logged and the defaults
// used, so a content error does not keep the level from being built.
void AddLevelScreenShots(Scene& scene) {
  ToolSettings settings;
  try {
    settings = ReadToolSettings();
  } catch (const ContentError& error) {
    Log::Error(error.what());
  }
  GameObject& object = scene.CreateGameObject("LevelScreenShots");
  GameObject& caption = scene.CreateGameObject("ScreenShotText", &object.transform());
  WorldText& text = caption.AddComponent<WorldText>();
  text.lineHeight = settings.lineHeight;
  text.color = settings.textColor;
  text.plateColor = settings.plateColor;
  // The caption starts hidden; the tool gets a pointer to it below.
  caption.SetActive(false);

  LevelScreenShots& tool = object.AddComponent<LevelScreenShots>();
  const Series& series = CurrentSeries();
  // A tool built in the middle of a series takes over the count of that series; without one it is
  // set for a single picture.
  tool.screenShotCount = series.started ? series.count : 1;
  tool.screenShotCameraPosition = settings.cameraPosition;
  tool.screenShotCameraRotation = settings.cameraRotation;
  tool.screenShotTextPosition = settings.textPosition;
  tool.screenShotText = &caption;
  tool.screenShotResolution = settings.resolution;
  // The caption is put together when the event fires, not here, so it describes the level as it
  // stands at that moment.
  tool.nameGather.AddListener([](MyIntEvent& event) { event.stageName = DebugScene::LevelCaption(); });
  // The next level as after a won race, built by a fresh load of the scene; past the series'
  // last level the save stays on the last one pictured and the series ends.
  tool.screenShotTaken.push_back([] {
    // After a failed picture the save must not move on, so the level that could not be pictured
    // stays the current one.
    if (CurrentSeries().failed) return;
    // A full copy, taken before AdvanceLevel changes the save, so that going past the end can be
    // undone completely.
    const GameSaveData before = Var::gameSaveData();
    Var::AdvanceLevel();
    const Series& current = CurrentSeries();
    // overallLevel counts from 0 and lastLevel from 1. With lastLevel 5, advancing from level 5
    // gives overallLevel 5, and 5 + 1 is above 5, so the series ends; a bonus level that keeps the
    // number 5 would still be pictured. Without a started series there is no limit and the next
    // level loads.
    if (current.started && Var::gameSaveData().levelPack.overallLevel + 1 > current.lastLevel) {
      Var::gameSaveData() = before;
      Var::gameSaveData().Save();
      // Lowering this flag is what lets levelScreenShotsDone report true.
      LevelScreenShots::takingScreenShots = false;
      return;
    }
    SceneManager::Current().LoadScene(Game::GAME_SCENE);
  });
  tool.imageTaken = [](const std::string& fileName, const std::string& captionText, bool written) {
    Series& current = CurrentSeries();
    if (!written) {
      // The entries gathered so far stay; only a new series clears them.
      current.failed = true;
      LevelScreenShots::takingScreenShots = false;
      return;
    }
    current.entries.push_back({fileName, captionText});
    // The index is written again with all entries after each picture, so it covers everything made
    // so far even if a later picture fails.
    LevelScreenShotIndex::Write(Console::ScreenShotFolder(), current.entries);
    Log::Info("LevelScreenShots: wrote " + Console::ScreenShotFolder() + fileName);
  };
}

}  // namespace

// Must run before the scenes are built, since a scene gets only the steps registered by then.
// Steps are keyed by scene and name, so the console can use one name in both scenes.
void DebugScene::AddSetupSteps() {
  // Static because DebugMenu keeps a pointer to it after this call returns.
  static SceneDebugMenuLinks links;
  DebugMenu::links = &links;
  // The options screen's gear button and its hidden button over the title.
  OptionsScreen::toggleDebugMenu = [] {
    // The menu is looked up on each press, so a scene without one simply ignores the button.
    if (DebugMenu* menu = DebugMenu::Find()) menu->Toggle();
  };
  OptionsScreen::secretMenuClick = SecretMenu::Click;
  ConsoleCommands::Add();
  DebugPanels::Register();
  Game::AddSceneSetup(Game::LOADING_SCENE, "developer console", Game::ORDER_STARTUP, AddConsole);
  Game::AddSceneSetup(Game::GAME_SCENE, "developer console", Game::ORDER_STARTUP, AddConsole);
  // Order 350 puts the tool after the steps registered at ORDER_LEVEL itself.
  Game::AddSceneSetup(Game::GAME_SCENE, "level screenshots", Game::ORDER_LEVEL + 50, AddLevelScreenShots);
}

// Both refusals return before the shared series is touched, so an earlier series keeps its
// pictures and its result.
bool DebugScene::StartLevelScreenShots(int lastLevel, const std::string& folder) {
  const int level = Var::gameSaveData().levelPack.overallLevel + 1;
  if (lastLevel < level) {
    Log::Error("LevelScreenShots: the series should end at level " + std::to_string(level) + " or later, not " +
               std::to_string(lastLevel));
    return false;
  }
  LevelScreenShots* tool = Scene::Active().FindObjectOfType<LevelScreenShots>();
  if (!tool) {
    Log::Error("LevelScreenShots: no screenshot tool in this scene");
    return false;
  }
  // Every race level and at most one bonus level after each: the series ends by its last
  // level before it reaches this count.
  const int count = 2 * (lastLevel - level + 1);
  Series& series = CurrentSeries();
  // Replaces the whole state, including the entries and the failure mark of an earlier series.
  series = Series{true, false, count, lastLevel, folder, {}};
  Console::screenShotFolder = folder;
  // The tool on screen was built before the series began, so it is given the count here; tools of
  // later levels read it from the series. From level 5 to level 8 the count is 2 * 4 = 8.
  tool->screenShotCount = count;
  // A series counts from the start of this one, so a second series of a run takes all its
  // pictures too.
  LevelScreenShots::taken = 0;
  tool->StartMakingScreenShots();
  return true;
}

// A failed series never counts as done, so a caller that waits for the end has to ask
// levelScreenShotsFailed as well.
bool DebugScene::levelScreenShotsDone() {
  const Series& series = CurrentSeries();
  return series.started && !series.failed && !LevelScreenShots::takingScreenShots;
}

bool DebugScene::levelScreenShotsFailed() { return CurrentSeries().failed; }

// The reference is to the live list: it grows with each picture and is emptied when another series
// starts.
const std::vector<LevelScreenShotIndex::Entry>& DebugScene::levelScreenShots() { return CurrentSeries().entries; }

// Three lines of text. With overallLevel 6, tutorials finished, an environment named Desert,
// environmentStageId 1, no variation and an empty rhythm, it gives "Level 7", "Desert, stage 2"
// and "Rhythm hand-made". A missing world or environment is written out as text, so the caption
// can be made at any time.
std::string DebugScene::LevelCaption() {
  const GameSaveData& save = Var::gameSaveData();
  const LevelPack& pack = save.levelPack;
  const World* world = The::world;
  std::string caption = "Level " + std::to_string(pack.overallLevel + 1);
  // The bonus mark wins over the tutorial mark, and a bonus level gets no stage number below.
  if (save.transitionLevelActive) caption += ", bonus level";
  else if (!pack.allTutorialsFinished) caption += " (tutorial)";
  caption += "\n";
  caption += world && world->currentEnvironment ? world->currentEnvironment->name : std::string("no environment");
  if (!save.transitionLevelActive) caption += ", stage " + std::to_string(save.environmentStageId + 1);
  if (world && world->currentVariation) caption += " (" + world->currentVariation->Name + ")";
  caption += "\nRhythm ";
  const Track* track = world ? world->track : nullptr;
  caption += track && !track->rhythmString.empty() ? track->rhythmString : std::string("hand-made");
  return caption;
}

}  // namespace velora
