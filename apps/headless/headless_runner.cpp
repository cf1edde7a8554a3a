#include "apps/headless/headless_runner.hpp"

#include <cstdio>

#include "apps/headless/level_runner.hpp"

#include "engine/core/command_line.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/physics/scene_physics.hpp"
#include "engine/scene/engine.hpp"
#include "engine/storage/storage.hpp"
#include "game/core/game.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/core/velora_initializer.hpp"
#include "game/services/orvanta.hpp"
#include "game/services/orvanta_app.hpp"
#include "game/services/publisher_settings.hpp"

namespace velora {
namespace {

constexpr float FRAME_TIME = 1.0f / 60.0f;

CommandLine MakeCommandLine() {
  std::vector<CommandLine::Option> options{
      {HeadlessRunner::LEVELS_OPTION, CommandLine::Kind::Integer, "levels to race (0: boot to the main menu only)"},
      {HeadlessRunner::SEED_OPTION, CommandLine::Kind::Integer, "seed of the game's random generator"},
      {HeadlessRunner::LOW_GRAPHICS_OPTION, CommandLine::Kind::Flag, "play in low-graphics mode"},
      {HeadlessRunner::CONTENT_OPTION, CommandLine::Kind::Text, "content folder (default: the source tree's)"},
  };
  for (CommandLine::Option& option : PublisherSettings::CommandLineOptions()) options.push_back(std::move(option));
  return CommandLine(std::move(options));
}

bool InMainMenu() { return The::gameLogic && The::gameLogic->CurrentGameState() == GameLogic::GameState::MainMenu; }

}  // namespace

int HeadlessRunner::Run(const std::vector<std::string>& arguments) {
  CommandLine commandLine = MakeCommandLine();
  if (!commandLine.Parse(arguments)) {
    std::fprintf(stderr, "velora_headless: %s\n%s", commandLine.error().c_str(),
                 commandLine.Usage("velora_headless").c_str());
    return 2;
  }
  if (commandLine.Has(CommandLine::HELP_OPTION)) {
    std::printf("%s", commandLine.Usage("velora_headless").c_str());
    return 0;
  }
  const int64_t levels = commandLine.GetInt(LEVELS_OPTION, 0);
  if (levels < 0) {
    std::fprintf(stderr, "velora_headless: --levels must be 0 or more, not %lld\n", static_cast<long long>(levels));
    return 2;
  }
  const std::string dataFolder = ApplyDataFolderOption(commandLine, true);
  if (commandLine.Has(SEED_OPTION)) Random::Global().Seed(static_cast<uint32_t>(commandLine.GetInt(SEED_OPTION)));
  VeloraInitializer::forceLowGraphics = commandLine.GetFlag(LOW_GRAPHICS_OPTION);
  const std::string contentFolder = commandLine.GetString(CONTENT_OPTION, VELORA_CONTENT_DIR);

  // Before the first scene, as on every platform.
  OrvantaApp::init(commandLine, contentFolder);

  Engine engine;
  ScenePhysics physics(engine);  // the colliders of every scene step with the fixed step
  HeadlessPlatform platform(FRAME_TIME);
  platform.SetFrameLimit(static_cast<uint64_t>(BOOT_LIMIT_SECONDS / FRAME_TIME));
  Game::RegisterScenes(engine);
  Game::Boot(engine);
  RunFrames(engine, platform, [] { return !InMainMenu(); });

  std::printf("data folder: %s\n", dataFolder.c_str());
  std::printf("configuration: %s\n", Orvanta::configurationSource().c_str());
  if (!InMainMenu()) {
    std::printf("state: %s (the main menu was not reached within %.0f s)\n",
                The::gameLogic ? GameLogic::GameStateName(The::gameLogic->CurrentGameState()) : "no game scene",
                static_cast<double>(BOOT_LIMIT_SECONDS));
    return 1;
  }
  std::printf("state: %s\n", GameLogic::GameStateName(The::gameLogic->CurrentGameState()));
  std::printf("level: %d%s, low graphics: %s\n", Var::gameSaveData().levelPack.overallLevel + 1,
              Var::gameSaveData().transitionLevelActive ? " (bonus)" : "",
              VeloraInitializer::badDevice ? "on" : "off");
  if (levels > 0) return LevelRunner::Play(engine, platform, levels);
  return 0;
}

}  // namespace velora
