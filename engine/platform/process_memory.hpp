#pragma once
// The program's own memory as the system counts it: resident pages now and at their most.
#include <cstdint>
#include <string>

namespace velora {

struct ProcessMemory {
  int64_t residentBytes = -1;      // now; -1 where the system does not tell
  int64_t peakResidentBytes = -1;  // the most since the program started; -1 likewise

  static ProcessMemory Read();
  // Blocks of LARGE_BLOCK_BYTES and more get pages of their own, handed back to the system
  // when freed. Left to itself the C library serves them from its heaps once one such block
  // has been freed, and a decoded picture or a level's meshes freed there stay resident for
  // good, as small blocks made later pin the heap's top. Call once at start; a no-op where
  // the C library has no such setting.
  static constexpr int LARGE_BLOCK_BYTES = 1 << 20;
  static void GiveLargeBlocksBackWhenFreed();
  // "112 MiB resident (peak 118 MiB)", or "resident memory unknown".
  std::string Describe() const;
};

}  // namespace velora
