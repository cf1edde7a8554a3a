// What the world adds to a level load for the picture: background scenery, palette, static
// batches and sky, on a generated level of each environment and on a bonus level in the bonus
// environment (the track and its pawns are built outside the timing). The goal is at most 20 ms.
//
// And the first frame of a stage in the window reads its sky picture: the decode of each stage's
// panorama, which the device does once before uploading it, is timed on its own.
//
// And the frames of a race through that level as the renderer sees them at 540x960: the
// race camera's framing stepped along the whole track with every piece switched on (more
// than the distance culling leaves on), counting draw calls and triangles per frame. The
// budget is 150 draw calls and 300,000 triangles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "engine/core/log.hpp"
#include "engine/physics/scene_physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_device.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/static_batch.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/storage/content_folder.hpp"
#include "engine/storage/storage.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/scene/world_scene.hpp"
#include "game/track/resource_manager.hpp"
#include "game/track/track.hpp"
#include "game/world/track_content.hpp"
#include "game/track/track_piece.hpp"
#include "game/world/background_props.hpp"
#include "game/world/game_camera.hpp"
#include "game/world/world.hpp"

using namespace velora;

namespace {

// The cases: 0 to 2 the first stage of each environment, 3 the bonus level after the first
// environment's stages, which plays in the bonus environment.
constexpr int BONUS_CASE = 3;

// A save past the tutorials on the first stage of `environment`, as the picture test uses, or
// on the bonus level after its stages.
void GeneratedLevelSave(int levelCase) {
  const bool bonus = levelCase == BONUS_CASE;
  const int environment = bonus ? 0 : levelCase;
  Var::GameSaveData& save = Var::gameSaveData();
  save = Var::GameSaveData();
  save.levelPack.overallLevel = 3 + 4 * environment;
  save.levelPack.tutorialLevel = 3;
  save.levelPack.allTutorialsFinished = true;
  save.levelPack.basicLevel = 4 * environment;
  save.environmentId = environment;
  save.environmentStageId = 0;
  save.transitionLevelActive = bonus;
}

// The registry and the world of the game scene for the saved level.
World& SetUpWorld(Engine& engine) {
  ResourceManager& registry = engine.scene().CreateGameObject("Resources").AddComponent<ResourceManager>();
  TrackContent::Get().FillRegistry(registry);
  WorldScene::Build(engine.scene(), ContentFolder::Get());
  return *The::world;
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
    World& world = SetUpWorld(*engine);
    world.BuildTrack();
    state.ResumeTiming();

    world.BuildRenderData();
    // Batches merge their geometry at their first draw: that is render data of the level too.
    for (const StaticBatch* batch : engine->scene().FindObjectsOfType<StaticBatch>(true)) batch->mesh();

    state.PauseTiming();
    const auto worldBatches = world.gameObject().GetComponentsInChildren<StaticBatch>(true);
    batches = static_cast<long>(worldBatches.size());
    vertices = 0;
    for (const StaticBatch* batch : worldBatches) vertices += static_cast<long>(batch->mesh()->positions.size());
    scenery = static_cast<long>(world.backgroundProps.size());
    if (!world.track || world.track->allTrackPieces.size() < 5) state.SkipWithError("no generated track was built");
    if (world.currentEnvironment) state.SetLabel(world.currentEnvironment->name);
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["worldBatches"] = static_cast<double>(batches);
  state.counters["backgroundProps"] = static_cast<double>(scenery);
  state.counters["batchedVertices"] = static_cast<double>(vertices);
}
BENCHMARK(BuildLevelRenderData)->DenseRange(0, BONUS_CASE)->Unit(benchmark::kMillisecond)->Iterations(10);

void DecodeSkyPanorama(benchmark::State& state) {
  Log::SetEcho(false);
  const auto& environments = TrackContent::Get().environments;
  const size_t index = static_cast<size_t>(state.range(0));
  if (index >= environments.size() || environments[index]->environmentVariations.empty() ||
      !environments[index]->environmentVariations.front().skybox.texture) {
    state.SkipWithError("the environment's first stage has no sky picture");
    return;
  }
  const std::string path = environments[index]->environmentVariations.front().skybox.texture->name();
  long pixels = 0;
  for (auto _ : state) {
    const Image image = Texture::FromFile(path)->ReadPixels();
    pixels = static_cast<long>(image.width) * image.height;
    if (pixels == 0) state.SkipWithError("the sky picture did not decode");
  }
  state.SetLabel(environments[index]->name);
  state.counters["pixels"] = static_cast<double>(pixels);
}
BENCHMARK(DecodeSkyPanorama)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

class NullDevice : public RenderDevice {
 public:
  void BeginFrame(const FrameUniforms&) override {}
  void Draw(const DrawCommand&) override {}
  void EndFrame() override {}
  bool ReadPixels(Image&) override { return false; }
};

void RenderRaceFrames(benchmark::State& state) {
  Log::SetEcho(false);
  Storage::UseTemporaryDataFolder();
  GeneratedLevelSave(static_cast<int>(state.range(0)));
  auto engine = std::make_unique<Engine>();
  ScenePhysics physics(*engine);
  World& world = SetUpWorld(*engine);
  world.GenerateLevel();
  if (world.currentEnvironment) state.SetLabel(world.currentEnvironment->name);
  for (TrackPiece* piece : world.track->allTrackPieces) piece->gameObject().SetActive(true);
  Camera& camera = *The::camera->camera;
  camera.fieldOfView = GameCamera::DEFAULT_FOV;
  // The race framing: behind and above the racer, pitched down towards the floor.
  const Vec3 behind(0.0f, 7.0f, -9.0f);
  const Quat pitch = math::Euler(20.0f, 0.0f, 0.0f);
  NullDevice device;
  Renderer renderer(device);
  int maxDraws = 0;
  long maxTriangles = 0;
  long frames = 0;
  double draws = 0.0;
  double triangles = 0.0;
  float z = 0.0f;
  for (auto _ : state) {
    const Track::PathPoint point = world.track->GetPointAtPosition(z);
    camera.transform().SetPositionAndRotation(point.position + point.rotation * behind, point.rotation * pitch);
    if (The::backgroundProps) {
      Vec3 p = The::backgroundProps->transform().position();
      p.z = camera.transform().position().z;
      The::backgroundProps->transform().SetPosition(p);
    }
    renderer.Render(engine->scene(), &camera, 540, 960);
    maxDraws = std::max(maxDraws, renderer.stats().drawCalls);
    maxTriangles = std::max(maxTriangles, renderer.stats().triangles);
    draws += renderer.stats().drawCalls;
    triangles += static_cast<double>(renderer.stats().triangles);
    ++frames;
    z += 10.0f;
    if (z > world.track->length) z = 0.0f;
  }
  state.counters["maxDrawCalls"] = maxDraws;
  state.counters["maxTriangles"] = static_cast<double>(maxTriangles);
  state.counters["meanDrawCalls"] = draws / static_cast<double>(frames);
  state.counters["meanTriangles"] = triangles / static_cast<double>(frames);
  if (maxDraws > 150 || maxTriangles > 300000) state.SkipWithError("a frame is over the draw budget");
}
BENCHMARK(RenderRaceFrames)->DenseRange(0, BONUS_CASE)->Unit(benchmark::kMicrosecond);

}  // namespace
