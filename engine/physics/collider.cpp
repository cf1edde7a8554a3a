/*
 * Ties a collider component to the running ScenePhysics. Bind builds the shape on the Rigidbody at
 * or above the object, or else on a static body the collider owns, and Unbind takes it apart
 * again. handle_ marks being in the world: physics_ is set whenever it is, and without it settings
 * are only stored until the next Bind. Awake binds switched off and OnEnable switches on; from
 * then on SyncFromScene compares the scene placement with placed_ and applies what changed.
 */
#include "engine/physics/collider.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/scene_physics.hpp"
#include "engine/scene/game_object.hpp"

namespace velora {
namespace {

// A rigid body that can take colliders: the nearest one on the object or above, once it has
// its body.
Rigidbody* BodyAbove(const GameObject& object) {
  Rigidbody* rigidbody = object.GetComponentInParent<Rigidbody>();
  return rigidbody && rigidbody->body() ? rigidbody : nullptr;
}

}  // namespace

// The pointers, flags and slots start at their defaults; a copied handle_ would be destroyed by
// both colliders.
Collider::Collider(const Collider& other) : Component(other), isTrigger_(other.isTrigger_), center_(other.center_) {}

Collider::~Collider() {
  // Normally OnDestroy has let go already; whatever is left goes without reports.
  if (handle_) Unbind(false);
}

void Collider::SetTrigger(bool isTrigger) {
  if (isTrigger == isTrigger_) return;
  isTrigger_ = isTrigger;
  if (!handle_) return;
  handle_->SetTrigger(isTrigger);
  physics_->DeliverEndedPairs(*this);
}

void Collider::SetCenter(const Vec3& center) {
  center_ = center;
  // No reshape: the centre only moves the shape.
  if (handle_) Apply(CurrentPlacement(), false);
}

void Collider::GetBounds(Vec3& min, Vec3& max) const {
  if (handle_) {
    handle_->GetBounds(min, max);
    return;
  }
  min = max = transform().position();
}

void Collider::ShapeChanged() {
  if (handle_) {
    Apply(CurrentPlacement(), true);
  } else if (awake_ && HasShape()) {
    Bind();
    // Bind adds the collider switched off, and live_ means OnEnable has already run.
    if (handle_ && live_) handle_->SetEnabled(true);
    RefreshListing();
  }
}

void Collider::Awake() {
  awake_ = true;
  Bind();
}

void Collider::OnEnable() {
  live_ = true;
  if (!handle_) return;
  // The transform may have moved while the collider was off, so catch up before switching on; the
  // shape is rebuilt only if the scale changed.
  const Placement now = CurrentPlacement();
  if (!(now == placed_)) Apply(now, !(now.scale == placed_.scale));
  handle_->SetEnabled(true);
  RefreshListing();
}

void Collider::OnDisable() {
  live_ = false;
  if (!handle_) return;
  RefreshListing();
  handle_->SetEnabled(false);
  physics_->DeliverEndedPairs(*this);
}

void Collider::OnDestroy() { Unbind(true); }

void Collider::Bind() {
  if (handle_ || !HasShape()) return;
  ScenePhysics* physics = ScenePhysics::Current();
  if (!physics) {
    Log::Error("collider on " + gameObject().name + " has no ScenePhysics to join; it takes no part in physics");
    return;
  }
  physics_ = physics;
  PhysicsWorld& world = physics->world();
  // Must come before CurrentPlacement, which measures relative to rigidbody_ when it is set and in
  // world space when not.
  rigidbody_ = BodyAbove(gameObject());
  placed_ = CurrentPlacement();
  placedStamp_ = 0;
  PhysicsBody* body = rigidbody_ ? rigidbody_->body() : nullptr;
  ColliderDesc desc;
  desc.shape = Shape(placed_.scale);
  desc.layer = gameObject().layer;
  desc.isTrigger = isTrigger_;
  desc.enabled = false;  // OnEnable switches it on
  desc.userData = this;
  if (body) {
    desc.center = placed_.position;
    desc.rotation = placed_.rotation;
  } else {
    // The static body sits at the object and the centre goes into the collider's offset: centre x
    // 1 at scale 2 gives offset 2.
    BodyDesc fixed;
    fixed.type = PhysicsBody::Type::Static;
    fixed.position = placed_.position;
    fixed.rotation = placed_.rotation;
    staticBody_ = world.CreateBody(fixed);
    body = staticBody_;
    desc.center = center_ * placed_.scale;
  }
  handle_ = world.AddCollider(*body, desc);
  if (!handle_) {
    Log::Error("collider on " + gameObject().name + " could not be built; it takes no part in physics");
    // Undo everything, so that a later ShapeChanged finds no handle and tries Bind again.
    if (staticBody_) world.DestroyBody(staticBody_);
    staticBody_ = nullptr;
    rigidbody_ = nullptr;
    physics_ = nullptr;
    return;
  }
  physics->Add(*this);
}

void Collider::Unbind(bool deliverExits) {
  if (!handle_) return;
  ScenePhysics& physics = *physics_;
  if (deliverExits && handle_->enabled()) {
    // Exits go out first, while handle_ and rigidbody_ are still set.
    handle_->SetEnabled(false);
    physics.DeliverEndedPairs(*this);
  }
  PhysicsWorld& world = physics.world();
  world.DestroyCollider(handle_);
  handle_ = nullptr;
  if (staticBody_) world.DestroyBody(staticBody_);
  staticBody_ = nullptr;
  rigidbody_ = nullptr;
  physics.Remove(*this);
  physics_ = nullptr;
}

void Collider::Rebind() {
  Unbind(true);
  Bind();
  // Unbind leaves live_ alone, so an enabled collider comes back enabled.
  if (handle_ && live_) handle_->SetEnabled(true);
  RefreshListing();
}

Collider::Placement Collider::CurrentPlacement() const {
  // One walk up the parents composing local placements: cheaper than asking the transform
  // for position, rotation and scale apart, and exact, so an unmoved collider compares equal.
  // Attached colliders stop at their body's object (their placement is relative to it).
  const Transform* top = rigidbody_ ? &rigidbody_->transform() : nullptr;
  Placement p;
  // Attached, the centre travels through each local transform; static, it is left for the
  // collider's offset. Example without rotation: centre x 1, object directly under the body at x 3
  // with scale 2, body scale 2: position (3 + 2 * 1) * 2 = 10, scale 4.
  Vec3 position = rigidbody_ ? center_ : Vec3(0.0f);
  Quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
  Vec3 scale(1.0f);
  const Transform* t = &transform();
  for (; t && t != top; t = t->parent()) {
    position = t->localPosition + t->localRotation * (t->localScale * position);
    rotation = t->localRotation * rotation;
    scale *= t->localScale;
  }
  p.rotation = glm::normalize(rotation);
  if (top) {
    const Vec3 bodyScale = top->lossyScale();  // the body has none; its object's scale applies
    p.position = bodyScale * position;
    p.scale = bodyScale * scale;
  } else {
    p.position = position;
    p.scale = scale;
  }
  return p;
}

void Collider::Apply(const Placement& placement, bool reshape) {
  placed_ = placement;
  placedStamp_ = 0;  // placed from transforms the stamp may not have seen
  if (reshape) handle_->SetShape(Shape(placement.scale));
  if (staticBody_) {
    staticBody_->SetPose(placement.position, placement.rotation);
    handle_->SetLocalPose(center_ * placement.scale, Quat(1.0f, 0.0f, 0.0f, 0.0f));
  } else {
    handle_->SetLocalPose(placement.position, placement.rotation);
  }
}

void Collider::RefreshListing() {
  const bool wanted = handle_ && live_;
  // liveSlot_ tells whether it is listed already, so repeated calls change nothing.
  if (wanted == (liveSlot_ >= 0)) return;
  if (wanted) {
    SyncLayer();  // a switched-off collider was not followed
    physics_->List(*this);
  } else {
    physics_->Unlist(*this);
  }
}

void Collider::SyncLayer() {
  const int layer = gameObject().layer;
  if (layer != handle_->layer()) handle_->SetLayer(layer);
}

void Collider::SyncFromScene() {
  // Ahead of the early return, since a layer change need not alter the pose stamp.
  SyncLayer();
  const uint64_t stamp = transform().PoseStamp();
  if (stamp == placedStamp_) return;  // nothing on the way up to the root has changed
  const Placement now = CurrentPlacement();
  if (!(now == placed_)) {
    const bool reshape = !(now.scale == placed_.scale);
    // With the scale unchanged the offset center_ * scale still holds, so moving the static body
    // is enough.
    if (staticBody_ && !reshape) {
      placed_ = now;
      staticBody_->SetPose(now.position, now.rotation);
    } else {
      Apply(now, reshape);
    }
  }
  // Set last, because Apply resets it to zero.
  placedStamp_ = stamp;
}

}  // namespace velora
