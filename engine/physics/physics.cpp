/*
 * Passes scene-level queries and settings on to the PhysicsWorld of the current ScenePhysics, and
 * turns what that world finds back into scene components. The world is looked up again on each
 * call, so no pointer to it is kept here. Hits arrive as physics-side records whose user pointer
 * leads to the Collider, and from there to its Rigidbody. The fan and overlap queries collect into
 * scratch storage owned by the ScenePhysics before the results are copied to the caller.
 */
#include "engine/physics/physics.hpp"

#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/scene_physics.hpp"
#include "engine/scene/game_object.hpp"

namespace velora {
namespace {

ScenePhysics* CurrentScenePhysics() {
  ScenePhysics* physics = ScenePhysics::Current();
  // Shared by all callers and never reset, so a later spell without a ScenePhysics stays silent
  // once the error has been logged.
  static bool told = false;
  if (!physics && !told) {
    told = true;
    Log::Error("Physics used without a ScenePhysics: queries find nothing");
  }
  return physics;
}

}  // namespace

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

PhysicsWorld* Physics::world() {
  ScenePhysics* physics = CurrentScenePhysics();
  return physics ? &physics->world() : nullptr;
}

namespace {

void ToSceneHit(const PhysicsRaycastHit& found, RaycastHit& hit) {
  hit.point = found.point;
  hit.normal = found.normal;
  hit.distance = found.distance;
  // The cast is unchecked: user data must have been stored as a Collider*. With null user data the
  // ray still counts as a hit, but collider and rigidbody are both null.
  hit.collider = static_cast<Collider*>(found.userData);
  hit.rigidbody = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
}

}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, TriggerQuery triggers) {
  PhysicsWorld* w = world();
  PhysicsRaycastHit found;
  if (!w || !w->Raycast(origin, direction, maxDistance, layerMask, found, triggers)) return false;
  ToSceneHit(found, hit);
  return true;
}

uint32_t Physics::RaycastFan(const Vec3& origin, const Vec3* directions, int count, RaycastHit* hits,
                             float maxDistance, uint32_t layerMask, TriggerQuery triggers) {
  ScenePhysics* physics = CurrentScenePhysics();
  if (!physics) return 0;
  // Extra rays are dropped rather than refused, and no bit reports them.
  if (count > PhysicsWorld::MAX_FAN_RAYS) count = PhysicsWorld::MAX_FAN_RAYS;
  PhysicsRaycastHit* found = physics->fanScratch();
  const uint32_t mask = physics->world().RaycastFan(origin, directions, count, maxDistance, layerMask, found, triggers);
  // With mask 0b101, hits[0] and hits[2] are written and hits[1] keeps its old contents.
  for (int i = 0; i < count; ++i)
    if (mask & (1u << i)) ToSceneHit(found[i], hits[i]);
  return mask;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                      TriggerQuery triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

int Physics::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& results, uint32_t layerMask,
                           TriggerQuery triggers) {
  results.clear();
  ScenePhysics* physics = CurrentScenePhysics();
  if (!physics) return 0;
  std::vector<PhysicsCollider*>& found = physics->queryScratch();
  physics->world().OverlapSphere(center, radius, layerMask, found, triggers);
  // Colliders without user data have no scene component to return, so the count can be lower than
  // what the world found.
  for (PhysicsCollider* c : found)
    if (c->userData()) results.push_back(static_cast<Collider*>(c->userData()));
  return static_cast<int>(results.size());
}

Vec3 Physics::gravity() {
  PhysicsWorld* w = world();
  return w ? w->gravity() : Vec3(0.0f);
}

void Physics::SetGravity(const Vec3& gravity) {
  if (PhysicsWorld* w = world()) w->SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (PhysicsWorld* w = world()) w->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  PhysicsWorld* w = world();
  return w && w->GetIgnoreLayerCollision(layerA, layerB);
}

bool Physics::queriesHitTriggers() {
  PhysicsWorld* w = world();
  return w ? w->queriesHitTriggers() : true;
}

void Physics::SetQueriesHitTriggers(bool hit) {
  if (PhysicsWorld* w = world()) w->SetQueriesHitTriggers(hit);
}

}  // namespace velora
