#include "engine/physics/physics_memory.hpp"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>

#include "engine/physics/detail/counting_allocator.hpp"

namespace velora::physics_memory {
namespace {

std::atomic<uint64_t> allocations{0};

void* CountingAlloc(size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}

// Bullet's own default frees with free(), so blocks from before the switch free alike.
void PlainFree(void* block) { std::free(block); }

}  // namespace

uint64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }

}  // namespace velora::physics_memory

namespace velora::physics_detail {

void InstallCountingAllocator() {
  static const bool installed = [] {
    btAlignedAllocSetCustom(&physics_memory::CountingAlloc, &physics_memory::PlainFree);
    return true;
  }();
  (void)installed;
}

}  // namespace velora::physics_detail
