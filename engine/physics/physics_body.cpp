/*
 * Wraps a Bullet rigid body, whose transform sits at the centre of mass, while callers see the
 * body's own origin. Simple setters change the rigid body directly and many also wake it; changes
 * to motion type, gravity use or centre of mass go through PhysicsWorld::RebuildBody. A static
 * body has no rigid body, only a stored pose, so methods test the type or the pointer before
 * touching it. Mass, inertia, drag and spin limit are kept in BodyBullet beside Bullet's own
 * values.
 */
#include "engine/physics/physics_body.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/physics/detail/bullet_objects.hpp"
#include "engine/physics/detail/world_bullet.hpp"
#include "engine/physics/physics_collider.hpp"
#include "engine/physics/physics_world.hpp"

namespace velora {

using physics_detail::ToBt;
using physics_detail::ToQuat;
using physics_detail::ToVec3;

namespace {
// Must stay above zero: SetMass divides by the stored mass, and Bullet treats a mass of zero as
// immovable.
constexpr float MIN_MASS = 1e-4f;
}

PhysicsBody::PhysicsBody(PhysicsWorld& world, Type type)
    : world_(&world), type_(type), bullet_(std::make_unique<physics_detail::BodyBullet>()) {}

PhysicsBody::~PhysicsBody() = default;

void PhysicsBody::SetKinematic(bool kinematic) {
  if (type_ == Type::Static) {
    Log::Error("PhysicsBody.SetKinematic: a static body cannot become kinematic or dynamic");
    return;
  }
  const Type wanted = kinematic ? Type::Kinematic : Type::Dynamic;
  if (wanted == type_) return;
  type_ = wanted;
  bullet_->info.motion = kinematic ? physics_detail::ProxyInfo::Motion::Kinematic
                                   : physics_detail::ProxyInfo::Motion::Dynamic;
  btRigidBody& rigid = *bullet_->rigid;
  rigid.setLinearVelocity(btVector3(0, 0, 0));
  rigid.setAngularVelocity(btVector3(0, 0, 0));
  // The kinematic's last move must not turn into a velocity later.
  rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
  world_->RebuildBody(*this);
  if (!kinematic) rigid.activate(true);
}

Vec3 PhysicsBody::position() const { return ToVec3(bullet_->UserPose().getOrigin()); }

Quat PhysicsBody::rotation() const { return ToQuat(bullet_->UserPose().getRotation()); }

void PhysicsBody::SetPosition(const Vec3& position) { SetPose(position, rotation()); }

void PhysicsBody::SetRotation(const Quat& rotation) { SetPose(position(), rotation); }

void PhysicsBody::SetPose(const Vec3& position, const Quat& rotation) {
  physics_detail::BodyBullet& b = *bullet_;
  btDiscreteDynamicsWorld& world = world_->bullet().world;
  const btTransform pose = ToBt(position, glm::normalize(rotation));
  if (type_ == Type::Static) {
    b.staticPose = pose;
  } else {
    // Example: with the centre of mass at local (0, 1, 0), a pose at (5, 0, 0) without rotation
    // puts Bullet's transform at (5, 1, 0).
    const btTransform com = pose * b.comLocal;
    b.rigid->setWorldTransform(com);
    // A kinematic body keeps where it was as the start of its move; the step derives the
    // velocity from the difference. Anything else simply jumps.
    if (type_ == Type::Dynamic) {
      b.rigid->setInterpolationWorldTransform(com);
      b.rigid->activate(true);
    }
    // The world's step refreshes the bounds of moving bodies only, so a kinematic body moved here
    // would otherwise keep the bounds of its old place. A body outside the world has no bounds
    // there to refresh.
    if (b.inWorld) world.updateSingleAabb(b.rigid.get());
  }
  world_->SyncStandaloneColliders(*this);
}

void PhysicsBody::Teleport(const Vec3& position, const Quat& rotation) {
  SetPose(position, rotation);
  if (bullet_->rigid) {
    // Overwrites the start of the move that SetPose leaves for kinematic bodies. Without it a jump
    // of 10 units in a step of 0.02 would read as a velocity of 500. A dynamic body keeps the
    // velocity it had.
    bullet_->rigid->setInterpolationWorldTransform(bullet_->rigid->getWorldTransform());
    if (type_ == Type::Kinematic) {
      bullet_->rigid->setLinearVelocity(btVector3(0, 0, 0));
      bullet_->rigid->setAngularVelocity(btVector3(0, 0, 0));
    }
  }
}

float PhysicsBody::mass() const { return bullet_->mass; }

void PhysicsBody::SetMass(float mass) {
  physics_detail::BodyBullet& b = *bullet_;
  const float newMass = std::max(mass, MIN_MASS);
  if (b.rigid) {
    // Inertia is proportional to mass, so it is scaled by the ratio: from mass 2 to 6 it triples.
    // The old mass is needed here, which is why b.mass is written last.
    b.inertia *= newMass / b.mass;
    if (type_ == Type::Dynamic) {
      b.rigid->setMassProps(newMass, b.inertia);
      b.rigid->updateInertiaTensor();
    }
  }
  b.mass = newMass;
}

Vec3 PhysicsBody::velocity() const {
  return bullet_->rigid ? ToVec3(bullet_->rigid->getLinearVelocity()) : Vec3(0.0f);
}

void PhysicsBody::SetVelocity(const Vec3& velocity) {
  if (type_ != Type::Dynamic) return;  // a kinematic's velocity comes from its moves
  bullet_->rigid->setLinearVelocity(ToBt(velocity));
  bullet_->rigid->activate(true);
}

Vec3 PhysicsBody::angularVelocity() const {
  return bullet_->rigid ? ToVec3(bullet_->rigid->getAngularVelocity()) : Vec3(0.0f);
}

void PhysicsBody::SetAngularVelocity(const Vec3& angularVelocity) {
  if (type_ != Type::Dynamic) return;
  btVector3 w = ToBt(angularVelocity);
  const btScalar speed = w.length();
  // Scales the whole vector so that the axis is kept: (0, 14, 0) with a limit of 7 becomes (0, 7,
  // 0).
  if (speed > bullet_->maxAngularVelocity) w *= bullet_->maxAngularVelocity / speed;
  bullet_->rigid->setAngularVelocity(w);
  bullet_->rigid->activate(true);
}

Vec3 PhysicsBody::GetPointVelocity(const Vec3& worldPoint) const {
  if (!bullet_->rigid) return Vec3(0.0f);
  const btRigidBody& rigid = *bullet_->rigid;
  // Bullet wants the offset from the centre of mass in world axes, and returns the linear velocity
  // plus the angular velocity crossed with that offset.
  return ToVec3(rigid.getVelocityInLocalPoint(ToBt(worldPoint) - rigid.getCenterOfMassPosition()));
}

void PhysicsBody::AddForce(const Vec3& force, ForceMode mode) {
  if (type_ != Type::Dynamic) return;
  btRigidBody& rigid = *bullet_->rigid;
  const btVector3 f = ToBt(force);
  // Bullet divides by mass, so the two mass-free modes multiply by it first: an acceleration of 3
  // on mass 2 goes in as force 6 and comes out as 3. Forces accumulate for the step, while
  // impulses change the velocity at once.
  switch (mode) {
    case ForceMode::Force: rigid.applyCentralForce(f); break;
    case ForceMode::Acceleration: rigid.applyCentralForce(f * bullet_->mass); break;
    case ForceMode::Impulse: rigid.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: rigid.applyCentralImpulse(f * bullet_->mass); break;
  }
  rigid.activate(true);
}

void PhysicsBody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  if (type_ != Type::Dynamic) return;
  btRigidBody& rigid = *bullet_->rigid;
  const btVector3 f = ToBt(force);
  const btVector3 arm = ToBt(worldPoint) - rigid.getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: rigid.applyForce(f, arm); break;
    case ForceMode::Acceleration: rigid.applyForce(f * bullet_->mass, arm); break;
    case ForceMode::Impulse: rigid.applyImpulse(f, arm); break;
    case ForceMode::VelocityChange: rigid.applyImpulse(f * bullet_->mass, arm); break;
  }
  rigid.activate(true);
}

