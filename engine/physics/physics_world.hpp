#pragma once
// The rigid-body world: bodies with colliders on 32 layers, a fixed step, ray and overlap
// queries, and the trigger and contact events of the last step.
//
// Events: after each Step, TriggerEvents() and ContactEvents() hold what began or ended in
// that step (contacts also report Stay while they last), plus the exits caused by colliders
// disabled or destroyed since the previous Step. The lists are replaced by the next Step.
// Destroying a collider while reading them is safe: its pointers in the lists become null.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics/collider_shape.hpp"
#include "engine/physics/layer_matrix.hpp"
#include "engine/physics/physics_body.hpp"
#include "engine/physics/physics_collider.hpp"
#include "engine/physics/physics_events.hpp"
#include "engine/physics/physics_raycast_hit.hpp"

namespace velora {

namespace physics_detail {
struct WorldBullet;
}

class PhysicsWorld {
 public:
  static constexpr int LAYER_COUNT = LayerMatrix::LAYER_COUNT;
  static constexpr uint32_t ALL_LAYERS = LayerMatrix::ALL_LAYERS;
  static constexpr float MAX_QUERY_DISTANCE = 1.0e6f;
  // Surfaces closer than this count as touching for events.
  static constexpr float CONTACT_OFFSET = 0.01f;
  // Room for this many events of each kind before the event lists grow (a race of twenty
  // riders reports a few dozen at most).
  static constexpr std::size_t INITIAL_EVENTS = 64;

  enum class TriggerQuery { UseGlobal, Ignore, Collide };

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec3 gravity() const { return gravity_; }
  void SetGravity(const Vec3& gravity);

  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  const LayerMatrix& layerMatrix() const { return layers_; }

  // Whether queries hit triggers when asked with TriggerQuery::UseGlobal (default true).
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
  // Whether rays hit the back of mesh triangles (default false). A triangle (a, b, c) faces
  // the side that cross(b - a, c - a) points to.
  bool queriesHitBackfaces() const { return queriesHitBackfaces_; }
  void SetQueriesHitBackfaces(bool hit) { queriesHitBackfaces_ = hit; }

  PhysicsBody* CreateBody(const BodyDesc& desc);
  // Destroys the body and its colliders.
  void DestroyBody(PhysicsBody* body);
  // Null when the description is invalid (logged): bad layer, non-positive size, a mesh on a
  // moving body or without data.
  PhysicsCollider* AddCollider(PhysicsBody& body, const ColliderDesc& desc);
  void DestroyCollider(PhysicsCollider* collider);
  int bodyCount() const { return static_cast<int>(bodies_.size()); }

  // Advances the world by exactly dt in one step (no sub-steps) and gathers the events.
  void Step(float dt);

  // Closest hit along the ray within maxDistance, on colliders whose layer is in layerMask.
  // `direction` need not be unit length; a zero direction hits nothing.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
               PhysicsRaycastHit& hit, TriggerQuery triggers = TriggerQuery::UseGlobal) const;
  // Rays that share an origin and a length (a fan), each answered exactly as Raycast would:
  // hits[i] for directions[i]. The world is searched once for the fan's bounds, which is what
  // makes it cheaper than count separate rays. Returns a mask: bit i set when ray i hit.
  static constexpr int MAX_FAN_RAYS = 32;
  uint32_t RaycastFan(const Vec3& origin, const Vec3* directions, int count, float maxDistance, uint32_t layerMask,
                      PhysicsRaycastHit* hits, TriggerQuery triggers = TriggerQuery::UseGlobal) const;
  // Colliders on layers in layerMask that overlap the sphere, each once. Returns their count.
  int OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                    std::vector<PhysicsCollider*>& results,
                    TriggerQuery triggers = TriggerQuery::UseGlobal) const;

  const std::vector<TriggerEvent>& TriggerEvents() const { return triggerEvents_; }
  const std::vector<ContactEvent>& ContactEvents() const { return contactEvents_; }
  // Moves out the exits caused by disabling or destroying colliders since the last Step, for
  // a caller that delivers them at once; whatever is left goes out with the next Step.
  void TakePendingEvents(std::vector<TriggerEvent>& triggers, std::vector<ContactEvent>& contacts);

  physics_detail::WorldBullet& bullet() const { return *bullet_; }

 private:
  friend class PhysicsBody;
  friend class PhysicsCollider;

  bool QueryHitsTriggers(TriggerQuery triggers) const;
  // Collider and body changes funnel through these so Bullet's view stays consistent.
  void AttachCollider(PhysicsCollider& collider);
  void DetachCollider(PhysicsCollider& collider);
  void RebuildBody(PhysicsBody& body);
  void InsertBody(PhysicsBody& body);
  void RemoveBody(PhysicsBody& body);
  void InsertColliderObject(PhysicsCollider& collider);
  void RemoveColliderObject(PhysicsCollider& collider);
  void RefreshAllProxies();
  void SyncStandaloneColliders(PhysicsBody& body);
  void WakeBodiesTouching(const PhysicsCollider& collider);
  // Ends the overlaps and contacts of `collider` now; the exits are delivered with the next
  // Step. `destroyed` nulls the collider in those events.
  void EndPairsOf(PhysicsCollider& collider, bool destroyed);
  void ForgetCollider(const PhysicsCollider& collider);
  void GatherEvents();

  std::unique_ptr<physics_detail::WorldBullet> bullet_;
  std::vector<std::unique_ptr<PhysicsBody>> bodies_;
  LayerMatrix layers_;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers_ = true;
  bool queriesHitBackfaces_ = false;
  uint32_t nextColliderId_ = 1;
  // Bodies and colliders alive now. Bullet's solver pools are reserved for this count, not for
  // every object ever made, so a long session of levels built and torn down keeps its room flat.
  int liveObjects_ = 0;

  std::vector<TriggerEvent> triggerEvents_;
  std::vector<ContactEvent> contactEvents_;
  std::vector<TriggerEvent> pendingTriggerEvents_;
  std::vector<ContactEvent> pendingContactEvents_;
};

}  // namespace velora
