/*
 * Keeps a component's physics settings and the pose it shares with a body in the physics world.
 * Setters store a value for later, pass it to the live body, or both; CreateBody turns the stored
 * values into a body and ReleaseBody takes it down again. Between those two, SyncFromScene carries
 * outside moves of the transform to the body before a step, and WriteToScene carries the body's
 * pose back after it. Both record the synced pose, which is how a move made by other code is told
 * from the component's own write.
 */
#include "engine/physics/rigidbody.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/scene_physics.hpp"
#include "engine/scene/game_object.hpp"

namespace velora {

// body_, physics_, slot_ and the synced pose keep their defaults, so the copy has no body until
// its own CreateBody runs.
Rigidbody::Rigidbody(const Rigidbody& other)
    : ComponentOf<Rigidbody>(other),
      settings_(other.settings_),
      customCenterOfMass_(other.customCenterOfMass_),
      centerOfMass_(other.centerOfMass_),
      startAsleep_(other.startAsleep_),
      startVelocity_(other.startVelocity_),
      startAngularVelocity_(other.startAngularVelocity_) {
  settings_.userData = nullptr;
}

// Covers a body that OnDestroy has not released; unlike OnDestroy, it does not rebind the
// colliders.
Rigidbody::~Rigidbody() {
  if (body_) ReleaseBody();
}

void Rigidbody::SetMass(float mass) {
  settings_.mass = mass;
  if (body_) body_->SetMass(mass);
}

void Rigidbody::SetDrag(float drag) {
  settings_.drag = drag;
  if (body_) body_->SetDrag(drag);
}

void Rigidbody::SetAngularDrag(float angularDrag) {
  settings_.angularDrag = angularDrag;
  if (body_) body_->SetAngularDrag(angularDrag);
}

void Rigidbody::SetMaxAngularVelocity(float maxAngularVelocity) {
  settings_.maxAngularVelocity = maxAngularVelocity;
  if (body_) body_->SetMaxAngularVelocity(maxAngularVelocity);
}

void Rigidbody::SetUseGravity(bool useGravity) {
  settings_.useGravity = useGravity;
  if (body_) body_->SetUseGravity(useGravity);
}

void Rigidbody::SetKinematic(bool kinematic) {
  settings_.type = kinematic ? PhysicsBody::Type::Kinematic : PhysicsBody::Type::Dynamic;
  if (!body_) return;
  // A body that starts moving on its own must start from where its object is now.
  if (!kinematic) SyncFromScene(0.0f);
  body_->SetKinematic(kinematic);
  syncedPosition_ = transform().position();
  syncedRotation_ = transform().rotation();
  syncedStamp_ = 0;
}

Vec3 Rigidbody::velocity() const { return body_ ? body_->velocity() : startVelocity_; }

// Once a body exists the start value is no longer updated, so a copy taken then begins with the
// velocity set before the body was made.
void Rigidbody::SetVelocity(const Vec3& velocity) {
  if (body_)
    body_->SetVelocity(velocity);
  else
    startVelocity_ = velocity;
}

Vec3 Rigidbody::angularVelocity() const { return body_ ? body_->angularVelocity() : startAngularVelocity_; }

void Rigidbody::SetAngularVelocity(const Vec3& angularVelocity) {
  if (body_)
    body_->SetAngularVelocity(angularVelocity);
  else
    startAngularVelocity_ = angularVelocity;
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
  return body_ ? body_->GetPointVelocity(worldPoint) : Vec3(0.0f);
}

// A force is not stored: without a body it is dropped, unlike a velocity, which waits in
// startVelocity_.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (body_) body_->AddForce(force, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  if (body_) body_->AddForceAtPosition(force, worldPoint, mode);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (body_) body_->AddTorque(torque, mode);
}

Vec3 Rigidbody::centerOfMass() const { return body_ ? body_->centerOfMass() : centerOfMass_; }

void Rigidbody::SetCenterOfMass(const Vec3& localPoint) {
  customCenterOfMass_ = true;
  centerOfMass_ = localPoint;
  if (body_) body_->SetCenterOfMass(localPoint);
}

void Rigidbody::ResetCenterOfMass() {
  customCenterOfMass_ = false;
  if (body_) body_->ResetCenterOfMass();
}

Vec3 Rigidbody::worldCenterOfMass() const {
  return body_ ? body_->worldCenterOfMass() : transform().TransformPoint(centerOfMass_);
}

bool Rigidbody::IsSleeping() const { return body_ ? body_->IsSleeping() : startAsleep_; }

void Rigidbody::Sleep() {
  if (body_)
    body_->Sleep();
  else
    startAsleep_ = true;
}

void Rigidbody::WakeUp() {
  startAsleep_ = false;
  if (body_) body_->WakeUp();
}

Vec3 Rigidbody::position() const { return body_ ? body_->position() : transform().position(); }

Quat Rigidbody::rotation() const { return body_ ? body_->rotation() : transform().rotation(); }

void Rigidbody::Awake() { CreateBody(); }

