#pragma once
// Engine-private: routes the physics library's allocations through a block recycler that
// counts them (see physics_memory.hpp). Must run before the library allocates anything, since
// its blocks carry a header that plain malloc blocks lack: every place that first makes a
// library object calls it. Safe to call more than once.

namespace velora::physics_detail {

void InstallRecyclingAllocator();

}  // namespace velora::physics_detail
