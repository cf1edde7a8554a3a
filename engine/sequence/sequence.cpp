/*
 * Drives coroutines as sequences, each in a slot of one entry list. Start resumes a new sequence
 * at once, and it runs until an awaiter records in its entry what it waits for. Run is then called
 * with a phase and resumes the entries whose wait is over. Ended and stopped sequences go through
 * Finish, which frees the slot and raises its generation, so that old handles no longer match.
 */
#include "engine/sequence/sequence.hpp"

#include <exception>
#include <new>
#include <string>

#include "engine/core/block_recycler.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace velora {
namespace {

void* ObtainFrame(std::size_t size) { return ::operator new(size); }
void ReleaseFrame(void* block) { ::operator delete(block); }

// Never destroyed: sequences of scenes in static storage may end after it at exit.
BlockRecycler& FrameRecycler() {
  static BlockRecycler* const recycler = new BlockRecycler(&ObtainFrame, &ReleaseFrame);
  return *recycler;
}

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
  if (void* frame = FrameRecycler().Take(size)) return frame;
  // This operator new may not return null, so a null block has to become an exception.
  throw std::bad_alloc();
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  FrameRecycler().Give(frame, size);
}

uint64_t Sequence::ReusedFrameCount() { return FrameRecycler().reusedCount(); }

void Sequence::promise_type::unhandled_exception() {
  try {
    // Rethrown only to sort it by type. Nothing leaves this function, so the coroutine goes on to
    // its end and resume() returns normally to the runner.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("a sequence stopped on an exception: ") + e.what());
  } catch (...) {
    Log::Error("a sequence stopped on an unknown exception");
  }
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

// The child runs up to its first wait inside this call. Returning true leaves the parent suspended
// until the child's handle stops running.
bool Sequence::Awaiter::await_suspend(Handle parent) {
  SequenceRunner* runner = parent.promise().runner;
  const SequenceHandle started = runner->StartChild(parent, std::move(*child));
  if (!started.IsRunning()) return false;  // the child ended in its first part: go straight on
  runner->BeginWaitFor(parent, started);
  return true;
}

void WaitFrame::await_suspend(Sequence::Handle h) const {
  h.promise().runner->BeginWait(h, SequenceRunner::WaitKind::Frame);
}
void WaitEndOfFrame::await_suspend(Sequence::Handle h) const {
  h.promise().runner->BeginWait(h, SequenceRunner::WaitKind::EndOfFrame);
}
void WaitFixedStep::await_suspend(Sequence::Handle h) const {
  h.promise().runner->BeginWait(h, SequenceRunner::WaitKind::FixedStep);
}
void WaitSeconds::await_suspend(Sequence::Handle h) const {
  // The deadline is fixed when the wait begins: 0.5 seconds from time 10.0 gives 10.5, so with
  // frames at 10.4 and 10.6 the sequence resumes at 10.6.
  h.promise().runner->BeginWait(h, SequenceRunner::WaitKind::ScaledTime, Time::time() + seconds);
}
void WaitRealtime::await_suspend(Sequence::Handle h) const {
  h.promise().runner->BeginWait(h, SequenceRunner::WaitKind::RealTime, Time::unscaledTime() + seconds);
}
void WaitWhile::await_suspend(Sequence::Handle h) {
  h.promise().runner->BeginWaitCondition(h, SequenceRunner::WaitKind::While, std::move(condition));
}
void WaitUntil::await_suspend(Sequence::Handle h) {
  h.promise().runner->BeginWaitCondition(h, SequenceRunner::WaitKind::Until, std::move(condition));
}
void WaitFor::await_suspend(Sequence::Handle h) const { h.promise().runner->BeginWaitFor(h, target); }

bool SequenceHandle::IsRunning() const { return runner && runner->IsRunning(*this); }
void SequenceHandle::Stop() {
  if (runner) runner->Stop(*this);
}

SequenceRunner::SequenceRunner() {
  entries_.reserve(INITIAL_SLOTS);
  freeSlots_.reserve(INITIAL_SLOTS);
}

SequenceRunner::~SequenceRunner() { StopAll(); }

SequenceHandle SequenceRunner::Start(Sequence sequence, SequenceOwner* owner) {
  if (!sequence.valid()) return {};
  Sequence::Handle h = sequence.Release();
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back();
    // Keeps room for every slot, so the push_back in Finish never has to allocate.
    freeSlots_.reserve(entries_.capacity());
  }
  Entry& e = entries_[slot];
  e.handle = h;
  e.owner = owner;
  e.wait = WaitKind::None;
  e.active = true;
  e.stopRequested = false;
  e.executing = false;
  h.promise().runner = this;
  h.promise().slot = slot;
  ++running_;
  if (owner) ++owner->runningSequences_;
  // Made before Resume: the sequence may end in its first part, raising the generation, and the
  // returned handle must then read as not running. `e` may also dangle by then, if sequences
  // started inside make the list grow.
  const SequenceHandle handle{this, slot, e.generation};
  Resume(slot);
  return handle;
}

