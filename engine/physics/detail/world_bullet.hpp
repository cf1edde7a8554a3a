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
// v -= k*v*dt, and a cap on angular speed.
class VeloraDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void internalSingleStepSimulation(btScalar timeStep) override;
  void integrateTransforms(btScalar timeStep) override;
};

// Which object pairs Bullet should consider at all.
class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
  static bool ShouldPair(const ProxyInfo& a, const ProxyInfo& b);
};

struct WorldBullet {
  WorldBullet();
  ~WorldBullet();

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  VeloraDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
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