void PhysicsBody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (type_ != Type::Dynamic) return;
  btRigidBody& rigid = *bullet_->rigid;
  const btVector3 t = ToBt(torque);
  // Bullet stores the inverse tensor, so it is inverted back. Passing inertia times t makes
  // Bullet's own multiplication by the inverse give t as the angular acceleration.
  const btMatrix3x3 inertiaWorld = rigid.getInvInertiaTensorWorld().inverse();
  switch (mode) {
    case ForceMode::Force: rigid.applyTorque(t); break;
    case ForceMode::Acceleration: rigid.applyTorque(inertiaWorld * t); break;
    case ForceMode::Impulse: rigid.applyTorqueImpulse(t); break;
    // Not clamped as in SetAngularVelocity; the limit takes hold in the world's step.
    case ForceMode::VelocityChange: rigid.setAngularVelocity(rigid.getAngularVelocity() + t); break;
  }
  rigid.activate(true);
}

float PhysicsBody::drag() const { return bullet_->drag; }
void PhysicsBody::SetDrag(float drag) { bullet_->drag = std::max(0.0f, drag); }
float PhysicsBody::angularDrag() const { return bullet_->angularDrag; }
void PhysicsBody::SetAngularDrag(float angularDrag) { bullet_->angularDrag = std::max(0.0f, angularDrag); }
float PhysicsBody::maxAngularVelocity() const { return bullet_->maxAngularVelocity; }
void PhysicsBody::SetMaxAngularVelocity(float maxAngularVelocity) {
  bullet_->maxAngularVelocity = std::max(0.0f, maxAngularVelocity);
}