void Rigidbody::Teleport(const Vec3& position, const Quat& rotation) {
  transform().SetPositionAndRotation(position, rotation);
  if (!body_) return;
  // Read back from the transform, which may round what it was given, so the body gets the same
  // pose the next SyncFromScene will compare with.
  syncedPosition_ = transform().position();
  syncedRotation_ = transform().rotation();
  syncedStamp_ = 0;
  body_->Teleport(syncedPosition_, syncedRotation_);
}

void Rigidbody::OnEnable() {
  if (!body_) return;
  // A step time of 0 makes every difference a jump, so a kinematic body moved while disabled
  // teleports instead of sweeping to its new place.
  SyncFromScene(0.0f);
  body_->SetSimulated(true);
}

void Rigidbody::OnDisable() {
  if (body_) body_->SetSimulated(false);
}

void Rigidbody::OnDestroy() {
  if (!body_) return;
  ReleaseBody();
  RebindColliders();  // colliders that outlive us fall back to static or to a body above
}

void Rigidbody::CreateBody() {
  if (body_) return;
  ScenePhysics* physics = ScenePhysics::Current();
  if (!physics) {
    Log::Error("rigid body on " + gameObject().name + " has no ScenePhysics to join; it takes no part in physics");
    return;
  }
  physics_ = physics;
  BodyDesc desc = settings_;
  desc.position = syncedPosition_ = transform().position();
  desc.rotation = syncedRotation_ = transform().rotation();
  syncedStamp_ = 0;
  desc.userData = this;
  body_ = physics->world().CreateBody(desc);
  physics->Add(*this);
  // Needs body_ set: RebindColliders ignores a Rigidbody that has none.
  RebindColliders();
  if (customCenterOfMass_) body_->SetCenterOfMass(centerOfMass_);
  body_->SetVelocity(startVelocity_);
  body_->SetAngularVelocity(startAngularVelocity_);
  if (startAsleep_) body_->Sleep();
  body_->SetSimulated(false);  // until OnEnable
}

void Rigidbody::ReleaseBody() {
  ScenePhysics& physics = *physics_;
  PhysicsBody* body = body_;
  // Cleared first, so exit handlers run below find no body here and a nested OnDestroy returns
  // early.
  body_ = nullptr;
  // Colliders riding on the body let go of it first, reporting their exits.
  std::vector<Collider*> riders;
  // Copied out first, because letting go changes the body's collider list while it would be
  // walked.
  for (int i = 0; i < body->colliderCount(); ++i)
    riders.push_back(static_cast<Collider*>(body->collider(i)->userData()));
  for (Collider* c : riders) c->Unbind(true);
  physics.world().DestroyBody(body);
  physics.Remove(*this);
  physics_ = nullptr;
}

void Rigidbody::RebindColliders() {
  std::vector<Collider*> colliders;
  gameObject().GetComponentsInChildren(colliders, true);
  for (Collider* c : colliders) {
    if (!c->awake_ || c->gameObject().isDestroyed()) continue;  // binds itself when it wakes
    Rigidbody* nearest = c->gameObject().GetComponentInParent<Rigidbody>();
    // Only the nearest Rigidbody counts; if it has no body, the collider is wanted on none, even
    // with a live body further up.
    const Rigidbody* wanted = nearest && nearest->body_ ? nearest : nullptr;
    if (c->rigidbody_ != wanted || !c->handle_) c->Rebind();
  }
}

void Rigidbody::SyncFromScene(float dt) {
  if (!body_) return;
  const Transform& t = transform();
  const uint64_t stamp = t.PoseStamp();
  if (stamp == syncedStamp_) return;  // nothing on the way up to the root has changed
  syncedStamp_ = stamp;
  const Vec3 position = t.position();
  const Quat rotation = t.rotation();
  if (position == syncedPosition_ && rotation == syncedRotation_) return;
  // With a step of 0.02 the limit is 20 units: a racer at 200 units per second moves 4 and is
  // swept, while a respawn 50 units away is a jump.
  const bool jump = !(dt > 0.0f) || glm::length(position - syncedPosition_) > MAX_PUSH_SPEED * dt;
  syncedPosition_ = position;
  syncedRotation_ = rotation;
  if (isKinematic() && jump)
    body_->Teleport(position, rotation);
  else
    body_->SetPose(position, rotation);  // kinematic: a move; dynamic: a teleport keeping its velocity
}

void Rigidbody::WriteToScene() {
  // A sleeping body has not moved, so its transform is left alone.
  if (!body_ || body_->type() != PhysicsBody::Type::Dynamic || !body_->simulated() || body_->IsSleeping()) return;
  Transform& t = transform();
  t.SetPositionAndRotation(body_->position(), body_->rotation());
  // What the transform holds after its own arithmetic, so the next sync sees no move.
  syncedPosition_ = t.position();
  syncedRotation_ = t.rotation();
  // The write above changes the transform's stamp; 0 sends the next sync on to compare poses,
  // which then match.
  syncedStamp_ = 0;
}

}  // namespace velora
