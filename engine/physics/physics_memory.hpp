#pragma once
// How the physics library behind the world gets its memory, so benchmarks can show that a
// warm step allocates nothing (its allocations bypass the global operator new). The library
// frees and allocates proxies and tree nodes whenever an object is re-inserted or a proxy
// changes tree; freed blocks are kept and handed out again, so only growth reaches the system.
#include <cstdint>

namespace velora::physics_memory {

// Blocks the physics library took fresh from the system heap since the program started.
uint64_t AllocationCount();
// Blocks it was handed again from those it had freed.
uint64_t ReuseCount();

}  // namespace velora::physics_memory
