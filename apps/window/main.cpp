// The game window: a portrait SDL window rendering with OpenGL ES 3.0, running the game from
// its loading scene on.
//   --screenshot FILE [--frames N | --after SECONDS]  writes a PNG of that frame and quits
//   --finish                                          with --screenshot: --after counts from the
//                                                     player's crossing of the finish line
//   --menu                                            with --screenshot: --after counts from the
//                                                     first frame of the main menu
//   --opened                                          with --screenshot and --preview: --after
//                                                     counts from the moment the view opened
//   --race                                            with --screenshot: --after counts game seconds
//                                                     from the race's start (a busy machine's slower
//                                                     boot does not move the shot within the race)
//   --fps                                             prints frame time and draw statistics, and
//                                                     shows the console's frame-rate read-out
//   --fps-uncapped                                    draws as many frames as the machine can (no
//                                                     vsync, no waiting), for measuring; with --bot
//                                                     every picture is one game frame of the bot's
//   --demo                                            shows the renderer's demo scene instead
//   --sheet vehicles|poses                            shows a picture sheet of the skins instead
//   --preview VIEW                                    opens a publisher view once the game is up:
//                                                     rewarded, interstitial, rate or consent
//   --level N                                         opens the game on overall level N
//   --view top                                        looks down on the start of the track
//   --bot [--levels N]                                the bot plays, through the same touches a
//                                                     person makes, for watching; prints a line
//                                                     per level as the headless runner does and,
//                                                     with --levels, stops after N levels;
//                                                     --bot-skill casual|good|perfect as headless
//   --seed S                                          seeds the game's random generator
//   --level-screenshots LAST --screenshot-folder DIR  one captioned picture of each level from
//                                                     the one on screen (with --level) up to
//                                                     level LAST, and DIR/index.html, then quits
//   --console "CMD; CMD"                              runs developer console commands once the
//                                                     main menu is up (help lists them)
// In the web page the options come from the page's address (?bot=1&levels=2); only those a
// link may set are taken (PAGE_OPTIONS).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "demo_scene.hpp"
#include "shop_preview.hpp"
#include "skin_sheet.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/openal_output.hpp"
#include "engine/core/application.hpp"
#include "engine/core/command_line.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/scene_physics.hpp"
#include "engine/platform/process_memory.hpp"
#include "engine/platform/sdl/sdl_platform.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen_capture.hpp"
#include "engine/scene/engine.hpp"
#include "engine/storage/content_folder.hpp"
#include "engine/storage/content_node.hpp"
#include "engine/storage/data_folder_option.hpp"
#include "engine/storage/storage.hpp"
#include "engine/ui/gl/ui_gl_renderer.hpp"
#include "engine/ui/ui_system.hpp"
#include "frame_report.hpp"
#include "game/economy/economy_bot.hpp"
#include "game/economy/economy_preview.hpp"
#include "launch_log.hpp"
#include "game/world/level_option.hpp"
#include "top_view.hpp"
#include "game/core/the.hpp"
#include "game/screens/menu_screen.hpp"
#include "game/ui/console.hpp"
#include "engine/ui/ui_input_field.hpp"
#include "game/ui/console_entry.hpp"
#include "game/ui/debug_menu.hpp"
#include "game/ui/game_ui.hpp"
#include "game/ui/secret_menu.hpp"
#include "game/racing/bot/bot_skill.hpp"
#include "game/racing/player.hpp"
#include "game/scene/bot_session.hpp"
#include "game/scene/debug_scene.hpp"
#include "game/scene/game.hpp"
#include "game/services/ad_service.hpp"
#include "game/services/orvanta.hpp"
#include "game/services/orvanta_app.hpp"
#include "game/services/publisher_settings.hpp"
#include "game/services/window_ad_presenter.hpp"
#include "game/services/window_prompt_presenter.hpp"
#include "game/world/game_camera.hpp"
#include "game/world/world.hpp"

#ifdef __EMSCRIPTEN__
#include "engine/platform/web/web_page.hpp"
#include "page_status.hpp"
#endif

using namespace velora;

