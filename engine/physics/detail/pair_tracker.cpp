/*
 * Turns the contact points Bullet holds after a step into enter, stay and exit events. Gather
 * fills current_ with one or more records per touching pair, and Merge sorts them and joins those
 * with the same key. Diff then compares current_ with previous_ and swaps the two, so it must
 * follow Gather once per step. EndPairsOf works on previous_ between steps: it reports the exits
 * at once and removes the pairs, so the next Diff does not report them again.
 */
#include "engine/physics/detail/pair_tracker.hpp"

#include <algorithm>

#include "engine/physics/detail/bullet_objects.hpp"
#include "engine/physics/physics_body.hpp"
#include "engine/physics/physics_collider.hpp"

namespace velora::physics_detail {
namespace {

// The caller passes the lower id first, so a pair has one key whichever way round Bullet lists it:
// ids 3 and 7 give 3 * 2^32 + 7.
uint64_t KeyOf(const PhysicsCollider& a, const PhysicsCollider& b) {
  return (static_cast<uint64_t>(a.id()) << 32) | b.id();
}

// The solver has already changed the current velocity, hence the saved one. Static bodies have no
// rigid body and count as still.
btVector3 PreStepVelocity(const PhysicsCollider& collider) {
  const BodyBullet& body = collider.body().bullet();
  return body.rigid ? body.preStepVelocity : btVector3(0, 0, 0);
}

TriggerEvent MakeTriggerEvent(TriggerEvent::Kind kind, const PairRecord& r) {
  TriggerEvent e;
  e.kind = kind;
  const bool aIsTheTrigger = r.aIsTrigger;
  e.trigger = aIsTheTrigger ? r.a : r.b;
  e.other = aIsTheTrigger ? r.b : r.a;
  e.triggerUserData = e.trigger ? e.trigger->userData() : nullptr;
  e.otherUserData = e.other ? e.other->userData() : nullptr;
  return e;
}

ContactEvent MakeContactEvent(ContactEvent::Kind kind, const PairRecord& r) {
  ContactEvent e;
  e.kind = kind;
  e.a = r.a;
  e.b = r.b;
  e.userDataA = r.a ? r.a->userData() : nullptr;
  e.userDataB = r.b ? r.b->userData() : nullptr;
  // An exit keeps the event's default velocity, impulse and point count.
  if (kind != ContactEvent::Kind::Exit) {
    e.relativeVelocity = r.relativeVelocity;
    e.impulse = r.impulse;
    e.pointCount = r.pointCount;
    for (int i = 0; i < r.pointCount; ++i) e.points[i] = r.points[i];
  }
  return e;
}

void Emit(ContactEvent::Kind contactKind, TriggerEvent::Kind triggerKind, const PairRecord& r,
          std::vector<TriggerEvent>& triggers, std::vector<ContactEvent>& contacts) {
  // The flag dates from Gather, so an exit is reported as the kind the pair last had, even if a
  // collider's trigger setting has changed since.
  if (r.trigger)
    triggers.push_back(MakeTriggerEvent(triggerKind, r));
  else
    contacts.push_back(MakeContactEvent(contactKind, r));
}

}  // namespace

void PairTracker::Gather(btDispatcher& dispatcher, float contactOffset) {
  current_.clear();
  const int manifoldCount = dispatcher.getNumManifolds();
  for (int m = 0; m < manifoldCount; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const btCollisionObject* object0 = manifold->getBody0();
    const btCollisionObject* object1 = manifold->getBody1();
    PairRecord* record = nullptr;
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      // Bullet also stops bodies on points slightly apart (speculative contacts): a point the
      // solver pushed on is a contact whatever its distance.
      if (point.getDistance() > contactOffset && point.getAppliedImpulse() <= 0) continue;
      PhysicsCollider* c0 = ColliderOf(object0, point.m_index0);
      PhysicsCollider* c1 = ColliderOf(object1, point.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool swapped = c0->id() > c1->id();
      PhysicsCollider* a = swapped ? c1 : c0;
      PhysicsCollider* b = swapped ? c0 : c1;
      const uint64_t key = KeyOf(*a, *b);
      // One manifold can hold points of several child colliders of a compound. Only neighbouring
      // points share a record here: pairs X, Y, X give three records, which Merge reduces to two.
      if (!record || record->key != key) {
        current_.emplace_back();
        record = &current_.back();
        record->key = key;
        record->a = a;
        record->b = b;
        record->trigger = a->isTrigger() || b->isTrigger();
        record->aIsTrigger = a->isTrigger();
        record->relativeVelocity = ToVec3(PreStepVelocity(*a) - PreStepVelocity(*b));
      }
      // A trigger pair only has to exist; its points are not reported.
      if (record->trigger) continue;
      // Bullet's normal points from object1 towards object0; ours from b towards a.
      const btVector3 normal = swapped ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
      // The sum takes in every accepted point, also those beyond MAX_POINTS that are not stored.
      record->impulse += ToVec3(normal * point.getAppliedImpulse());
      if (record->pointCount < ContactEvent::MAX_POINTS) {
        ContactPoint& out = record->points[record->pointCount++];
        out.point = ToVec3((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * btScalar(0.5));
        out.normal = ToVec3(normal);
        out.separation = point.getDistance();
        out.impulse = point.getAppliedImpulse();
      }
    }
  }
  Merge();
}

void PairTracker::Merge() {
  std::sort(current_.begin(), current_.end(),
            [](const PairRecord& x, const PairRecord& y) { return x.key < y.key; });
  size_t out = 0;
  for (size_t i = 0; i < current_.size(); ++i) {
    // Equal keys are neighbours after the sort. relativeVelocity needs no joining, since both
    // records took it from the same two colliders in the same step.
    if (out > 0 && current_[out - 1].key == current_[i].key) {
      PairRecord& into = current_[out - 1];
      const PairRecord& from = current_[i];
      into.impulse += from.impulse;
      for (int p = 0; p < from.pointCount && into.pointCount < ContactEvent::MAX_POINTS; ++p)
        into.points[into.pointCount++] = from.points[p];
      continue;
    }
    if (out != i) current_[out] = current_[i];
    ++out;
  }
  current_.resize(out);
}

void PairTracker::Diff(std::vector<TriggerEvent>& triggers, std::vector<ContactEvent>& contacts) {
  size_t i = 0;
  size_t j = 0;
  while (i < previous_.size() || j < current_.size()) {
    // Both lists are sorted with unique keys, so one walk finds the changes: previous 5, 9 and
    // current 9, 12 give exit 5, stay 9, enter 12.
    if (j == current_.size() || (i < previous_.size() && previous_[i].key < current_[j].key)) {
      Emit(ContactEvent::Kind::Exit, TriggerEvent::Kind::Exit, previous_[i++], triggers, contacts);
    } else if (i == previous_.size() || current_[j].key < previous_[i].key) {
      Emit(ContactEvent::Kind::Enter, TriggerEvent::Kind::Enter, current_[j++], triggers, contacts);
    } else {
      // Lasting trigger pairs are not reported.
      if (!current_[j].trigger) contacts.push_back(MakeContactEvent(ContactEvent::Kind::Stay, current_[j]));
      ++i;
      ++j;
    }
  }
  previous_.swap(current_);
}

void PairTracker::EndPairsOf(const PhysicsCollider& collider, bool destroyed,
                             std::vector<TriggerEvent>& triggers, std::vector<ContactEvent>& contacts) {
  size_t out = 0;
  for (size_t i = 0; i < previous_.size(); ++i) {
    PairRecord& r = previous_[i];
    if (r.a == &collider || r.b == &collider) {
      PairRecord ended = r;
      // The event must not carry a pointer to a collider that is going away; the other side stays
      // filled in.
      if (destroyed) {
        if (ended.a == &collider) ended.a = nullptr;
        if (ended.b == &collider) ended.b = nullptr;
      }
      Emit(ContactEvent::Kind::Exit, TriggerEvent::Kind::Exit, ended, triggers, contacts);
      continue;
    }
    // Closing the gaps in place keeps the key order that Diff relies on.
    if (out != i) previous_[out] = r;
    ++out;
  }
  previous_.resize(out);
}

}  // namespace velora::physics_detail