SequenceHandle SequenceRunner::StartChild(Sequence::Handle parent, Sequence child) {
  // The child inherits the owner, so StopAllOwnedBy reaches it too, although it has a slot of its
  // own.
  return Start(std::move(child), entries_[parent.promise().slot].owner);
}

bool SequenceRunner::IsRunning(SequenceHandle handle) const {
  if (handle.runner != this || handle.slot >= entries_.size()) return false;
  const Entry& e = entries_[handle.slot];
  // A handle from generation 7 fails once Finish has raised the slot to 8, even if another
  // sequence uses that slot. A requested stop already counts as ended, which releases those
  // waiting for it.
  return e.active && e.generation == handle.generation && !e.stopRequested;
}

void SequenceRunner::Stop(SequenceHandle handle) {
  if (!IsRunning(handle)) return;
  Entry& e = entries_[handle.slot];
  if (e.executing) {
    e.stopRequested = true;  // finished once it suspends: a running frame cannot be destroyed
    return;
  }
  Finish(handle.slot);
}

void SequenceRunner::StopAllOwnedBy(const SequenceOwner* owner) {
  // A null owner skips this shortcut and stops the sequences started without an owner.
  if (owner && owner->runningSequences_ == 0) return;
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (!e.active || e.owner != owner) continue;
    if (e.executing)
      e.stopRequested = true;
    else
      Finish(i);
  }
}

void SequenceRunner::StopAll() {
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].active) continue;
    if (entries_[i].executing)
      entries_[i].stopRequested = true;
    else
      Finish(i);
  }
}

void SequenceRunner::BeginWait(Sequence::Handle h, WaitKind kind, double until) {
  Entry& e = entries_[h.promise().slot];
  e.wait = kind;
  e.until = until;
  // Lets Run tell old waits from those begun in its own pass. If Run raises the tick to 42, a
  // sequence started during that pass into a later slot also gets 42 and is skipped until a pass
  // with a higher tick.
  e.suspendedAt = tick_;
}

void SequenceRunner::BeginWaitCondition(Sequence::Handle h, WaitKind kind, std::function<bool()> condition) {
  Entry& e = entries_[h.promise().slot];
  e.wait = kind;
  e.condition = std::move(condition);
  e.suspendedAt = tick_;
}

void SequenceRunner::BeginWaitFor(Sequence::Handle h, SequenceHandle target) {
  Entry& e = entries_[h.promise().slot];
  e.wait = WaitKind::Sequence;
  e.target = target;
  e.suspendedAt = tick_;
}

bool SequenceRunner::Ready(const Entry& e, Phase phase) const {
  switch (e.wait) {
    // The one wait that can end in any phase. A waiter in a later slot than its target resumes in
    // the same pass, one in an earlier slot in the next.
    case WaitKind::Sequence: return !IsRunning(e.target);
    case WaitKind::FixedStep: return phase == Phase::FixedStep;
    case WaitKind::EndOfFrame: return phase == Phase::EndOfFrame;
    case WaitKind::Frame: return phase == Phase::Frame;
    case WaitKind::ScaledTime: return phase == Phase::Frame && Time::time() >= e.until;
    case WaitKind::RealTime: return phase == Phase::Frame && Time::unscaledTime() >= e.until;
    case WaitKind::While: return phase == Phase::Frame && !e.condition();
    case WaitKind::Until: return phase == Phase::Frame && e.condition();
    case WaitKind::None: return false;
  }
  return false;
}

void SequenceRunner::Run(Phase phase) {
  if (running_ == 0) return;
  const uint64_t phaseTick = ++tick_;
  // Indexed, with the size read again each time, because a resumed sequence may start others and
  // grow the list.
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (!e.active || e.executing || e.suspendedAt >= phaseTick || !Ready(e, phase)) continue;
    Resume(i);
  }
}

void SequenceRunner::Resume(uint32_t slot) {
  Sequence::Handle h = entries_[slot].handle;
  // Cleared before resuming, because the sequence writes its next wait into this same entry while
  // it runs; clearing afterwards would erase it.
  entries_[slot].wait = WaitKind::None;
  entries_[slot].condition = nullptr;
  entries_[slot].executing = true;
  h.resume();
  Entry& e = entries_[slot];  // the list may have grown while the sequence ran
  e.executing = false;
  // A stop requested while the sequence was executing takes effect here, once it has suspended.
  if (h.done() || e.stopRequested) Finish(slot);
}

void SequenceRunner::Finish(uint32_t slot) {
  Entry& e = entries_[slot];
  Sequence::Handle h = e.handle;
  SequenceOwner* owner = e.owner;
  e.handle = nullptr;
  e.active = false;
  e.stopRequested = false;
  e.condition = nullptr;
  e.owner = nullptr;
  ++e.generation;
  freeSlots_.push_back(slot);
  --running_;
  // The owner is written to here, so it must outlive its sequences or stop them first.
  if (owner) --owner->runningSequences_;
  // Last, because destroying the frame runs the destructors of the sequence's locals, which may
  // call back into the runner. By now the slot is free and the counts are right, and `e` is not
  // used again.
  if (h) h.destroy();
}

}  // namespace velora
