#pragma once
// Engine-private: turns Bullet's contact manifolds into collider pairs, step after step, and
// reports what began, lasted and ended. Every list keeps its capacity, so a warm world
// allocates nothing here.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics/physics_events.hpp"

class btDispatcher;

namespace velora::physics_detail {

struct PairRecord {
  uint64_t key = 0;  // lower collider id in the high half
  PhysicsCollider* a = nullptr;  // lower id
  PhysicsCollider* b = nullptr;
  bool trigger = false;     // either side is a trigger
  bool aIsTrigger = false;  // a is the trigger (a wins when both are)
  Vec3 relativeVelocity{0.0f};
  Vec3 impulse{0.0f};
  int pointCount = 0;
  ContactPoint points[ContactEvent::MAX_POINTS];
};

class PairTracker {
 public:
  // Room for this many touching pairs before the lists grow (a race of twenty riders keeps a
  // few dozen).
  static constexpr std::size_t INITIAL_PAIRS = 64;

  PairTracker() {
    previous_.reserve(INITIAL_PAIRS);
    current_.reserve(INITIAL_PAIRS);
  }

  // Reads the touching pairs of this step (points within contactOffset or pushed apart).
  void Gather(btDispatcher& dispatcher, float contactOffset);
  // Appends the events of this step and keeps the pairs for the next.
  void Diff(std::vector<TriggerEvent>& triggers, std::vector<ContactEvent>& contacts);
  // Ends every pair of `collider` now, appending its exits.
  void EndPairsOf(const PhysicsCollider& collider, bool destroyed, std::vector<TriggerEvent>& triggers,
                  std::vector<ContactEvent>& contacts);
  // Pairs as of the last step, sorted by key.
  const std::vector<PairRecord>& pairs() const { return previous_; }
  void Clear() { previous_.clear(); current_.clear(); }

 private:
  void Merge();

  std::vector<PairRecord> previous_;
  std::vector<PairRecord> current_;
};

}  // namespace velora::physics_detail
