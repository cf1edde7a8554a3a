// PhysicsWorld's ray and overlap queries.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "engine/physics/detail/world_bullet.hpp"
#include "engine/physics/physics_world.hpp"

namespace velora {

using physics_detail::ColliderOf;
using physics_detail::ColliderOfShape;
using physics_detail::InfoOf;
using physics_detail::ProxyInfo;
using physics_detail::ToBt;
using physics_detail::ToVec3;

namespace {

// The final word on a single collider. A mask of zero matches nothing, and a detached collider is
// refused even if its layer fits.
bool Accepts(const PhysicsCollider& collider, uint32_t layerMask, bool hitTriggers) {
  return (layerMask & LayerMatrix::Bit(collider.layer())) != 0 && (hitTriggers || !collider.isTrigger()) &&
         collider.bullet().attached;
}

// Objects are pre-filtered by the layers they hold; a compound child is checked again,
// because one body's colliders may sit on different layers.
bool ObjectMayMatch(const btBroadphaseProxy* proxy, uint32_t layerMask, bool hitTriggers) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  // Objects that carry no proxy data are passed over. The trigger flag can be trusted for the
  // whole object, because RebuildBody never puts triggers into a compound.
  const ProxyInfo* info = object ? InfoOf(object) : nullptr;
  return info && (info->layerBits & layerMask) != 0 && (hitTriggers || !info->trigger);
}

// Bullet turns a scaled mesh's triangle normal by the object's rotation only; a normal
// must go through the inverse scale as well, or sloped faces of stretched or mirrored
// pieces report the wrong direction.
btVector3 ScaledMeshNormal(const PhysicsCollider& collider, const btVector3& rotatedNormal) {
  const Vec3 scale = collider.shape().meshScale;
  if (scale == Vec3(1.0f)) return rotatedNormal;
  // AddCollider takes meshes on static bodies only, so the collider has a collision object of its
  // own to ask for the rotation.
  const btMatrix3x3& basis = collider.bullet().object->getWorldTransform().getBasis();
  // The transpose undoes the rotation, the division applies the inverse scale, and the basis turns
  // the result back. Unrotated with scale (2, 1, 1), a normal of (0.71, 0.71, 0) becomes (0.35,
  // 0.71, 0): the stretched slope is flatter. The length is no longer 1, which FillHit corrects.
  const btVector3 unscaled = basis.transpose() * rotatedNormal;
  return basis * btVector3(unscaled.x() / scale.x, unscaled.y() / scale.y, unscaled.z() / scale.z);
}

// Keeps the nearest accepted hit. m_closestHitFraction starts at 1, the end of the ray, and
// shrinks with each hit, and Bullet reports only what lies nearer, so addSingleResult can
// overwrite without comparing.
class ClosestRay : public btCollisionWorld::RayResultCallback {
 public:
  ClosestRay(uint32_t layerMask, bool hitTriggers) : layerMask_(layerMask), hitTriggers_(hitTriggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectMayMatch(proxy, layerMask_, hitTriggers_);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // Bullet tags a compound's hit with the child index (shape part -1).
    const btCollisionWorld::LocalShapeInfo* part = result.m_localShapeInfo;
    // Triangle 7 of a mesh arrives with a shape part of 0 or more and gives -1, the whole object,
    // so its index is not mistaken for a child.
    const int child = part && part->m_shapePart == -1 ? part->m_triangleIndex : -1;
    PhysicsCollider* collider = ColliderOf(result.m_collisionObject, child);
    // Returning the old fraction turns the hit down without shortening the ray, so colliders
    // behind this one can still be found.
    if (!collider || !Accepts(*collider, layerMask_, hitTriggers_)) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    collider_ = collider;
    // Bullet gives some normals in the object's frame; those are rotated first, because
    // ScaledMeshNormal expects a world-space one.
    normal_ = normalInWorldSpace ? result.m_hitNormalLocal
                                 : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    if (collider->shape().type == ColliderShape::Type::Mesh) normal_ = ScaledMeshNormal(*collider, normal_);
    return result.m_hitFraction;
  }

