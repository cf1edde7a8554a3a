/*
 * Turns the command line into one windowless run of the game. Options are checked first, then the
 * data folder, seed, graphics mode and content folder are applied, because the services and scenes
 * started afterwards depend on them. The game then boots at a fixed frame time until the main menu
 * opens or the frame limit is hit. With a level count above zero, control passes to
 * LevelRunner::Play, whose result becomes the exit code. Otherwise the run ends with 0 once the
 * menu is reached; 1 means the boot failed and 2 means an option was rejected.
 */
#include "apps/headless/headless_runner.hpp"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "apps/headless/level_runner.hpp"

#include "engine/core/command_line.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/scene_physics.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/scene/engine.hpp"
#include "engine/storage/content_folder.hpp"
#include "engine/storage/data_folder_option.hpp"
#include "engine/storage/storage.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/economy/wallet.hpp"
#include "game/racing/bot/bot_skill.hpp"
#include "game/scene/game.hpp"
#include "game/services/orvanta.hpp"
#include "game/services/orvanta_app.hpp"
#include "game/services/publisher_settings.hpp"
#include "game/world/level_option.hpp"
#include "game/track/velora_initializer.hpp"

namespace velora {
namespace {

constexpr float FRAME_TIME = 1.0f / 60.0f;

// The publisher's options join the runner's own in one list, so parsing and the usage text cover
// both.
CommandLine MakeCommandLine() {
  std::vector<CommandLine::Option> options{
      {HeadlessRunner::LEVELS_OPTION, CommandLine::Kind::Integer, "levels to race (0: boot to the main menu only)"},
      {HeadlessRunner::SEED_OPTION, CommandLine::Kind::Integer, "seed of the game's random generator"},
      {HeadlessRunner::LOW_GRAPHICS_OPTION, CommandLine::Kind::Flag, "play in low-graphics mode"},
      {HeadlessRunner::CONTENT_OPTION, CommandLine::Kind::Text, "content folder (default: a content folder beside the program or above it)"},
      {LevelOption::OPTION, CommandLine::Kind::Integer,
       "start on overall level N (replaces the data folder's save with one that won every race to it)"},
      {HeadlessRunner::ECONOMY_LOG_OPTION, CommandLine::Kind::Flag,
       "print each payment once saved and each charge before it is saved ('ledger: paid gems 20')"},
      {HeadlessRunner::FRAME_TIMES_OPTION, CommandLine::Kind::Text,
       "race with these frame seconds in turn, e.g. 0.03,0.07 (a slow window's frames; default 1/60)"},
      {HeadlessRunner::BOT_SKILL_OPTION, CommandLine::Kind::Text,
       "how well the bot plays: casual, good or perfect (default perfect: no reaction time, no errors)"},
  };
  for (CommandLine::Option& option : PublisherSettings::CommandLineOptions()) options.push_back(std::move(option));
  return CommandLine(std::move(options));
}

// The::gameLogic is null until a game scene has set it, so early boot frames count as "not in the
// menu" instead of dereferencing null.
bool InMainMenu() { return The::gameLogic && The::gameLogic->CurrentGameState() == GameLogic::GameState::MainMenu; }

}  // namespace

// Walks the text with strtod, which moves the cursor past each number: "0.03,0.07" yields two
// entries. The output is cleared first, but on failure it may hold the values read before the bad
// one, so use it only when the result is true.
bool HeadlessRunner::ParseFrameTimes(const std::string& text, std::vector<float>& times) {
  times.clear();
  const char* at = text.c_str();
  while (*at != '\0') {
    char* end = nullptr;
    const double seconds = std::strtod(at, &end);
    // No progress by strtod means no number was there. Writing the test as !(seconds > 0.0) also
    // rejects NaN, which a plain seconds <= 0.0 would let through.
    if (end == at || !(seconds > 0.0) || seconds > 1.0) return false;
    times.push_back(static_cast<float>(seconds));
    at = end;
    if (*at == ',') ++at;
    else if (*at != '\0') return false;
  }
  return !times.empty();
}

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
  // Without the option the count is 0, which boots to the menu and races nothing.
  const int64_t levels = commandLine.GetInt(LEVELS_OPTION, 0);
  if (levels < 0) {
    std::fprintf(stderr, "velora_headless: --levels must be 0 or more, not %lld\n", static_cast<long long>(levels));
    return 2;
  }
  std::vector<float> frameTimes;
  if (commandLine.Has(FRAME_TIMES_OPTION) && !ParseFrameTimes(commandLine.GetString(FRAME_TIMES_OPTION), frameTimes)) {
    std::fprintf(stderr, "velora_headless: --%s takes frame seconds above 0 and up to 1, separated by commas\n",
                 FRAME_TIMES_OPTION);
    return 2;
  }
  // The default goes through the same name lookup as a typed value, so skillLevel is always set
  // past the check below and can be dereferenced later.
  const std::string skillName = commandLine.GetString(BOT_SKILL_OPTION, BotSkill::Name(BotSkill::Level::Perfect));
  const std::optional<BotSkill::Level> skillLevel = BotSkill::FromName(skillName);
  if (!skillLevel) {
    std::fprintf(stderr, "velora_headless: --%s takes %s, not \"%s\"\n", BOT_SKILL_OPTION, BotSkill::Names().c_str(),
                 skillName.c_str());
    return 2;
  }
  // Applied only after the option checks above, so a run they reject leaves the data folder alone.
  const std::string dataFolder = ApplyDataFolderOption(commandLine, true);
  // Without --seed the game's generator keeps its built-in seed; the bot's errors follow the same.
  const uint32_t seed = static_cast<uint32_t>(commandLine.GetInt(SEED_OPTION, Random::GLOBAL_SEED));
  if (commandLine.Has(SEED_OPTION)) Random::Global().Seed(seed);
  VeloraInitializer::forceLowGraphics = commandLine.GetFlag(LOW_GRAPHICS_OPTION);
  const std::string contentFolder = ContentFolder::Apply(commandLine);

