// Assembly of whole tracks from the authored content: the default 20-piece track and a
// 200-piece one (the cost should grow linearly with the pieces).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"
#include "game/track/track.hpp"
#include "game/world/track_content.hpp"
#include "game/world/track_level.hpp"

namespace {
using namespace velora;

void AssembleTrack(benchmark::State& state) {
  Log::SetEcho(false);
  TrackContent::Get();  // content and piece meshes are built once per process, not per level
  StartUpLists lists;
  if (state.range(0) != 20) lists.trackLengthRhythm = {static_cast<int>(state.range(0))};
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>();
    TrackLinks links;
    links.startUp = &lists;
    links.counters.overallLevel = 12;
    links.counters.allTutorialsFinished = true;
    state.ResumeTiming();
    const TrackLevel level = BuildTrackLevel(engine->scene(), links);
    benchmark::DoNotOptimize(level.track->length);
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(AssembleTrack)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
