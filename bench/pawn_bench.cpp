// One fixed step of twenty pawns riding a generated level with its props and colliders: the
// pawns' own step (path space, pipe, platform ray, wall rays, pawn contacts, speed limit),
// and the whole fixed step with the physics world behind it. Allocations are counted through
// the global operator new and the physics library's own allocator hook, in the steady state
// after a warm-up of a few runs down the level; what the warm-up took (the physics library's
// solver, island and pair arrays growing to their most) is reported beside it as warmup_*
// totals, and the blocks handed out again from freed ones as reused_* per step.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/physics/physics_memory.hpp"
#include "engine/scene/engine.hpp"
#include "game/scene/ride_session.hpp"

#include "allocation_counter.hpp"
#include "racing_field.hpp"

using velora::bench::AllocationCounts;
using velora::bench::AllocationProbe;

namespace {

using namespace velora;

constexpr int PAWNS = 20;
constexpr int LEVEL = 6;          // a generated level the plain control rides to the end
constexpr int RESET_EVERY = 1200;  // steps (10 s of race) before the field is put back
constexpr int WARM_UP_STEPS = 3 * RESET_EVERY;  // the physics library's arrays grow within the first run

// The level with the player and nineteen more riders spread over its first pieces.
class Field {
 public:
  Field() : field_(PAWNS, LEVEL), engine_(&field_.engine()), ride_(&field_.ride()), pawns_(field_.pawns()) {
    PutBack();
    const AllocationProbe probe;
    for (int i = 1; i <= WARM_UP_STEPS; ++i) {
      Frame();
      if (i % RESET_EVERY == 0) PutBack();
    }
    warmUp_ = probe.Since();
  }

  // Every rider back at its start, a few metres apart, moving.
  void PutBack() {
    for (size_t i = 0; i < pawns_.size(); ++i) {
      Pawn& pawn = *pawns_[i];
      const float x = -4.0f + 8.0f * static_cast<float>(i % 5) / 4.0f;
      pawn.SetPositionOnTrack(Vec3(x, 0.0f, 130.0f + 9.0f * static_cast<float>(i)));
      pawn.velocity = Vec3(0.0f, 0.0f, 80.0f);
    }
  }

  // The pawns' fixed updates alone, with the clock advanced as the engine does.
  void PawnStep() {
    TimeState& t = Time::Mutable();
    t.fixedTime += t.fixedDeltaTime;
    t.time += t.fixedDeltaTime;
    t.inFixedStep = true;
    engine_->scene().RunFixedUpdate();
    t.inFixedStep = false;
  }

  // A whole frame holding one fixed step: the pawns, the physics world, the sequences.
  void Frame() { ride_->Frame(Time::fixedDeltaTime()); }

  int count() const { return static_cast<int>(pawns_.size()); }
  // What the warm-up allocated, all steps together.
  const AllocationCounts& warmUp() const { return warmUp_; }

 private:
  AllocationCounts warmUp_;
  bench::RacingField field_;
  Engine* engine_;
  RideSession* ride_;
  const std::vector<Pawn*>& pawns_;
};

Field& TheField() {
  static Field field;
  return field;
}

// Steps the field with `step`, putting it back every RESET_EVERY steps outside the timing.
template <void (Field::*step)()>
void RunField(benchmark::State& state) {
  Field& field = TheField();
  field.PutBack();
  for (int i = 0; i < 60; ++i) (field.*step)();
  const AllocationProbe probe;
  int steps = 0;
  for (auto _ : state) {
    (field.*step)();
    if (++steps == RESET_EVERY) {
      state.PauseTiming();
      field.PutBack();
      steps = 0;
      state.ResumeTiming();
    }
  }
  probe.Report(state);
  state.counters["pawns"] = field.count();
  state.counters["warmup_steps"] = WARM_UP_STEPS;
  state.counters["warmup_allocs_new"] = static_cast<double>(field.warmUp().news);
  state.counters["warmup_allocs_physics"] = static_cast<double>(field.warmUp().physics);
}

void BM_PawnFixedStep(benchmark::State& state) { RunField<&Field::PawnStep>(state); }
BENCHMARK(BM_PawnFixedStep)->Unit(benchmark::kMicrosecond);

void BM_FixedStepWithPhysics(benchmark::State& state) { RunField<&Field::Frame>(state); }
BENCHMARK(BM_FixedStepWithPhysics)->Unit(benchmark::kMicrosecond);

}  // namespace
