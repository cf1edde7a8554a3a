#pragma once
// A rigid body in a PhysicsWorld, created and destroyed through the world.
// - Static: never moves by itself; SetPose relocates its colliders.
// - Kinematic: moved only by SetPose; it pushes dynamic bodies and reports contacts and
//   triggers, its velocity derived from the move.
// - Dynamic: moved by gravity, forces and contacts.
// Angles are radians for angular velocity (per second, world axes).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.hpp"

namespace velora {

class PhysicsWorld;
class PhysicsCollider;

namespace physics_detail {
struct BodyBullet;
}

class PhysicsBody {
 public:
  enum class Type { Static, Kinematic, Dynamic };
  enum class ForceMode {
    Force,           // mass * distance / time^2, over one step
    Acceleration,    // distance / time^2, over one step, mass ignored
    Impulse,         // mass * distance / time, at once
    VelocityChange,  // distance / time, at once, mass ignored
  };

  static constexpr float DEFAULT_MAX_ANGULAR_VELOCITY = 7.0f;

  ~PhysicsBody();
  PhysicsBody(const PhysicsBody&) = delete;
  PhysicsBody& operator=(const PhysicsBody&) = delete;

  Type type() const { return type_; }
  bool isKinematic() const { return type_ == Type::Kinematic; }
  // Switches between kinematic and dynamic. A static body stays static (logged as an error).
  void SetKinematic(bool kinematic);

  Vec3 position() const;
  Quat rotation() const;
  // Dynamic: teleports and wakes. Kinematic: arrives there in the next Step, sweeping what
  // is in the way. Static: relocates the colliders.
  void SetPosition(const Vec3& position);
  void SetRotation(const Quat& rotation);
  void SetPose(const Vec3& position, const Quat& rotation);
  // Places the body with no velocity derived from the jump (a respawn, not a move).
  void Teleport(const Vec3& position, const Quat& rotation);

  float mass() const;
  void SetMass(float mass);  // clamped to at least 1e-4
  Vec3 velocity() const;
  void SetVelocity(const Vec3& velocity);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& angularVelocity);
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;

  // Forces act on dynamic bodies only, and wake them.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  // Per-second damping applied each step as v -= drag * v * dt.
  float drag() const;
  void SetDrag(float drag);
  float angularDrag() const;
  void SetAngularDrag(float angularDrag);
  float maxAngularVelocity() const;
  void SetMaxAngularVelocity(float maxAngularVelocity);
  bool useGravity() const;
  void SetUseGravity(bool useGravity);

  // Centre of mass in body space; computed from the solid colliders until set.
  Vec3 centerOfMass() const;
  void SetCenterOfMass(const Vec3& localPoint);
  void ResetCenterOfMass();
  Vec3 worldCenterOfMass() const;

  // A body out of the simulation keeps its state but neither moves nor touches anything
  // (its object is switched off). Its contacts end at the next Step.
  bool simulated() const;
  void SetSimulated(bool simulated);

  bool IsSleeping() const;
  void Sleep();   // dynamic only; stops it until something touches or wakes it
  void WakeUp();

  void* userData() const { return userData_; }
  void SetUserData(void* userData) { userData_ = userData; }

  int colliderCount() const { return static_cast<int>(colliders_.size()); }
  PhysicsCollider* collider(int index) const { return colliders_[index].get(); }
  PhysicsWorld& world() const { return *world_; }

  physics_detail::BodyBullet& bullet() const { return *bullet_; }

 private:
  friend class PhysicsWorld;
  PhysicsBody(PhysicsWorld& world, Type type);

  PhysicsWorld* world_;
  Type type_;
  void* userData_ = nullptr;
  std::vector<std::unique_ptr<PhysicsCollider>> colliders_;
  std::unique_ptr<physics_detail::BodyBullet> bullet_;
};

struct BodyDesc {
  PhysicsBody::Type type = PhysicsBody::Type::Dynamic;
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  float maxAngularVelocity = PhysicsBody::DEFAULT_MAX_ANGULAR_VELOCITY;
  bool useGravity = true;
  void* userData = nullptr;
};

}  // namespace velora
