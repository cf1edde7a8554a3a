// What the world adds to a level load for the picture: background scenery, palette, static
// batches and sky, on a generated level of each environment (the track and its pawns are
// built outside the timing). The goal is at most 20 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/log.hpp"
#include "engine/physics/scene_physics.hpp"
#include "engine/render/static_batch.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/storage/storage.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/track/resource_manager.hpp"
#include "game/track/track.hpp"
#include "game/track/track_content.hpp"
#include "game/world/world.hpp"
#include "game/world/world_scene.hpp"

using namespace velora;

namespace {

// A save past the tutorials on the first stage of `environment`, as the picture test uses.
void GeneratedLevelSave(int environment) {
  Var::GameSaveData& save = Var::gameSaveData();
  save = Var::GameSaveData();
  save.levelPack.overallLevel = 3 + 4 * environment;
  save.levelPack.tutorialLevel = 3;
  save.levelPack.allTutorialsFinished = true;
  save.levelPack.basicLevel = 4 * environment;
  save.environmentId = environment;
  save.environmentStageId = 0;
}

void BuildLevelRenderData(benchmark::State& state) {
  Log::SetEcho(false);
  Storage::UseTemporaryDataFolder();
  const int environment = static_cast<int>(state.range(0));
  long batches = 0;
  long scenery = 0;
  long vertices = 0;
  for (auto _ : state) {
    state.PauseTiming();
    GeneratedLevelSave(environment);
    auto engine = std::make_unique<Engine>();
    ScenePhysics physics(*engine);
    ResourceManager& registry = engine->scene().CreateGameObject("Resources").AddComponent<ResourceManager>();
    TrackContent::Get().FillRegistry(registry);
    WorldScene::Build(engine->scene(), VELORA_CONTENT_DIR);
    World& world = *The::world;
    world.BuildTrack();
    state.ResumeTiming();

    world.BuildRenderData();

    state.PauseTiming();
    const auto worldBatches = world.gameObject().GetComponentsInChildren<StaticBatch>(true);
    batches = static_cast<long>(worldBatches.size());
    vertices = 0;
    for (const StaticBatch* batch : worldBatches) vertices += static_cast<long>(batch->mesh->positions.size());
    scenery = static_cast<long>(world.backgroundProps.size());
    if (!world.track || world.track->allTrackPieces.size() < 5) state.SkipWithError("no generated track was built");
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["worldBatches"] = static_cast<double>(batches);
  state.counters["backgroundProps"] = static_cast<double>(scenery);
  state.counters["batchedVertices"] = static_cast<double>(vertices);
}
BENCHMARK(BuildLevelRenderData)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