  PhysicsCollider* collider() const { return collider_; }
  const btVector3& normal() const { return normal_; }

 private:
  uint32_t layerMask_;
  bool hitTriggers_;
  PhysicsCollider* collider_ = nullptr;
  btVector3 normal_{0, 0, 0};
};

class SphereOverlap : public btCollisionWorld::ContactResultCallback {
 public:
  SphereOverlap(const btCollisionObject& query, uint32_t layerMask, bool hitTriggers,
                std::vector<PhysicsCollider*>& results)
      : query_(query), layerMask_(layerMask), hitTriggers_(hitTriggers), results_(results) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectMayMatch(proxy, layerMask_, hitTriggers_);
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                           const btCollisionObjectWrapper* wrap1, int, int) override {
    // Bullet also reports points that are merely close; a positive distance means a gap. Exactly
    // touching counts as overlap.
    if (point.getDistance() > 0) return 0;
    // Bullet may pass the pair in either order, so the query sphere is recognised by its address.
    const btCollisionObjectWrapper* other = wrap0->getCollisionObject() == &query_ ? wrap1 : wrap0;
    // Compound children arrive with their own shape; mesh triangles with a temporary one.
    PhysicsCollider* collider = ColliderOfShape(other->getCollisionShape());
    if (!collider) collider = ColliderOf(other->getCollisionObject(), -1);
    if (!collider || !Accepts(*collider, layerMask_, hitTriggers_)) return 0;
    // A collider is reported once per contact point, so a mesh touched on five triangles would
    // otherwise be listed five times.
    if (std::find(results_.begin(), results_.end(), collider) == results_.end()) results_.push_back(collider);
    return 0;
  }

 private:
  const btCollisionObject& query_;
  uint32_t layerMask_;
  bool hitTriggers_;
  std::vector<PhysicsCollider*>& results_;
};

// The objects whose bounds overlap a box and that may hold a match, in the broadphase's order.
class BoxCandidates : public btBroadphaseAabbCallback {
 public:
  BoxCandidates(uint32_t layerMask, bool hitTriggers, btAlignedObjectArray<const btCollisionObject*>& found)
      : layerMask_(layerMask), hitTriggers_(hitTriggers), found_(found) {}

  bool process(const btBroadphaseProxy* proxy) override {
    // rayTestSingle does not ask needsCollision, so the fan's objects are filtered here, once for
    // all rays. ClosestRay still checks each collider that is hit.
    if (ObjectMayMatch(proxy, layerMask_, hitTriggers_))
      found_.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }

 private:
  uint32_t layerMask_;
  bool hitTriggers_;
  btAlignedObjectArray<const btCollisionObject*>& found_;
};

// Call only after an accepted hit, as the collider is dereferenced. The fraction is relative to
// reach: 0.25 of 40 is a distance of 10.
void FillHit(const ClosestRay& ray, const Vec3& origin, const Vec3& unit, float reach, PhysicsRaycastHit& hit) {
  hit.distance = ray.m_closestHitFraction * reach;
  hit.point = origin + unit * hit.distance;
  hit.normal = math::Normalized(ToVec3(ray.normal()));
  hit.collider = ray.collider();
  hit.body = &hit.collider->body();
  hit.userData = hit.collider->userData();
}

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                           PhysicsRaycastHit& hit, TriggerQuery triggers) const {
  const float length = glm::length(direction);
  // Written as negations so that NaN is refused too. On every false return `hit` is left
  // untouched.
  if (!(length > 0.0f) || !(maxDistance > 0.0f)) return false;
  const Vec3 unit = direction / length;
  // Keeps the end point finite when the caller passes an infinite distance.
  const float reach = std::min(maxDistance, MAX_QUERY_DISTANCE);
  ClosestRay ray(layerMask, QueryHitsTriggers(triggers));
  if (!queriesHitBackfaces_) ray.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
  bullet_->world.rayTest(ToBt(origin), ToBt(origin + unit * reach), ray);
  if (!ray.collider()) return false;
  FillHit(ray, origin, unit, reach, hit);
  return true;
}

