#include "engine/physics/detail/world_bullet.hpp"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>

#include "engine/physics/physics_body.hpp"
#include "engine/physics/physics_collider.hpp"
#include "engine/physics/physics_world.hpp"

namespace velora::physics_detail {
namespace {

BodyBullet* MovingBodyOf(btRigidBody* rigid) {
  const ProxyInfo* info = InfoOf(rigid);
  return info && info->body ? &info->body->bullet() : nullptr;
}

// Bullet filters whole objects; the colliders inside one compound may sit on different
// layers, so child pairs are checked again here. Shapes carry their collider.
bool ChildPairAllowed(const btCollisionShape* shape0, const btCollisionShape* shape1) {
  const PhysicsCollider* c0 = ColliderOfShape(shape0);
  const PhysicsCollider* c1 = ColliderOfShape(shape1);
  if (!c0 || !c1) return true;  // a compound as a whole: its children get asked in turn
  return c0->body().world().layerMatrix().Collides(c0->layer(), c1->layer());
}

}  // namespace

void VeloraDynamicsWorld::internalSingleStepSimulation(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* rigid = m_nonStaticRigidBodies[i];
    if (BodyBullet* body = MovingBodyOf(rigid)) body->preStepVelocity = rigid->getLinearVelocity();
  }
  btDiscreteDynamicsWorld::internalSingleStepSimulation(timeStep);
}

void VeloraDynamicsWorld::updateAabbs() {
  // Bullet refreshes every awake object, kinematic ones included, twice a step here (inside
  // the step and after it, for the queries). A kinematic object only moves through SetPose or
  // a collider's placement, and both refresh its bounds at once, so the same bounds again are
  // left out.
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* object = m_collisionObjects[i];
    if (object->isStaticOrKinematicObject() || !object->isActive()) continue;
    updateSingleAabb(object);
  }
}

void VeloraDynamicsWorld::integrateTransforms(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* rigid = m_nonStaticRigidBodies[i];
    if (rigid->isStaticOrKinematicObject() || !rigid->isActive()) continue;
    const BodyBullet* body = MovingBodyOf(rigid);
    if (!body) continue;
    const btScalar linear = std::max(btScalar(0), btScalar(1) - body->drag * timeStep);
    const btScalar angular = std::max(btScalar(0), btScalar(1) - body->angularDrag * timeStep);
    btVector3 w = rigid->getAngularVelocity() * angular;
    const btScalar speed = w.length();
    if (speed > body->maxAngularVelocity && speed > btScalar(0)) w *= body->maxAngularVelocity / speed;
    rigid->setLinearVelocity(rigid->getLinearVelocity() * linear);
    rigid->setAngularVelocity(w);
  }
  btDiscreteDynamicsWorld::integrateTransforms(timeStep);
}

bool PairFilter::ShouldPair(const ProxyInfo& a, const ProxyInfo& b) {
  using Motion = ProxyInfo::Motion;
  if (a.body == b.body) return false;
  if (a.motion == Motion::Static && b.motion == Motion::Static) return false;
  // Solid contacts matter only when something can be pushed.
  if (!a.trigger && !b.trigger && a.motion != Motion::Dynamic && b.motion != Motion::Dynamic) return false;
  return (a.layerBits & b.collideMask) != 0;  // the layer matrix is symmetric
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  const auto* object0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
  const auto* object1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
  const ProxyInfo* a = object0 ? InfoOf(object0) : nullptr;
  const ProxyInfo* b = object1 ? InfoOf(object1) : nullptr;
  return a && b && ShouldPair(*a, *b);
}

btDefaultCollisionConstructionInfo WorldBullet::PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = MANIFOLD_POOL;
  info.m_defaultMaxCollisionAlgorithmPoolSize = ALGORITHM_POOL;
  return info;
}

WorldBullet::WorldBullet() {
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // Static objects never move on their own; whoever moves one refreshes its bounds.
  world.setForceUpdateAllAabbs(false);
  querySphere.setCollisionShape(&querySphereShape);
  gCompoundChildShapePairCallback = &ChildPairAllowed;
  gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
}

WorldBullet::~WorldBullet() = default;

void WorldBullet::ReserveForObjects(int count) {
  if (count <= reservedObjects) return;
  reservedObjects = std::max(count, 2 * reservedObjects);
  // Sized again by the next step to the objects in the world; the room stays.
  world.getSimulationIslandManager()->getUnionFind().allocate(reservedObjects);
  solver.ReserveBodies(reservedObjects + 1);  // and the fixed body contacts with statics use
}

}  // namespace velora::physics_detail