  if (commandLine.GetFlag(ECONOMY_LOG_OPTION)) {
    // The sign of the change picks the word and the amount is printed without it: a change of -20
    // gems prints "ledger: spent gems 20.00".
    Wallet::SetObserver([](CurrencyUI::CurrencyType type, double change) {
      std::printf("ledger: %s %s %.2f\n", change >= 0.0 ? "paid" : "spent",
                  type == CurrencyUI::CurrencyType::Gems ? "gems" : "coins", change >= 0.0 ? change : -change);
      // Flushed per line so that the ledger keeps up with the game even when stdout is a pipe or a
      // file.
      std::fflush(stdout);
    });
  }
  // Before the first scene, as on every platform.
  OrvantaApp::init(commandLine, contentFolder);
  if (commandLine.Has(LevelOption::OPTION)) {
    std::string error;
    // The save has to be in place before Game::Boot below, so that the boot starts from the
    // requested level.
    if (!LevelOption::WriteSave(static_cast<int>(commandLine.GetInt(LevelOption::OPTION, 0)), error)) {
      std::fprintf(stderr, "velora_headless: %s\n", error.c_str());
      return 2;
    }
  }

  // Declared before the physics, which is built on it; locals are destroyed in reverse order, so
  // the engine outlives the physics.
  Engine engine;
  ScenePhysics physics(engine);  // the colliders of every scene step with the fixed step
  HeadlessPlatform platform(FRAME_TIME);
  // The limit is counted in frames, not wall time: 30 simulated seconds at 1/60 s is about 1800
  // frames, however fast the machine runs them.
  platform.SetFrameLimit(static_cast<uint64_t>(BOOT_LIMIT_SECONDS / FRAME_TIME));
  Game::RegisterScenes(engine);
  Game::Boot(engine);
  // The loop goes on while the predicate is true. It can also end at the frame limit, so the menu
  // state is tested again below to tell the two apart.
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
  // The saved level counts from 0 and the printed one from 1, so a fresh save at 0 shows as level
  // 1.
  std::printf("level: %d%s, low graphics: %s\n", Var::gameSaveData().levelPack.overallLevel + 1,
              Var::gameSaveData().transitionLevelActive ? " (bonus)" : "",
              VeloraInitializer::badDevice ? "on" : "off");
  // The boot keeps the fixed frame time; the races run with the given ones.
  platform.SetFrameTimes(frameTimes);
  if (levels > 0) return LevelRunner::Play(engine, platform, levels, *skillLevel, seed);
  return 0;
}

}  // namespace velora
