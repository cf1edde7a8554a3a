#pragma once
// Engine-private: routes the physics library's allocations through a counter (see
// physics_memory.hpp). Safe to call more than once.

namespace velora::physics_detail {

void InstallCountingAllocator();

}  // namespace velora::physics_detail
