#pragma once
// Counts every heap allocation of the program (ours through the global operator new, the
// physics library's through its own allocator hook), so a benchmark can report whether its
// step allocates once warm. Replaces the global operator new: include it from exactly one file
// of a benchmark program.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "engine/physics/physics_memory.hpp"

// The replacements below pair malloc with free; GCC cannot see that across inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace velora::bench {

inline std::atomic<uint64_t> newCount{0};

// Counts from its creation; Report() adds the allocations per iteration as counters.
struct AllocationProbe {
  uint64_t news = newCount.load();
  uint64_t physics = physics_memory::AllocationCount();

  void Report(benchmark::State& state) const {
    state.counters["allocs_new"] =
        benchmark::Counter(static_cast<double>(newCount.load() - news), benchmark::Counter::kAvgIterations);
    state.counters["allocs_physics"] = benchmark::Counter(
        static_cast<double>(physics_memory::AllocationCount() - physics), benchmark::Counter::kAvgIterations);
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
