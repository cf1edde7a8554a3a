/*
 * Runs the physics step between scene and world and passes the resulting events to game objects.
 * Step pulls transforms in, steps the world, writes poses out and then dispatches; exits caused by
 * a collider ending go through DeliverEndedPairs instead, outside that order. Colliders and bodies
 * are held as plain pointers in lists, and each one stores its own index, so removal needs no
 * search. Handlers may remove colliders during a delivery, so events name them through pointers
 * that are set to null and checked before each send.
 */
#include "engine/physics/scene_physics.hpp"

#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"

namespace velora {
namespace {

// Head of a chain: each instance remembers the one before it in previous_ and restores it if it is
// still current when destroyed.
ScenePhysics* current = nullptr;

Collider* ColliderOfData(void* userData) { return static_cast<Collider*>(userData); }

// The objects that hear about a collider: its own, and its body's when that is another. Each
// delivery first asks `alive` again, since a handler may have destroyed either collider.
template <typename Alive, typename Send>
void Deliver(Collider& receiver, const Alive& alive, const Send& send) {
  GameObject* own = &receiver.gameObject();
  Rigidbody* body = receiver.attachedRigidbody();
  // A collider on a child of its body's object reports to both objects, the child first; one on
  // the body's own object reports once, not twice.
  GameObject* bodyObject = body && &body->gameObject() != own ? &body->gameObject() : nullptr;
  if (alive()) send(*own);
  if (bodyObject && alive()) send(*bodyObject);
}

}  // namespace

ScenePhysics::ScenePhysics(Engine& engine)
    : hookTarget_(std::make_shared<ScenePhysics*>(this)), previous_(current) {
  current = this;
  endedTriggers_.reserve(PhysicsWorld::INITIAL_EVENTS);
  endedContacts_.reserve(PhysicsWorld::INITIAL_EVENTS);
  // The hook holds this shared pointer, not the instance; the destructor sets its target to null,
  // and from then on the hook does nothing.
  std::shared_ptr<ScenePhysics*> target = hookTarget_;
  engine.AddFixedStepHook([target](float dt) {
    if (*target) (*target)->Step(dt);
  });
}

ScenePhysics::~ScenePhysics() {
  *hookTarget_ = nullptr;
  if (current == this) current = previous_;
  // Components that outlive us keep nothing that points here.
  for (Collider* c : colliders_) {
    c->handle_ = nullptr;
    c->staticBody_ = nullptr;
    c->rigidbody_ = nullptr;
    c->physics_ = nullptr;
    c->slot_ = -1;
    c->liveSlot_ = -1;
  }
  for (Rigidbody* b : bodies_) {
    // With body_ null, the Rigidbody's destructor and OnDestroy skip ReleaseBody, which would
    // reach into a world that is gone.
    b->body_ = nullptr;
    b->physics_ = nullptr;
    b->slot_ = -1;
  }
}

ScenePhysics* ScenePhysics::Current() { return current; }

void ScenePhysics::Add(Collider& collider) {
  collider.slot_ = static_cast<int>(colliders_.size());
  colliders_.push_back(&collider);
}

void ScenePhysics::Remove(Collider& collider) {
  // Done before the slot check, so a collider that is in no list is still cleared from exits being
  // delivered.
  ForgetInDeliveries(collider);
  Unlist(collider);
  if (collider.slot_ < 0) return;
  const size_t slot = static_cast<size_t>(collider.slot_);
  // The last entry fills the gap: removing A from A, B, C leaves C, B with C's slot_ at 0. Order
  // is not kept.
  colliders_[slot] = colliders_.back();
  colliders_[slot]->slot_ = static_cast<int>(slot);
  colliders_.pop_back();
  // Must come last: when the collider is itself the last entry, the swap has just rewritten its
  // slot_.
  collider.slot_ = -1;
}

void ScenePhysics::List(Collider& collider) {
  if (collider.liveSlot_ >= 0) return;
  collider.liveSlot_ = static_cast<int>(liveColliders_.size());
  liveColliders_.push_back(&collider);
}

void ScenePhysics::Unlist(Collider& collider) {
  if (collider.liveSlot_ < 0) return;
  const size_t slot = static_cast<size_t>(collider.liveSlot_);
  liveColliders_[slot] = liveColliders_.back();
  liveColliders_[slot]->liveSlot_ = static_cast<int>(slot);
  liveColliders_.pop_back();
  collider.liveSlot_ = -1;
}

void ScenePhysics::Add(Rigidbody& body) {
  body.slot_ = static_cast<int>(bodies_.size());
  bodies_.push_back(&body);
}

void ScenePhysics::Remove(Rigidbody& body) {
  if (body.slot_ < 0) return;
  const size_t slot = static_cast<size_t>(body.slot_);
  bodies_[slot] = bodies_.back();
  bodies_[slot]->slot_ = static_cast<int>(slot);
  bodies_.pop_back();
  body.slot_ = -1;
}

void ScenePhysics::Step(float dt) {
  // Bodies first: a collider's placement on a body is relative to it.
  for (Rigidbody* body : bodies_) body->SyncFromScene(dt);
  for (Collider* collider : liveColliders_) collider->SyncFromScene();
  world_.Step(dt);
  for (Rigidbody* body : bodies_) body->WriteToScene();
  // Last, so that handlers see the transforms already at the poses of this step.
  DispatchStepEvents();
}

void ScenePhysics::DispatchStepEvents() {
  // Handlers may destroy colliders at once; the world then nulls them in these lists, which
  // is why events are read by index and again before every delivery.
  const std::vector<TriggerEvent>& triggers = world_.TriggerEvents();
  for (size_t i = 0; i < triggers.size(); ++i) {
    SendTrigger(triggers[i], triggers[i].kind, true);
    SendTrigger(triggers[i], triggers[i].kind, false);
  }
  const std::vector<ContactEvent>& contacts = world_.ContactEvents();
  for (size_t i = 0; i < contacts.size(); ++i) {
    if (contacts[i].kind == ContactEvent::Kind::Stay) continue;  // components have no stay hook
    SendCollision(contacts[i], contacts[i].kind, true);
    SendCollision(contacts[i], contacts[i].kind, false);
  }
}

void ScenePhysics::DeliverEndedPairs(Collider& ended) {
  // Take the warm buffers; a handler that switches off another collider nests in here.
  Delivery delivery;
  // The members are left empty, so a nested call fills its own lists and cannot disturb the events
  // walked here.
  delivery.triggers.swap(endedTriggers_);
  delivery.contacts.swap(endedContacts_);
  world_.TakePendingEvents(delivery.triggers, delivery.contacts);
  // Lets ForgetInDeliveries reach these events while handlers run; nested calls pop their own
  // entry before returning, so the pop_back below removes this one.
  delivering_.push_back(&delivery);
  // The collider that ended knows; only the ones it touched are told.
  for (size_t i = 0; i < delivery.triggers.size(); ++i) {
    const TriggerEvent& e = delivery.triggers[i];
    if (e.triggerUserData == &ended) SendTrigger(e, TriggerEvent::Kind::Exit, false);
    if (e.otherUserData == &ended) SendTrigger(e, TriggerEvent::Kind::Exit, true);
  }
  for (size_t i = 0; i < delivery.contacts.size(); ++i) {
    const ContactEvent& e = delivery.contacts[i];
    if (e.userDataA == &ended) SendCollision(e, ContactEvent::Kind::Exit, false);
    if (e.userDataB == &ended) SendCollision(e, ContactEvent::Kind::Exit, true);
  }
  delivering_.pop_back();
  delivery.triggers.clear();
  delivery.contacts.clear();
  // A nested call may have handed back a buffer already; the larger of the two is kept.
  if (delivery.triggers.capacity() > endedTriggers_.capacity()) endedTriggers_.swap(delivery.triggers);
  if (delivery.contacts.capacity() > endedContacts_.capacity()) endedContacts_.swap(delivery.contacts);
}

void ScenePhysics::SendTrigger(const TriggerEvent& e, TriggerEvent::Kind kind, bool toTrigger) {
  Collider* receiver = ColliderOfData(toTrigger ? e.triggerUserData : e.otherUserData);
  if (!receiver) return;
  const auto alive = [&e] { return e.triggerUserData && e.otherUserData; };
  Deliver(*receiver, alive, [&](GameObject& object) {
    // Looked up on each delivery, after alive() has confirmed both colliders, so it is not null.
    Collider& other = *ColliderOfData(toTrigger ? e.otherUserData : e.triggerUserData);
    if (kind == TriggerEvent::Kind::Enter)
      object.SendTriggerEnter(other);
    else
      object.SendTriggerExit(other);
  });
}

void ScenePhysics::SendCollision(const ContactEvent& e, ContactEvent::Kind kind, bool receiverIsA) {
  Collider* self = ColliderOfData(receiverIsA ? e.userDataA : e.userDataB);
  if (!self) return;
  const auto alive = [&e] { return e.userDataA && e.userDataB; };
  Deliver(*self, alive, [&](GameObject& object) {
    Collider* other = ColliderOfData(receiverIsA ? e.userDataB : e.userDataA);
    Collision collision;
    collision.collider = other;
    collision.thisCollider = self;
    collision.rigidbody = other->attachedRigidbody();
    collision.gameObject = &other->gameObject();
    // The world reports a relative to b, normals from b to a, and the impulse on a.
    const float sign = receiverIsA ? 1.0f : -1.0f;
    // The receiver sees the other's motion relative to itself: if a falls onto b at (0, -5, 0),
    // a's side gets (0, 5, 0) and b's side gets (0, -5, 0).
    collision.relativeVelocity = -sign * e.relativeVelocity;
    collision.impulse = sign * e.impulse;
    collision.contactCount = e.pointCount;
    for (int p = 0; p < e.pointCount; ++p) {
      collision.contacts[p] = e.points[p];
      collision.contacts[p].normal = sign * e.points[p].normal;
    }
    if (kind == ContactEvent::Kind::Enter)
      object.SendCollisionEnter(collision);
    else
      object.SendCollisionExit(collision);
  });
}

// Goes through every nested delivery, outer ones too. Pointers are nulled and the events stay, so
// the indexes of running loops remain valid.
void ScenePhysics::ForgetInDeliveries(const Collider& collider) {
  for (Delivery* d : delivering_) {
    for (TriggerEvent& e : d->triggers) {
      if (e.triggerUserData == &collider) e.triggerUserData = nullptr;
      if (e.otherUserData == &collider) e.otherUserData = nullptr;
    }
    for (ContactEvent& e : d->contacts) {
      if (e.userDataA == &collider) e.userDataA = nullptr;
      if (e.userDataB == &collider) e.userDataB = nullptr;
    }
  }
}

}  // namespace velora
