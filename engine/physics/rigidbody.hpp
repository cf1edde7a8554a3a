#pragma once
// Makes its object a moving body of the ScenePhysics world, with the colliders on the object
// and below it (down to the next Rigidbody) as its shape.
// - Kinematic: follows the transform; set before each step, it sweeps what is in the way and
//   reports contacts and triggers. A jump faster than MAX_PUSH_SPEED (a respawn) is a
//   teleport instead, so nothing it lands next to is launched.
// - Dynamic: the world moves it; its transform is written after each step. Moving the
//   transform from code teleports it, keeping its velocity.
// Settings made before the body exists (templates, before Awake) apply when it is created.
#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/physics/physics_body.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class ScenePhysics;

class Rigidbody : public ComponentOf<Rigidbody> {
 public:
  using ForceMode = PhysicsBody::ForceMode;
  // Far above any racer's speed (about 100-200 units per second).
  static constexpr float MAX_PUSH_SPEED = 1000.0f;

  Rigidbody() = default;
  Rigidbody(const Rigidbody& other);  // the settings, not the body
  ~Rigidbody() override;

  float mass() const { return settings_.mass; }
  void SetMass(float mass);
  float drag() const { return settings_.drag; }
  void SetDrag(float drag);
  float angularDrag() const { return settings_.angularDrag; }
  void SetAngularDrag(float angularDrag);
  float maxAngularVelocity() const { return settings_.maxAngularVelocity; }
  void SetMaxAngularVelocity(float maxAngularVelocity);
  bool useGravity() const { return settings_.useGravity; }
  void SetUseGravity(bool useGravity);
  bool isKinematic() const { return settings_.type == PhysicsBody::Type::Kinematic; }
  void SetKinematic(bool kinematic);

  Vec3 velocity() const;
  void SetVelocity(const Vec3& velocity);
  Vec3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(const Vec3& angularVelocity);
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  Vec3 centerOfMass() const;  // in the object's axes
  void SetCenterOfMass(const Vec3& localPoint);
  void ResetCenterOfMass();
  Vec3 worldCenterOfMass() const;

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  // The body's pose (the transform's until the body exists).
  Vec3 position() const;
  Quat rotation() const;
  // Puts the object and its body there at once, with no velocity derived from the jump.
  void Teleport(const Vec3& position, const Quat& rotation);

  PhysicsBody* body() const { return body_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class ScenePhysics;
  friend class Collider;

  void CreateBody();
  void ReleaseBody();
  // Colliders below this body (and not below a nearer one) move onto it, or off it.
  void RebindColliders();
  void SyncFromScene(float dt);  // before a step
  void WriteToScene();    // after a step, dynamic bodies only

  BodyDesc settings_;
  bool customCenterOfMass_ = false;
  Vec3 centerOfMass_{0.0f};
  bool startAsleep_ = false;
  Vec3 startVelocity_{0.0f};
  Vec3 startAngularVelocity_{0.0f};

  ScenePhysics* physics_ = nullptr;
  PhysicsBody* body_ = nullptr;
  Vec3 syncedPosition_{0.0f};
  Quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  uint64_t syncedStamp_ = 0;  // the transform's pose stamp when the synced pose was last checked
  int slot_ = -1;
};

}  // namespace velora