namespace {
constexpr int DEFAULT_SCREENSHOT_FRAMES = 30;
constexpr float BOOT_LIMIT_SECONDS = 60.0f;  // real seconds the loading may take before the bot gives up
constexpr const char* SEED_OPTION = "seed";
// Frames of the main menu before the level pictures begin: the menu's camera has taken its framing.
constexpr int MENU_SETTLE_FRAMES = 10;

// The bot plays level after level through the game's own level cycle, as in the headless
// runner, and reports each level the same way. `keepRunning` is asked after every frame.
int PlayWithBot(Engine& engine, Platform& platform, int64_t levels, float resultViewSeconds, BotSkill::Level skill,
                uint32_t seed, const std::function<bool()>& keepRunning) {
  // The bot's tuning is content: a bad file ends the run with its message, not a crash.
  std::unique_ptr<BotSession> made;
  try {
    made = std::make_unique<BotSession>(engine, platform);
  } catch (const ContentError& error) {
    std::fprintf(stderr, "velora: %s\n", error.what());
    return 1;
  }
  BotSession& session = *made;
  // The bot's errors start from the game's seed, as in the headless runner.
  session.bot().SetSkill(skill, seed);
  session.SetFrameObserver(keepRunning);
  session.SetResultViewSeconds(resultViewSeconds);
  if (!session.ReachMainMenu(BOOT_LIMIT_SECONDS)) {
    if (session.ended()) return 0;
    std::fprintf(stderr, "velora: the main menu did not open within %.0f s\n", static_cast<double>(BOOT_LIMIT_SECONDS));
    return 1;
  }
  int played = 0;
  int won = 0;
  int deaths = 0;
  double raceTime = 0.0;
  // Real seconds: uncapped, game time runs faster than the clock.
  const auto start = std::chrono::steady_clock::now();
  const uint64_t startFrames = session.frames();
  while (levels <= 0 || played < levels) {
    const BotSession::LevelResult result = session.PlayLevel();
    if (session.ended()) break;
    std::printf("%s\n", BotSession::ResultLine(result).c_str());
    std::fflush(stdout);
    ++played;
    won += result.outcome == BotSession::Outcome::Won ? 1 : 0;
    deaths += result.deaths;
    raceTime += result.time;
    if (!session.ReachMainMenu(BotSession::MENU_LIMIT_SECONDS)) break;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const uint64_t frames = session.frames() - startFrames;
  std::printf("economy: %s\n", BotSession::EconomyLine().c_str());
  std::printf("summary: won %d of %d levels, %d deaths, race time %.1f s, mean frame %.1f ms\n", won, played, deaths,
              raceTime, frames > 0 ? 1000.0 * seconds / static_cast<double>(frames) : 0.0);
  return 0;
}

// The developer tools as a developer opens them: the debug panel with every button; the
// hidden menu after its taps, with its frame-rate counter on.
bool DeveloperPreview(const std::string& view) { return view == "debug" || view == "secret" || view == "console"; }

bool OpenDeveloperPreview(const std::string& view) {
  if (view == "debug" || view == "console") {
    DebugMenu* menu = DebugMenu::Find();
    if (!menu) return false;
    menu->gameObject().SetActive(true);
    if (view == "console") {
      ConsoleEntry* entry = ConsoleEntry::Find();
      if (!entry) return false;
      entry->Open();
      // Something in the view, as after a short session.
      for (const char* line : {"coins 500", "keys"}) {
        entry->input->text = line;
        entry->Submit();
      }
    }
  } else {
    if (!SecretMenu::instance) return false;
    for (int tap = 0; tap <= SecretMenu::instance->clicksNeeded + 1; ++tap) SecretMenu::Click();
    if (!SecretMenu::fpsCounterEnabled) SecretMenu::instance->ToggleFpsCounter();
  }
  std::printf("velora: opened the %s panel\n", view.c_str());
  return true;
}

CommandLine MakeCommandLine() {
  std::vector<CommandLine::Option> options{
      {"screenshot", CommandLine::Kind::Text, "write a PNG of one frame to FILE and quit"},
      {"frames", CommandLine::Kind::Integer, "with --screenshot: capture frame N (default 30)"},
      {"after", CommandLine::Kind::Number, "with --screenshot: capture the first frame after SECONDS"},
      {"finish", CommandLine::Kind::Flag, "with --screenshot: count --after from the player's finish"},
      {"menu", CommandLine::Kind::Flag, "with --screenshot: count --after from the main menu's first frame"},
      {"opened", CommandLine::Kind::Flag, "with --screenshot and --preview or --shop: count --after from the moment the view opened"},
      {"race", CommandLine::Kind::Flag, "with --screenshot: count --after in game seconds from the race's start"},
      {"fps", CommandLine::Kind::Flag, "print frame time, draw calls and triangles once a second"},
      {"mute", CommandLine::Kind::Flag, "open no sound device: the game runs silent"},
      {"fps-uncapped", CommandLine::Kind::Flag, "no vsync and no frame limit, for measuring (with --bot: one game frame a picture)"},
      {"render-scale", CommandLine::Kind::Number, "the 3D view's pixels per screen pixel, 0.25 to 1 (default: the render settings')"},
      {"width", CommandLine::Kind::Integer, "window width (default 540)"},
      {"height", CommandLine::Kind::Integer, "window height (default 960)"},
      {"demo", CommandLine::Kind::Flag, "show the renderer's demo scene instead of the game"},
      {SkinSheet::OPTION, CommandLine::Kind::Text, "show a picture sheet of the skins instead of the game: vehicles or poses"},
      {"content", CommandLine::Kind::Text, "content folder (default: a content folder beside the program or above it)"},
      {"preview", CommandLine::Kind::Text, "open a view once the game is up: rewarded, interstitial, rate, consent, an economy screen (levelComplete, levelLost, practice, bonusPayout, chestGame, rewardPopUp), or the developer tools (debug, secret, console)"},
      {ShopPreview::OPTION, CommandLine::Kind::Text, "open the shop once the main menu stands: riders, vehicles, emotes, locked, tryon, or the skin offer: offer"},
      {"no-publisher-prompts", CommandLine::Kind::Flag, "log the publisher's rating prompt and consent toast instead of showing them"},
      {"open-screen", CommandLine::Kind::Text, "open the named screen (OptionsScreen, DuelsScreen, ExitGameScreen, ...) over the main menu"},
      {LevelOption::OPTION, CommandLine::Kind::Integer,
       "start on overall level N (replaces the data folder's save with one that won every race to it)"},
      {TopView::OPTION, CommandLine::Kind::Text, "\"top\": look down on the start of the track"},
      {"bot", CommandLine::Kind::Flag, "let the bot play (it taps and swipes as a person would)"},
      {"no-shopping", CommandLine::Kind::Flag,
       "with --bot: the bot buys no upgrades, so each level rides as the save has it (for pictures of a race moment)"},
      {"levels", CommandLine::Kind::Integer, "with --bot: quit after N levels (default: play on)"},
      {"bot-skill", CommandLine::Kind::Text, "with --bot: casual, good or perfect (default perfect)"},
      {SEED_OPTION, CommandLine::Kind::Integer, "seed of the game's random generator"},
      {"level-screenshots", CommandLine::Kind::Integer,
       "take one captioned picture of each level from the one on screen up to level LAST, then quit"},
      {"screenshot-folder", CommandLine::Kind::Text, "with --level-screenshots: the folder for the pictures and index.html"},
      {"console", CommandLine::Kind::Text, "run developer console commands (separated by ';') once the main menu is up"},
  };
  for (CommandLine::Option& option : PublisherSettings::CommandLineOptions()) options.push_back(std::move(option));
  return CommandLine(std::move(options));
}

#ifdef __EMSCRIPTEN__
// What a link to the page may ask for: nothing that names a file or a folder, and the
// configuration always from the page's own origin.
const std::vector<std::string> PAGE_OPTIONS{"bot",       "levels", "bot-skill", LevelOption::OPTION,
                                            SEED_OPTION, "fps",    "render-scale"};

std::vector<std::string> PageArguments(const CommandLine& commandLine) {
  CommandLine::QueryArguments query = commandLine.ArgumentsFromQuery(WebPage::AddressQuery(), PAGE_OPTIONS);
  for (const std::string& name : query.ignored) Log::Warning("velora: the page does not take \"" + name + "\" from its address");
  query.arguments.push_back(std::string("--") + PublisherSettings::REMOTE_CONFIG_OPTION);
  query.arguments.push_back(WebPage::Origin() + "/config/remote.json");
  return query.arguments;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  ProcessMemory::GiveLargeBlocksBackWhenFreed();
  CommandLine commandLine = MakeCommandLine();
#ifdef __EMSCRIPTEN__
  (void)argc;
  (void)argv;
  const bool parsed = commandLine.Parse(PageArguments(commandLine));
#else
  const bool parsed = commandLine.Parse(argc, argv);
#endif
  if (!parsed) {
    std::fprintf(stderr, "velora: %s\n%s", commandLine.error().c_str(), commandLine.Usage("velora").c_str());
    return 2;
  }
  if (commandLine.Has(CommandLine::HELP_OPTION)) {
    std::printf("%s", commandLine.Usage("velora").c_str());
    return 0;
  }
  const uint32_t seed = commandLine.Has(SEED_OPTION) ? static_cast<uint32_t>(commandLine.GetInt(SEED_OPTION))
                                                     : Random::GLOBAL_SEED;
  if (commandLine.Has(SEED_OPTION)) Random::Global().Seed(seed);
  const bool chosenLevel = commandLine.Has(LevelOption::OPTION);
  if (ApplyDataFolderOption(commandLine, false).empty()) {
    std::string error;
    // A replayed progression must never overwrite the player's own save.
    if (chosenLevel) {
      Storage::UseTemporaryDataFolder();
    } else if (!SdlPlatform::UsePreferenceDataFolder(error)) {
      Storage::UseTemporaryDataFolder();
    }
    if (!error.empty()) Log::Warning("velora: " + error + "; using a temporary folder");
  }

  SdlPlatform::Options options;
  options.width = static_cast<int>(commandLine.GetInt("width", options.width));
  options.height = static_cast<int>(commandLine.GetInt("height", options.height));
  const bool botPlays = !commandLine.Has("demo") && commandLine.Has("bot");
  if (commandLine.Has("no-shopping")) EconomyBot::shops = false;
  const std::string skillName = commandLine.GetString("bot-skill", BotSkill::Name(BotSkill::Level::Perfect));
  const std::optional<BotSkill::Level> botSkill = BotSkill::FromName(skillName);
  if (!botSkill) {
    std::fprintf(stderr, "velora: --bot-skill takes %s, not \"%s\"\n", BotSkill::Names().c_str(), skillName.c_str());
    return 2;
  }
  options.uncapped = commandLine.Has("fps-uncapped");
  // Each picture covers whole game frames of the bot's, as in the headless runner; uncapped,
  // exactly one, drawn as soon as it can be, so the race is the same at any drawing rate.
  if (botPlays && options.uncapped)
    options.fixedFrameSeconds = BotSession::FRAME_SECONDS;
  else if (botPlays)
    options.minFrameSeconds = BotSession::FRAME_SECONDS;
  SdlPlatform platform;
  if (!platform.Open(options)) {
    std::fprintf(stderr, "velora: %s\n", platform.error().c_str());
    return 1;
  }
  LaunchLog::Step("the window, its GL context and the renderer's shaders");

  // Sound on the machine's default device; without one (or with --mute) the game runs silent.
  if (!commandLine.Has("mute")) {
    std::string soundError;
    if (std::unique_ptr<AudioBackend> device = OpenAlOutput::OpenDevice(soundError))
      AudioSystem::Get().SetBackend(std::move(device));
    else
      Log::Warning("velora: " + soundError + "; playing on without sound");
    LaunchLog::Step("the sound device");
  }

  const std::string sheet = commandLine.GetString(SkinSheet::OPTION);
  const bool demo = commandLine.Has("demo") || !sheet.empty();
  const std::string contentFolder = ContentFolder::Apply(commandLine);
  // Before the first scene, as on every platform.
  if (!demo) OrvantaApp::init(commandLine, contentFolder);
  LaunchLog::Step("the publisher services' settings");
  if (!demo && commandLine.Has(LevelOption::OPTION)) {
    std::string error;
    if (!LevelOption::WriteSave(static_cast<int>(commandLine.GetInt(LevelOption::OPTION, 0)), error)) {
      std::fprintf(stderr, "velora: %s\n", error.c_str());
      return 2;
    }
  }
  const std::string view = commandLine.GetString(TopView::OPTION);
  if (!view.empty() && view != TopView::TOP) {
    std::fprintf(stderr, "velora: --view knows only \"%s\", not \"%s\"\n", TopView::TOP, view.c_str());
    return 2;
  }
  // The renderer's defaults until a level sets its own sky and curvature; bad data is
  // reported and the built-in defaults used.
  RenderSettings renderSettings;
  std::string renderSettingsError;
  if (!RenderSettings::LoadFile(RenderSettings::FilePath(contentFolder), renderSettings, renderSettingsError))
    Log::Error(renderSettingsError);
  renderSettings.Apply();
  if (commandLine.Has("render-scale")) {
    const double scale = commandLine.GetNumber("render-scale", 1.0);
    if (!(scale >= RenderSettings::MIN_RENDER_SCALE && scale <= 1.0)) {
      std::fprintf(stderr, "velora: --render-scale takes 0.25 to 1, not %g\n", scale);
      return 2;
    }
    renderSettings.renderScale = static_cast<float>(scale);
    renderSettings.minRenderHeight = 0;  // asked for: at any screen size
  }

  Engine engine;
  ScenePhysics physics(engine);  // the colliders of every scene step with the fixed step
  Renderer renderer(platform.device());
  renderer.SetRenderScale(renderSettings.renderScale, renderSettings.minRenderHeight);
  if (view == TopView::TOP) TopView::Install(engine);  // places the camera before each draw
  renderer.Install(engine, [&platform] { return platform.ScreenSize(); });
  // The UI after the 3D frame, so it lands on top.
  UiGlRenderer uiDevice;
  if (!uiDevice.ok()) Log::Error("velora: the UI renderer did not build: " + uiDevice.error());
  UiSystem ui(&uiDevice);
  ui.SetModelRenderer(&renderer);  // item models inside the UI (shop tiles, rewards)
  ui.Install(engine, platform);
  LaunchLog::Step("the UI renderer");
  if (!demo) {
    // The bot plays the headless runner's session: its ads play out by script (the ad outcome
    // setting), so its levels are the runner's; a person gets the overlays. The bot taps the
    // game's own screens only: the publisher's modal prompts would stop it.
    if (!botPlays) Orvanta::setAdPresenter(std::make_shared<WindowAdPresenter>());
    if (!botPlays && !commandLine.Has("no-publisher-prompts"))
      Orvanta::setPromptPresenter(std::make_shared<WindowPromptPresenter>());
  }
  if (!sheet.empty()) {
    std::string error;
    if (!SkinSheet::Build(engine.scene(), sheet, error)) {
      std::fprintf(stderr, "velora: %s\n", error.c_str());
      return 2;
    }
  } else if (demo) {
    DemoScene::Build(engine.scene(), renderSettings);
  } else {
    Game::RegisterScenes(engine);
    Game::Boot(engine);
    LaunchLog::Step("the loading scene");
  }

  const std::string preview = commandLine.GetString("preview");
  double previewAt = -1.0;  // unscaled time the preview opened (the boot takes what it takes)
  if (const std::string shopView = commandLine.GetString(ShopPreview::OPTION); !shopView.empty()) {
    std::string error;
    if (!ShopPreview::Install(engine, shopView, previewAt, error)) {
      std::fprintf(stderr, "velora: %s\n", error.c_str());
      return 2;
    }
  }
  if (!preview.empty()) {
    engine.AddRenderHook([&preview, &previewAt, opened = false, menuFrames = 0]() mutable {
      if (opened || Orvanta::initializedProgress() < 1.0f || Time::frameCount() < 10) return;
      // An economy screen opens over the level's main menu once it has settled.
      if (EconomyPreview::Knows(preview) || DeveloperPreview(preview)) {
        const bool menu = The::gameLogic && The::gameLogic->CurrentGameState() == GameLogic::GameState::MainMenu;
        menuFrames = menu ? menuFrames + 1 : 0;
        if (menuFrames < 20) return;
      }
      opened = true;
      previewAt = Time::unscaledTime();
      if (preview == "rewarded") Orvanta::showRewarded("preview", [](bool earned) { Log::Info(earned ? "preview: reward earned" : "preview: no reward"); });
      else if (preview == "interstitial") {
        Orvanta::adService().SetInterstitialRule({0, 0.0});  // shown now, whatever the frequency rule
        Orvanta::showInterstitial("preview");
      }
      else if (preview == "rate") Orvanta::showCustomRateAppPopup();
      else if (preview == "consent") Orvanta::revokeGdprConsent();
      else if (EconomyPreview::Knows(preview)) {
        if (!EconomyPreview::Open(preview)) Log::Error("velora: the game scene has no screen for --preview " + preview);
      } else if (DeveloperPreview(preview)) {
        if (!OpenDeveloperPreview(preview)) Log::Error("velora: the game scene has no " + preview + " panel");
      } else
        Log::Error(std::string("velora: --preview takes rewarded, interstitial, rate, consent, ") + EconomyPreview::Names() +
                   ", debug, secret or console, not " + preview);
    });
  }

  // The level pictures begin on the main menu of the first level, where the camera shows the
  // parked vehicle on the track; each later level is a fresh load of the scene.
  const int64_t lastShotLevel = commandLine.GetInt("level-screenshots", 0);
  const std::string shotsFolder = commandLine.GetString("screenshot-folder");
  if (commandLine.Has("level-screenshots") && (lastShotLevel < 1 || shotsFolder.empty())) {
    std::fprintf(stderr, "velora: --level-screenshots needs a last level of 1 or more and --screenshot-folder DIR\n");
    return 2;
  }
  const std::string consoleCommands = commandLine.GetString("console");
  bool menuToolsRan = false;
  if (lastShotLevel > 0 || !consoleCommands.empty()) {
    engine.AddRenderHook([&, menuFrames = 0]() mutable {
      if (menuToolsRan || !The::gameLogic || The::gameLogic->CurrentGameState() != GameLogic::GameState::MainMenu) return;
      if (++menuFrames < MENU_SETTLE_FRAMES) return;
      menuToolsRan = true;
      if (!consoleCommands.empty() && Console::instance) {
        size_t start = 0;
        while (start <= consoleCommands.size()) {
          const size_t end = std::min(consoleCommands.find(';', start), consoleCommands.size());
          const std::string line = consoleCommands.substr(start, end - start);
          if (line.find_first_not_of(' ') != std::string::npos)
            std::printf("> %s\n%s\n", line.c_str(), Console::instance->Execute(line).c_str());
          start = end + 1;
        }
        std::fflush(stdout);
      }
      if (lastShotLevel > 0) DebugScene::StartLevelScreenShots(static_cast<int>(lastShotLevel), shotsFolder);
    });
  }

  // A screen opened as its button or the back key would, once the main menu stands.
  const std::string openScreen = commandLine.GetString("open-screen");
  if (!openScreen.empty()) {
    engine.AddRenderHook([&openScreen, opened = false]() mutable {
      if (opened || !The::gameLogic || The::gameLogic->CurrentGameState() != GameLogic::GameState::MainMenu) return;
      opened = true;
      MenuScreen* screen = MenuScreen::GetByName(openScreen);
      if (!screen) {
        Log::Error("velora: --open-screen: no screen named " + openScreen);
        return;
      }
      if (screen->closePreviousMenu)
        MenuScreen::Open(screen, true);
      else
        screen->Open(true, true);  // a dialog over the menu, as the back key opens it
    });
  }

  const std::string screenshot = commandLine.GetString("screenshot");
  const bool byTime = commandLine.Has("after");
  const int64_t frames = commandLine.GetInt("frames", DEFAULT_SCREENSHOT_FRAMES);
  const double after = commandLine.GetNumber("after", 0.0);
  const bool fromFinish = commandLine.Has("finish");
  const bool fromMenu = commandLine.Has("menu");
  const bool fromPreview = commandLine.Has("opened");
  const bool fromRace = commandLine.Has("race");
  double finishedAt = -1.0;  // unscaled time the player crossed the finish line
  double raceAt = -1.0;      // game time the first race began
  double menuAt = -1.0;      // unscaled time the main menu first stood (loading takes what it takes)
  bool requested = false;
  if (!screenshot.empty()) {
    // After the renderer's hook, so the request covers this frame; the platform writes it
    // before presenting.
    engine.AddRenderHook([&] {
      if (requested) return;
      if (fromFinish && finishedAt < 0.0 && The::player && The::player->raceFinished) finishedAt = Time::unscaledTime();
      if (fromMenu && menuAt < 0.0 && The::gameLogic &&
          The::gameLogic->CurrentGameState() == GameLogic::GameState::MainMenu)
        menuAt = Time::unscaledTime();
      if (fromRace && raceAt < 0.0 && The::gameLogic &&
          The::gameLogic->CurrentGameState() == GameLogic::GameState::Gameplay)
        raceAt = Time::time();
      const double start = fromFinish ? finishedAt : fromMenu ? menuAt : fromPreview ? previewAt : 0.0;
      const bool due = fromRace ? raceAt >= 0.0 && Time::time() >= raceAt + after
                       : fromFinish || fromMenu || fromPreview ? start >= 0.0 && Time::unscaledTime() >= start + after
                       : byTime   ? Time::unscaledTime() >= after
                                  : static_cast<int64_t>(Time::frameCount()) >= frames;
      if (!due) return;
      ScreenCapture::CaptureScreenshot(screenshot);
      requested = true;
    });
  }

  const bool printFps = commandLine.Has("fps");
  FrameReport report;
  LaunchLog launch;
  bool fpsShown = false;
  const auto keepRunning = [&] {
    if (Application::quitRequested()) return false;  // the exit dialog's "Exit"
    if (!demo)
      launch.AfterFrame(engine.scenes().activeSceneName(),
                        The::gameLogic && The::gameLogic->CurrentGameState() == GameLogic::GameState::MainMenu);
    if (printFps) report.Add(platform.measuredFrameSeconds(), platform.pacing(), renderer.stats(), ui);
    // --fps also shows the console's frame-rate read-out on screen, once the console is up.
    if (printFps && !fpsShown && Console::instance) {
      if (!Console::instance->fpsVisible) Console::instance->ToggleFps();
      fpsShown = true;
    }
#ifdef __EMSCRIPTEN__
    // A page is not closed by the game: its back key is the game's alone.
    PageStatus::Publish(engine.scenes().activeSceneName(), renderer.stats(), platform.ScreenSize());
#else
    // Held too: the press may have come in an earlier game frame of this picture (the bot's).
    // The back key is the game's where it has an exit dialog; without one it closes the window.
    const bool backKey = Input::GetKeyDown(Input::Key::Back) || Input::GetKey(Input::Key::Back);
    if (backKey && !MenuScreen::GetByName(GameUI::EXIT_GAME_SCREEN)) return false;
#endif
    if (lastShotLevel > 0 && (DebugScene::levelScreenShotsDone() || DebugScene::levelScreenShotsFailed())) return false;
    return !requested;
  };
  if (botPlays) {
    // A picture counted from the finish is taken before the bot presses on (game time runs no
    // faster than real time, and slower in the finish's slow motion).
    const float resultView = fromFinish ? static_cast<float>(after) + 1.0f : BotSession::RESULT_VIEW_SECONDS;
    const int code = PlayWithBot(engine, platform, commandLine.GetInt("levels", 0), resultView, *botSkill,
                                 seed, keepRunning);
    if (code != 0) return code;
  } else {
    RunFrames(engine, platform, keepRunning);
  }

  if (lastShotLevel > 0) {
    const size_t written = DebugScene::levelScreenShots().size();
    std::printf("velora: wrote %zu level pictures up to level %lld and %s into %s\n", written,
                static_cast<long long>(lastShotLevel), LevelScreenShotIndex::FILE_NAME, Console::ScreenShotFolder().c_str());
    if (!DebugScene::levelScreenShotsDone() || written == 0) return 1;
  }
  if (!screenshot.empty()) {
    if (!requested || !Storage::Exists(screenshot)) {
      std::fprintf(stderr, "velora: no screenshot written to %s\n", screenshot.c_str());
      return 1;
    }
    std::printf("velora: UI: %zu quads in %d draw calls\n", ui.drawList().quadCount(), ui.drawCalls());
    std::printf("velora: wrote %s (%d draw calls, %ld triangles)\n", screenshot.c_str(), renderer.stats().drawCalls,
                renderer.stats().triangles);
    // What the frame shows, for the picture tests: the state and the camera's framing of it.
    if (The::gameLogic && The::camera)
      std::printf("velora: state %s, camera framing %s, field of view %.1f\n",
                  GameLogic::GameStateName(The::gameLogic->CurrentGameState()),
                  GameLogic::GameStateName(The::camera->gameState()), The::camera->fieldOfView());
    if (MenuScreen::currentMenu) std::printf("velora: front screen %s\n", MenuScreen::currentMenu->gameObject().name.c_str());
    if (The::world && The::world->currentEnvironment && The::world->currentVariation)
      std::printf("velora: stage %s / %s\n", The::world->currentEnvironment->name.c_str(),
                  The::world->currentVariation->Name.c_str());
  }
  return 0;
}
