#pragma once
// Timed behaviour written as coroutines. A function returning `Sequence` may co_await:
//   WaitFrame{}          the next frame (resumed after frame updates)
//   WaitEndOfFrame{}     the end of this frame (after rendering)
//   WaitFixedStep{}      the next fixed step (after the physics step)
//   WaitSeconds{s}       s seconds of scaled game time
//   WaitRealtime{s}      s seconds of unscaled time
//   WaitWhile{pred}      until pred() is false (checked once per frame)
//   WaitUntil{pred}      until pred() is true
//   another Sequence     until that sequence ends (it runs with the same owner)
//   a SequenceHandle     until the sequence behind it ends
// Sequences are started by a Component (Component::StartSequence) and end silently when the
// owning object is switched off or destroyed, or when stopped through their handle.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/sequence/coroutine.hpp"

namespace velora {

// What sequences run for (the scene's components). The runner counts an owner's running
// sequences, so stopping those of an owner that has none costs nothing; a copy starts with none.
class SequenceOwner {
 protected:
  SequenceOwner() = default;
  SequenceOwner(const SequenceOwner&) {}
  SequenceOwner& operator=(const SequenceOwner&) = delete;
  ~SequenceOwner() = default;

 private:
  friend class SequenceRunner;
  int runningSequences_ = 0;
};
class SequenceRunner;

struct SequenceHandle {
  SequenceRunner* runner = nullptr;
  uint32_t slot = 0;
  uint32_t generation = 0;
  bool IsRunning() const;
  void Stop();
  explicit operator bool() const { return IsRunning(); }
};

class Sequence {
 public:
  struct promise_type {
    SequenceRunner* runner = nullptr;
    uint32_t slot = 0;
    Sequence get_return_object() { return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Frames are kept when a sequence ends and handed to the next one that fits: sequences
    // start and end all through a race, inside the fixed step too.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle handle) : handle_(handle) {}
  Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Sequence& operator=(Sequence&& other) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence();

  // Hands the coroutine over to a runner (the Sequence no longer owns it).
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }
  bool valid() const { return static_cast<bool>(handle_); }

  // Frames handed out again from ended sequences (new ones come from the global operator new).
  static uint64_t ReusedFrameCount();

  struct Awaiter {
    Sequence* child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() && { return Awaiter{this}; }
  Awaiter operator co_await() & { return Awaiter{this}; }

 private:
  Handle handle_{};
};

struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitFixedStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitWhile {
  std::function<bool()> condition;
  bool await_ready() const { return !condition(); }
  void await_suspend(Sequence::Handle h);
  void await_resume() const noexcept {}
};
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Sequence::Handle h);
  void await_resume() const noexcept {}
};
struct WaitFor {
  SequenceHandle target;
  bool await_ready() const { return !target.IsRunning(); }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Owns and resumes the running sequences of one scene.
class SequenceRunner {
 public:
  enum class Phase { FixedStep, Frame, EndOfFrame };
  enum class WaitKind { None, Frame, EndOfFrame, FixedStep, ScaledTime, RealTime, While, Until, Sequence };

  SequenceRunner();
  ~SequenceRunner();
  SequenceRunner(const SequenceRunner&) = delete;
  SequenceRunner& operator=(const SequenceRunner&) = delete;

  SequenceHandle Start(Sequence sequence, SequenceOwner* owner);
  void Stop(SequenceHandle handle);
  void StopAllOwnedBy(const SequenceOwner* owner);
  void StopAll();
  bool IsRunning(SequenceHandle handle) const;
  // Resumes every sequence whose wait of this phase is over. Sequences that begin waiting
  // during this call are not resumed by it.
  void Run(Phase phase);
  int runningCount() const { return running_; }

  // Used by the awaitables.
  void BeginWait(Sequence::Handle h, WaitKind kind, double until = 0.0);
  void BeginWaitCondition(Sequence::Handle h, WaitKind kind, std::function<bool()> condition);
  void BeginWaitFor(Sequence::Handle h, SequenceHandle target);
  SequenceHandle StartChild(Sequence::Handle parent, Sequence child);

 private:
  struct Entry {
    Sequence::Handle handle{};
    SequenceOwner* owner = nullptr;
    uint32_t generation = 1;
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    std::function<bool()> condition;
    SequenceHandle target;
    uint64_t suspendedAt = 0;  // tick of the suspension
    bool active = false;
    bool stopRequested = false;
    bool executing = false;  // its frame is on the stack (being resumed)
  };

  void Resume(uint32_t slot);
  void Finish(uint32_t slot);
  bool Ready(const Entry& entry, Phase phase) const;

  // Room for this many sequences at once before the lists grow.
  static constexpr std::size_t INITIAL_SLOTS = 128;

  std::vector<Entry> entries_;
  std::vector<uint32_t> freeSlots_;  // as much room as entries_, so freeing a slot never allocates
  int running_ = 0;
  uint64_t tick_ = 1;
};

}  // namespace velora
