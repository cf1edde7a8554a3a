#pragma once
// Engine-private: the Bullet objects behind bodies, colliders and meshes.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>

#include "engine/physics/detail/bullet_math.hpp"

namespace velora {
class PhysicsBody;
class PhysicsCollider;
}

namespace velora::physics_detail {

// What every Bullet collision object of ours points to, so filters and queries can decide
// without chasing pointers: a moving body's compound, or one standalone collider.
struct ProxyInfo {
  enum class Motion : uint8_t { Static, Kinematic, Dynamic };

  PhysicsBody* body = nullptr;
  PhysicsCollider* collider = nullptr;  // null for a body's compound
  uint32_t layerBits = 0;               // layers of the colliders behind this object
  uint32_t collideMask = 0;             // layers that collide with any of them
  Motion motion = Motion::Static;
  bool trigger = false;
};

inline const ProxyInfo* InfoOf(const btCollisionObject* object) {
  return static_cast<const ProxyInfo*>(object->getUserPointer());
}

// The collider behind `shape` (every leaf shape of ours carries its collider).
inline PhysicsCollider* ColliderOfShape(const btCollisionShape* shape) {
  return shape ? static_cast<PhysicsCollider*>(shape->getUserPointer()) : nullptr;
}

// The collider of `object` hit at compound child `childIndex` (ignored for non-compounds).
inline PhysicsCollider* ColliderOf(const btCollisionObject* object, int childIndex) {
  const btCollisionShape* shape = object->getCollisionShape();
  if (shape->isCompound()) {
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
    return ColliderOfShape(compound->getChildShape(childIndex));
  }
  return ColliderOfShape(shape);
}

struct BodyBullet {
  // Moving bodies: one rigid body whose shape is the one solid collider's own shape, or the
  // compound of several, laid out around the centre of mass (Bullet's body origin).
  std::unique_ptr<btRigidBody> rigid;
  btCompoundShape compound{false};  // few children: a linear scan beats a tree and never allocates
  btEmptyShape empty;               // stands in while there is no solid collider
  btTransform comLocal = btTransform::getIdentity();  // centre-of-mass frame in body space
  btTransform comLocalInverse = btTransform::getIdentity();
  btVector3 inertia{0.1f, 0.1f, 0.1f};
  bool inWorld = false;
  bool simulated = true;

  // Static bodies: their pose; each collider is its own collision object.
  btTransform staticPose = btTransform::getIdentity();

  ProxyInfo info;
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  float maxAngularVelocity = 7.0f;
  bool useGravity = true;
  bool customCenterOfMass = false;
  btVector3 customCenter{0, 0, 0};
  btVector3 preStepVelocity{0, 0, 0};  // linear velocity as the last step began
  int standaloneCount = 0;             // attached colliders with their own object

  btTransform UserPose() const {
    return rigid ? rigid->getWorldTransform() * comLocalInverse : staticPose;
  }
};

struct ColliderBullet {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // standalone colliders only
  ProxyInfo info;
  bool attached = false;    // takes part in the world (enabled and wired in)
  bool standalone = false;  // its own object (static body or trigger), not a compound child
  bool inWorld = false;     // its object is in the Bullet world
};

struct MeshBullet {
  MeshBullet(int triangleCount, int* indices, int vertexCount, btScalar* vertices)
      : array(triangleCount, indices, 3 * sizeof(int), vertexCount, vertices, 3 * sizeof(btScalar)),
        shape(&array, true, true) {}
  btTriangleIndexVertexArray array;
  btBvhTriangleMeshShape shape;
};

}  // namespace velora::physics_detail
