// The renderer's CPU side for one frame (scene walk, culling, batching, sorting, effect meshes)
// into a device that draws nothing: 3,000 scenery boxes along a track, loose or static-batched,
// and 20 particle systems of 200 particles.
#include <benchmark/benchmark.h>

#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_primitives.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/static_batch.hpp"
#include "engine/scene/engine.hpp"

using namespace velora;

namespace {
// Discards the frame but sums the submitted index counts over all frames; RenderFrames passes that
// sum to DoNotOptimize, which gives the renderer's work a visible result.
class NullDevice : public RenderDevice {
 public:
  void BeginFrame(const FrameUniforms&) override {}
  void Draw(const DrawCommand& c) override { indices += c.indexCount; }
  void EndFrame() override {}
  bool ReadPixels(Image&) override { return false; }
  long indices = 0;
};

constexpr int BOXES = 3000;

// With a far plane of 300 units, the camera leaves most of the strip of boxes out of reach, so
// culling has real work in both the loose and the batched case.
void BuildTrackScenery(Engine& engine, bool batched) {
  GameObject& cameraObject = engine.scene().CreateGameObject("Camera");
  cameraObject.transform().SetPosition(Vec3(0, 8, -10));
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.farClipPlane = 300.0f;
  GameObject& world = engine.scene().CreateGameObject("World");
  const MeshPtr box = MeshPrimitives::Box(Vec3(2.0f));
  MaterialPtr materials[4];
  // Four distinct material objects with equal arguments: boxes i and i + 4 share one, while direct
  // neighbours in a row differ.
  for (auto& m : materials) m = std::make_shared<Material>("m", "Scenery");
  for (int i = 0; i < BOXES; ++i) {
    GameObject& o = engine.scene().CreateGameObject("Box", &world.transform());
    // Nine boxes to a row, x from -12 to 12, rows 4 units apart. The last box, i = 2999, has
    // column 2 and row 333, so it sits at x = -6, z = 1332.
    o.transform().SetLocalPosition(Vec3(static_cast<float>(i % 9 - 4) * 3.0f, 0.0f, static_cast<float>(i / 9) * 4.0f));
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = box;
    r.sharedMaterial = materials[i % 4];
    r.isStatic = true;
  }
  // Comes after the loop because it is given just the root: the boxes must already hang under it
  // with mesh, material and static flag set.
  if (batched) StaticBatching::Combine(world);
}

// One renderer serves all iterations, so whatever it keeps from the first frame is there for later
// ones. The scene is not stepped between frames, and the counters are read once, after the last
// Render.
void RenderFrames(benchmark::State& state, Engine& engine) {
  NullDevice device;
  Renderer renderer(device);
  for (auto _ : state) {
    renderer.Render(engine.scene(), Camera::main(), 540, 960);
    benchmark::DoNotOptimize(device.indices);
  }
  state.counters["draws"] = renderer.stats().drawCalls;
  state.counters["culled"] = renderer.stats().culledObjects;
}
}  // namespace

static void BM_RenderLooseScenery(benchmark::State& state) {
  Time::Reset();
  Engine engine;
  BuildTrackScenery(engine, false);
  RenderFrames(state, engine);
}
BENCHMARK(BM_RenderLooseScenery)->Unit(benchmark::kMicrosecond);

static void BM_RenderBatchedScenery(benchmark::State& state) {
  Time::Reset();
  Engine engine;
  BuildTrackScenery(engine, true);
  RenderFrames(state, engine);
}
BENCHMARK(BM_RenderBatchedScenery)->Unit(benchmark::kMicrosecond);

static void BM_RenderParticles(benchmark::State& state) {
  Time::Reset();
  Engine engine;
  GameObject& cameraObject = engine.scene().CreateGameObject("Camera");
  cameraObject.AddComponent<Camera>();
  for (int i = 0; i < 20; ++i) {
    GameObject& o = engine.scene().CreateGameObject("Effect");
    o.transform().SetPosition(Vec3(static_cast<float>(i % 5) * 4.0f - 8.0f, 0.0f, 20.0f + static_cast<float>(i)));
    auto& p = o.AddComponent<ParticleSystem>();
    // Far longer than the 0.1 s simulated below, so the emitted particles are still alive when
    // rendering starts.
    p.main.startLifetime = 100.0f;
    // Even indices get trails, which makes ten systems with and ten without.
    p.trails.enabled = i % 2 == 0;
    p.Play();
    p.Emit(200);
    p.Simulate(0.1f);
  }
  RenderFrames(state, engine);
}
BENCHMARK(BM_RenderParticles)->Unit(benchmark::kMicrosecond);
