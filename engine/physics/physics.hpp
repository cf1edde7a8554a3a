#pragma once
// Scene-level physics queries and settings, on the current ScenePhysics. Without one, queries
// find nothing and settings are ignored (both logged once).
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/raycast_hit.hpp"

namespace velora {

class Collider;

class Physics {
 public:
  static constexpr uint32_t ALL_LAYERS = PhysicsWorld::ALL_LAYERS;
  using TriggerQuery = PhysicsWorld::TriggerQuery;

  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                      float maxDistance = PhysicsWorld::MAX_QUERY_DISTANCE, uint32_t layerMask = ALL_LAYERS,
                      TriggerQuery triggers = TriggerQuery::UseGlobal);
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = PhysicsWorld::MAX_QUERY_DISTANCE,
                      uint32_t layerMask = ALL_LAYERS, TriggerQuery triggers = TriggerQuery::UseGlobal);
  // Rays from one origin with one length, each answered as Raycast would: hits[i] for
  // directions[i] (at most PhysicsWorld::MAX_FAN_RAYS). Returns a mask, bit i set when ray i hit.
  static uint32_t RaycastFan(const Vec3& origin, const Vec3* directions, int count, RaycastHit* hits,
                             float maxDistance, uint32_t layerMask = ALL_LAYERS,
                             TriggerQuery triggers = TriggerQuery::UseGlobal);
  // Colliders overlapping the sphere, each once; `results` is replaced. Returns the count.
  static int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& results,
                           uint32_t layerMask = ALL_LAYERS, TriggerQuery triggers = TriggerQuery::UseGlobal);

  static Vec3 gravity();
  static void SetGravity(const Vec3& gravity);
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  // The world behind these, or null.
  static PhysicsWorld* world();
};

}  // namespace velora