uint32_t PhysicsWorld::RaycastFan(const Vec3& origin, const Vec3* directions, int count, float maxDistance,
                                  uint32_t layerMask, PhysicsRaycastHit* hits, TriggerQuery triggers) const {
  // Rays beyond the limit are ignored: units has 32 places and the returned mask 32 bits.
  if (count > MAX_FAN_RAYS) count = MAX_FAN_RAYS;
  if (count <= 0 || !(maxDistance > 0.0f)) return 0;
  const float reach = std::min(maxDistance, MAX_QUERY_DISTANCE);
  const bool hitTriggers = QueryHitsTriggers(triggers);
  // Every ray lies inside the box around the origin that its ends span; an object the broadphase
  // would meet along any of them overlaps that box.
  btVector3 boxMin = ToBt(origin);
  btVector3 boxMax = boxMin;
  Vec3 units[MAX_FAN_RAYS];
  for (int i = 0; i < count; ++i) {
    const float length = glm::length(directions[i]);
    // A zero direction becomes a zero vector instead of a division by zero. Its end is the origin,
    // so it does not widen the box, and the second loop skips it.
    units[i] = length > 0.0f ? directions[i] / length : Vec3(0.0f);
    const btVector3 end = ToBt(origin + units[i] * reach);
    // From the origin, directions (1, 0, 0) and (0, 0, 1) with a reach of 10 span (0, 0, 0) to
    // (10, 0, 10).
    boxMin.setMin(end);
    boxMax.setMax(end);
  }
  // A scratch list owned by the world; resize(0) keeps its memory for the next fan. Two fans must
  // therefore not run on one world at the same time, although the method is const.
  btAlignedObjectArray<const btCollisionObject*>& candidates = bullet_->fanCandidates;
  candidates.resize(0);
  BoxCandidates gather(layerMask, hitTriggers, candidates);
  bullet_->broadphase.aabbTest(boxMin, boxMax, gather);

  uint32_t hitMask = 0;
  btTransform from = btTransform::getIdentity();
  btTransform to = btTransform::getIdentity();
  from.setOrigin(ToBt(origin));
  for (int i = 0; i < count; ++i) {
    if (!(glm::length(directions[i]) > 0.0f)) continue;
    to.setOrigin(ToBt(origin + units[i] * reach));
    ClosestRay ray(layerMask, hitTriggers);
    if (!queriesHitBackfaces_) ray.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    // The same ray goes through all candidates, so a later object wins only by being nearer, and
    // the broadphase's order does not matter. At fraction 0 nothing can be nearer.
    for (int c = 0; c < candidates.size() && ray.m_closestHitFraction > 0.0f; ++c) {
      const btCollisionObject* object = candidates[c];
      btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(object), object->getCollisionShape(),
                                      object->getWorldTransform(), ray);
    }
    if (!ray.collider()) continue;
    FillHit(ray, origin, units[i], reach, hits[i]);
    // Rays 0 and 2 hitting give 1 + 4 = 5. Entries of `hits` whose bit is clear are not written.
    hitMask |= 1u << i;
  }
  return hitMask;
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                std::vector<PhysicsCollider*>& results, TriggerQuery triggers) const {
  // Cleared before the radius is checked, so a refused query leaves no old results behind.
  results.clear();
  if (!(radius > 0.0f)) return 0;
  physics_detail::WorldBullet& b = *bullet_;
  // One sphere object belongs to the world and is resized and moved for each query, so overlap
  // queries on a world must not run at the same time either.
  b.querySphereShape.setUnscaledRadius(radius);
  b.querySphere.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  SphereOverlap overlap(b.querySphere, layerMask, QueryHitsTriggers(triggers), results);
  b.world.contactTest(&b.querySphere, overlap);
  return static_cast<int>(results.size());
}

}  // namespace velora
