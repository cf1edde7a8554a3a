#pragma once
// Connects an Engine's scene to a PhysicsWorld. Create one next to the Engine; it runs in the
// engine's fixed step, after FixedUpdate:
//   1. kinematic bodies and moved static colliders take their transforms,
//   2. the world steps once by the fixed step,
//   3. dynamic bodies write their poses to their transforms,
//   4. trigger and contact reports go to the components of the objects involved.
// When a collider is switched off or destroyed, the colliders it touched get their exits at
// once, while both components still exist.
#include <memory>
#include <vector>

#include "engine/physics/collision.hpp"
#include "engine/physics/physics_world.hpp"

namespace velora {

class Collider;
class Engine;
class Rigidbody;

class ScenePhysics {
 public:
  explicit ScenePhysics(Engine& engine);
  ~ScenePhysics();
  ScenePhysics(const ScenePhysics&) = delete;
  ScenePhysics& operator=(const ScenePhysics&) = delete;

  // The most recently created one still alive (components join it when they wake).
  static ScenePhysics* Current();

  PhysicsWorld& world() { return world_; }
  const PhysicsWorld& world() const { return world_; }

  void Step(float dt);

  // Scratch for queries that hand out components.
  std::vector<PhysicsCollider*>& queryScratch() { return queryScratch_; }
  // Room for the hits of one ray fan (PhysicsWorld::MAX_FAN_RAYS), made once: a fan is cast
  // for every pawn in every step.
  PhysicsRaycastHit* fanScratch() { return fanScratch_; }

 private:
  friend class Collider;
  friend class Rigidbody;

  void Add(Collider& collider);
  void Remove(Collider& collider);
  // The switched-on colliders are the ones followed every step.
  void List(Collider& collider);
  void Unlist(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  // Delivers the exits that `ended` caused to the colliders it touched.
  void DeliverEndedPairs(Collider& ended);
  void DispatchStepEvents();
  // Sends to the trigger's side (toTrigger) or the other's, while both still exist.
  void SendTrigger(const TriggerEvent& event, TriggerEvent::Kind kind, bool toTrigger);
  void SendCollision(const ContactEvent& event, ContactEvent::Kind kind, bool receiverIsA);
  void ForgetInDeliveries(const Collider& collider);

  struct Delivery {
    std::vector<TriggerEvent> triggers;
    std::vector<ContactEvent> contacts;
  };

  PhysicsWorld world_;
  std::vector<Collider*> colliders_;
  std::vector<Collider*> liveColliders_;
  std::vector<Rigidbody*> bodies_;
  std::vector<TriggerEvent> endedTriggers_;
  std::vector<ContactEvent> endedContacts_;
  std::vector<Delivery*> delivering_;  // exits being delivered, innermost last
  std::vector<PhysicsCollider*> queryScratch_;
  PhysicsRaycastHit fanScratch_[PhysicsWorld::MAX_FAN_RAYS];
  std::shared_ptr<ScenePhysics*> hookTarget_;  // the engine keeps the hook after we are gone
  ScenePhysics* previous_ = nullptr;
};

}  // namespace velora
