#pragma once
// Numbers unique for the run within one kind of thing, from 1 up (0 stays free for "none"),
// for keying copies that outlive a pointer's identity, such as a texture's on the GPU.
#include <cstdint>

namespace velora {

template <typename Kind>
uint32_t NextRunId() {
  static uint32_t last = 0;
  return ++last;
}

}  // namespace velora
