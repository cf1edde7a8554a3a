// A whole race of a generated level with its full field, played by the bot through the game
// scene's level cycle (main menu, race, level complete, reload), as the headless runner plays
// it. "x_real_time" is simulated race time over the wall time of the whole cycle, the level
// build and the reload included.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/log.hpp"
#include "engine/physics/scene_physics.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/scene/engine.hpp"
#include "engine/storage/content_folder.hpp"
#include "engine/storage/storage.hpp"
#include "game/core/var.hpp"
#include "game/scene/bot_session.hpp"
#include "game/scene/game.hpp"
#include "game/services/orvanta.hpp"
#include "game/services/orvanta_config.hpp"
#include "game/services/publisher_settings.hpp"

namespace {
using namespace velora;

constexpr float FRAME_TIME = 1.0f / 60.0f;
constexpr int FIRST_GENERATED_LEVEL = 4;  // overall level index after the four tutorials

void FullRace(benchmark::State& state) {
  Log::SetEcho(false);
  Storage::UseTemporaryDataFolder();
  Orvanta::configure(PublisherSettings{}, ContentFolder::Get());
  Orvanta::init(OrvantaConfig{});
  Engine engine;
  ScenePhysics physics(engine);
  HeadlessPlatform platform(FRAME_TIME);
  Game::RegisterScenes(engine);
  Game::Boot(engine);
  BotSession session(engine, platform);
  if (!session.ReachMainMenu(30.0f)) {
    state.SkipWithError("the main menu was not reached");
    return;
  }
  // Past the tutorials the way a player gets there, untimed: from here on every race is a
  // generated level of default length with the whole field.
  for (int i = 0; i < 30 && Var::gameSaveData().levelPack.overallLevel < FIRST_GENERATED_LEVEL; ++i) session.PlayLevel();
  double raced = 0.0;
  double wall = 0.0;
  int stuck = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const BotSession::LevelResult result = session.PlayLevel();
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    raced += result.time;
    if (result.outcome == BotSession::Outcome::Stuck) ++stuck;
    benchmark::DoNotOptimize(result.place);
  }
  state.counters["x_real_time"] = wall > 0.0 ? raced / wall : 0.0;
  state.counters["race_s"] = raced / static_cast<double>(state.iterations());
  state.counters["stuck"] = stuck;
}
BENCHMARK(FullRace)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
