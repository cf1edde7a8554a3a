#pragma once
// Counts every heap allocation of the program (ours through the global operator new, the
// physics library's through its own allocator hook), so a benchmark can report whether its
// step allocates once warm. Blocks handed out again from freed ones (the physics library's,
// coroutine frames) reach no heap; they are counted apart so that the churn stays visible.
// Replaces the global operator new: include it from exactly one file of a benchmark program.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "engine/physics/physics_memory.hpp"
#include "engine/sequence/sequence.hpp"

// The replacements below pair malloc with free; GCC cannot see that across inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace velora::bench {

inline std::atomic<uint64_t> newCount{0};

struct AllocationCounts {
  uint64_t news = 0;            // global operator new
  uint64_t physics = 0;         // the physics library's blocks from the system heap
  uint64_t physicsReused = 0;   // its freed blocks handed out again
  uint64_t framesReused = 0;    // sequence frames handed out again

  static AllocationCounts Now() {
    return {newCount.load(), physics_memory::AllocationCount(), physics_memory::ReuseCount(),
            Sequence::ReusedFrameCount()};
  }
  AllocationCounts operator-(const AllocationCounts& earlier) const {
    return {news - earlier.news, physics - earlier.physics, physicsReused - earlier.physicsReused,
            framesReused - earlier.framesReused};
  }
};

// Counts from its creation; Report() adds the allocations per iteration as counters.
struct AllocationProbe {
  AllocationCounts start = AllocationCounts::Now();

  AllocationCounts Since() const { return AllocationCounts::Now() - start; }

  void Report(benchmark::State& state) const {
    const AllocationCounts made = Since();
    const auto perIteration = [](uint64_t count) {
      return benchmark::Counter(static_cast<double>(count), benchmark::Counter::kAvgIterations);
    };
    state.counters["allocs_new"] = perIteration(made.news);
    state.counters["allocs_physics"] = perIteration(made.physics);
    state.counters["reused_physics"] = perIteration(made.physicsReused);
    state.counters["reused_frames"] = perIteration(made.framesReused);
  }
};

}  // namespace velora::bench

void* operator new(std::size_t size) {
  velora::bench::newCount.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
