#pragma once
// How often the physics library behind the world has allocated memory, so benchmarks can
// show that a warm step allocates nothing (its allocations bypass the global operator new).
#include <cstdint>

namespace velora::physics_memory {

// Allocations made by the physics library since the first PhysicsWorld was created.
uint64_t AllocationCount();

}  // namespace velora::physics_memory
