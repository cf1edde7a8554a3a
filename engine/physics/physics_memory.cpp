#include "engine/physics/physics_memory.hpp"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/block_recycler.hpp"
#include "engine/physics/detail/recycling_allocator.hpp"

namespace velora {
namespace {

// The library frees without a size: each block starts with the size it was asked for.
constexpr std::size_t HEADER = BlockRecycler::ALIGNMENT;
static_assert(HEADER >= sizeof(std::size_t));

// Never destroyed: library objects in static storage may still free into it at exit.
BlockRecycler& Recycler() {
  static BlockRecycler* const recycler = new BlockRecycler(&std::malloc, &std::free);
  return *recycler;
}

void* RecycledAlloc(std::size_t size) {
  auto* block = static_cast<unsigned char*>(Recycler().Take(size + HEADER));
  if (!block) return nullptr;
  std::memcpy(block, &size, sizeof size);
  return block + HEADER;
}

void RecycledFree(void* memory) {
  if (!memory) return;
  unsigned char* block = static_cast<unsigned char*>(memory) - HEADER;
  std::size_t size = 0;
  std::memcpy(&size, block, sizeof size);
  Recycler().Give(block, size + HEADER);
}

}  // namespace

namespace physics_memory {

uint64_t AllocationCount() { return Recycler().freshCount(); }
uint64_t ReuseCount() { return Recycler().reusedCount(); }

}  // namespace physics_memory

namespace physics_detail {

void InstallRecyclingAllocator() {
  static const bool installed = [] {
    btAlignedAllocSetCustom(&RecycledAlloc, &RecycledFree);
    return true;
  }();
  (void)installed;
}

}  // namespace physics_detail
}  // namespace velora