bool PhysicsBody::useGravity() const { return bullet_->useGravity; }

void PhysicsBody::SetUseGravity(bool useGravity) {
  if (useGravity == bullet_->useGravity) return;
  bullet_->useGravity = useGravity;
  if (bullet_->rigid) world_->RebuildBody(*this);
}

Vec3 PhysicsBody::centerOfMass() const { return ToVec3(bullet_->comLocal.getOrigin()); }

void PhysicsBody::SetCenterOfMass(const Vec3& localPoint) {
  if (!bullet_->rigid) return;
  bullet_->customCenterOfMass = true;
  bullet_->customCenter = ToBt(localPoint);
  // Bullet's origin is the centre of mass, so a new centre changes the collider offsets too, which
  // takes a rebuild rather than a single setter.
  world_->RebuildBody(*this);
}

void PhysicsBody::ResetCenterOfMass() {
  if (!bullet_->rigid || !bullet_->customCenterOfMass) return;
  bullet_->customCenterOfMass = false;
  world_->RebuildBody(*this);
}

Vec3 PhysicsBody::worldCenterOfMass() const {
  return bullet_->rigid ? ToVec3(bullet_->rigid->getCenterOfMassPosition()) : position();
}

bool PhysicsBody::simulated() const { return bullet_->simulated; }

void PhysicsBody::SetSimulated(bool simulated) {
  if (simulated == bullet_->simulated) return;
  bullet_->simulated = simulated;
  if (!bullet_->rigid) return;  // a static body's colliders are switched one by one
  if (simulated) {
    world_->InsertBody(*this);  // asleep or awake as it was
    world_->SyncStandaloneColliders(*this);
  } else {
    world_->RemoveBody(*this);
  }
}

bool PhysicsBody::IsSleeping() const {
  return type_ == Type::Dynamic && bullet_->rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsBody::Sleep() {
  if (type_ != Type::Dynamic) return;
  btRigidBody& rigid = *bullet_->rigid;
  // Cleared so that a later wake-up does not resume the old motion.
  rigid.setLinearVelocity(btVector3(0, 0, 0));
  rigid.setAngularVelocity(btVector3(0, 0, 0));
  rigid.setActivationState(ISLAND_SLEEPING);
}

void PhysicsBody::WakeUp() {
  if (type_ == Type::Dynamic) bullet_->rigid->activate(true);
}

}  // namespace velora
