#pragma once
// Keeps freed blocks of memory for reuse, so code that frees and allocates blocks of similar
// sizes step after step (coroutine frames, the physics library's proxies and tree nodes) only
// reaches the system heap while it grows. Blocks are kept in size classes, powers of two
// from MIN_BLOCK bytes to MAX_POOLED bytes; a block given back stays for reuse until the
// program ends, so memory is held at the most ever in use at once. Larger blocks go to and
// come from the system every time. Take and Give may be called from any thread.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace velora {

class BlockRecycler {
 public:
  static constexpr std::size_t MIN_BLOCK = 16;
  static constexpr std::size_t MAX_POOLED = std::size_t(64) * 1024;
  // Every block is aligned at least like malloc's, for any of its sizes.
  static constexpr std::size_t ALIGNMENT = alignof(std::max_align_t);

  // Where fresh blocks come from and where unpooled ones go back (malloc and free, or the
  // global operator new and delete); `obtain` returns null when it has no memory.
  using Obtain = void* (*)(std::size_t);
  using Release = void (*)(void*);

  BlockRecycler(Obtain obtain, Release release) : obtain_(obtain), release_(release) {}
  // Gives every kept block back to the system. The game's own recyclers live until the
  // program ends; a recycler that goes out of scope must not take its blocks with it.
  ~BlockRecycler();
  BlockRecycler(const BlockRecycler&) = delete;
  BlockRecycler& operator=(const BlockRecycler&) = delete;

  // A block of at least `size` bytes (null when the system has none left).
  void* Take(std::size_t size);
  // Gives back a block from Take; `size` is the size it was taken with. Null is ignored.
  void Give(void* block, std::size_t size) noexcept;

  uint64_t freshCount() const { return fresh_.load(std::memory_order_relaxed); }    // from the system
  uint64_t reusedCount() const { return reused_.load(std::memory_order_relaxed); }  // from the kept blocks

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  static constexpr int CLASS_COUNT = 13;  // 16 B .. 64 KiB
  static_assert((MIN_BLOCK << (CLASS_COUNT - 1)) == MAX_POOLED);
  static_assert(sizeof(FreeBlock) <= MIN_BLOCK);

  // The class whose blocks hold `size` bytes; CLASS_COUNT when it is too big to keep.
  static int ClassOf(std::size_t size);

  Obtain obtain_;
  Release release_;
  std::mutex mutex_;
  std::array<FreeBlock*, CLASS_COUNT> kept_{};
  std::atomic<uint64_t> fresh_{0};
  std::atomic<uint64_t> reused_{0};
};

}  // namespace velora
