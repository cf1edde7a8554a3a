#pragma once
// Engine-private: the Bullet world behind PhysicsWorld.
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/physics/detail/bullet_objects.hpp"
#include "engine/physics/detail/pair_tracker.hpp"
#include "engine/physics/layer_matrix.hpp"

namespace velora::physics_detail {

// Adds what Bullet lacks: the velocity each body had when the step began (contact reports
// want the approach speed, not what is left after the solver), per-second drag applied as
// v -= k*v*dt, and a cap on angular speed. Only the moving bodies' bounds are refreshed at
// each step: whoever moves a static or kinematic object refreshes its bounds right there.
class VeloraDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override;

 protected:
  void internalSingleStepSimulation(btScalar timeStep) override;
  void integrateTransforms(btScalar timeStep) override;
};

// Bullet's solver with room made ahead for its per-body list, which it otherwise grows to the
// exact count whenever an island holds more bodies than any before.
class ReservingSolver : public btSequentialImpulseConstraintSolver {
 public:
  void ReserveBodies(int count) { m_tmpSolverBodyPool.reserve(count); }
};

// Which object pairs Bullet should consider at all.
class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
  static bool ShouldPair(const ProxyInfo& a, const ProxyInfo& b);
};

struct WorldBullet {
  // Bullet's own pools of contact manifolds and pair algorithms are made, and every block of
  // them touched, when the world is made: 4096 of each by default, 4.4 MB, where a race keeps
  // a few hundred. Beyond the pool a block comes from the allocator (the recycled blocks).
  static constexpr int MANIFOLD_POOL = 1024;
  static constexpr int ALGORITHM_POOL = 1024;
  static btDefaultCollisionConstructionInfo PoolSizes();

  WorldBullet();
  ~WorldBullet();

  btDefaultCollisionConfiguration config{PoolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  ReservingSolver solver;
  VeloraDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
  // Makes room in the lists Bullet sizes by its objects each step (the island union find and
  // the solver's bodies) for as many objects as bodies and colliders were made, growing them
  // here as the world is built rather than in a step.
  void ReserveForObjects(int count);
  int reservedObjects = 0;
  PairTracker pairs;
  btAlignedObjectArray<const btCollisionObject*> fanCandidates;  // scratch of PhysicsWorld::RaycastFan
  // Scratch of PhysicsWorld::RebuildBody, grown as colliders are added so that switching a
  // body kinematic or a collider off in the fixed step allocates nothing.
  std::vector<const PhysicsCollider*> rebuildSolids;
  std::vector<btScalar> rebuildMasses;
  btSphereShape querySphereShape{1.0f};
  btCollisionObject querySphere;
};

}  // namespace velora::physics_detail
