// One engine frame with 5,000 active objects and 1,000 running sequences.
#include <benchmark/benchmark.h>

#include "engine/core/time.hpp"
#include "engine/scene/engine.hpp"

using namespace velora;

namespace {
class Spinner : public ComponentOf<Spinner> {
 public:
  float angle = 0.0f;

 protected:
  // Scaled by the frame time, so the angle grows 90 a second at any frame rate.
  void Update() override { angle += 90.0f * Time::deltaTime(); }
  void FixedUpdate() override { transform().SetLocalPosition(transform().localPosition + Vec3(0.0f, 0.0f, 0.01f)); }
};

class Pulser : public ComponentOf<Pulser> {
 public:
  int pulses = 0;
  // Never returns, so the number of running sequences holds steady while frames are timed. Each
  // round waits out the period and then one more frame.
  Sequence Pulse(float period) {
    for (;;) {
      co_await WaitSeconds{period};
      ++pulses;
      co_await WaitFrame{};
    }
  }
};
}  // namespace

static void BM_EngineFrame(benchmark::State& state) {
  Time::Reset();
  // Equal to the frame length used below, so a frame carries one fixed step.
  Time::SetFixedDeltaTime(1.0f / 120.0f);
  Engine engine;
  GameObject& root = engine.scene().CreateGameObject("root");
  for (int i = 0; i < 5000; ++i) {
    GameObject& o = engine.scene().CreateGameObject("o", &root.transform());
    o.AddComponent<Spinner>();
    if (i < 1000) {
      auto& p = o.AddComponent<Pulser>();
      // Periods run from 0.05 to about 0.15 seconds, which spreads the wake-ups over many frames
      // instead of bunching them.
      p.StartSequence(p.Pulse(0.05f + 0.0001f * static_cast<float>(i)));
    }
  }
  for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 120.0f);
  for (auto _ : state) engine.Frame(1.0f / 120.0f);
  state.counters["objects"] = static_cast<double>(engine.scene().objectCount());
  state.counters["sequences"] = engine.scene().sequences().runningCount();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);
