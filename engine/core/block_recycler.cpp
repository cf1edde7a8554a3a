/*
 * Serves blocks from one free list per size class, with the links stored in the idle blocks
 * themselves. Take pops what Give pushed, under one mutex, and asks the system when the list is
 * empty. Sizes past the last class bypass the lists both ways.
 */
#include "engine/core/block_recycler.hpp"

namespace velora {

BlockRecycler::~BlockRecycler() {
  for (FreeBlock*& head : kept_) {
    while (FreeBlock* block = head) {
      head = block->next;
      release_(block);
    }
  }
}

// Rounds up by doubling: 100 bytes passes 16, 32 and 64 to reach 128, class 3; 65537 ends at
// CLASS_COUNT.
int BlockRecycler::ClassOf(std::size_t size) {
  int index = 0;
  std::size_t capacity = MIN_BLOCK;
  while (capacity < size && index < CLASS_COUNT) {
    capacity <<= 1;
    ++index;
  }
  return index;
}

void* BlockRecycler::Take(std::size_t size) {
  const int index = ClassOf(size);
  if (index == CLASS_COUNT) {
    fresh_.fetch_add(1, std::memory_order_relaxed);
    return obtain_(size);
  }
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (FreeBlock* block = kept_[static_cast<std::size_t>(index)]) {
      kept_[static_cast<std::size_t>(index)] = block->next;
      reused_.fetch_add(1, std::memory_order_relaxed);
      return block;
    }
  }
  fresh_.fetch_add(1, std::memory_order_relaxed);
  return obtain_(MIN_BLOCK << index);  // the whole class, so the block can serve any size of it
}

// `size` must fall in the class Take used, or a later Take could hand out too small a block.
void BlockRecycler::Give(void* block, std::size_t size) noexcept {
  if (!block) return;
  const int index = ClassOf(size);
  if (index == CLASS_COUNT) {
    release_(block);
    return;
  }
  const std::lock_guard<std::mutex> lock(mutex_);
  auto* kept = static_cast<FreeBlock*>(block);
  kept->next = kept_[static_cast<std::size_t>(index)];
  kept_[static_cast<std::size_t>(index)] = kept;
}

}  // namespace velora
