/*
 * Keeps a Bullet world matched to the bodies and colliders, steps it and turns what touched into
 * event lists. AttachCollider sends a solid collider of a moving body through RebuildBody, which
 * folds it into the body's one rigid shape; triggers and the colliders of static bodies get a
 * collision object of their own through InsertColliderObject. DetachCollider undoes whichever
 * route was taken. Layer masks are copied into the proxy data on insertion, so changing them means
 * taking objects out and putting them back. Exits caused between steps wait in the pending lists
 * until Step or TakePendingEvents hands them over.
 */
#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/physics/detail/recycling_allocator.hpp"
#include "engine/physics/detail/shape_factory.hpp"
#include "engine/physics/detail/world_bullet.hpp"

namespace velora {

using physics_detail::BodyBullet;
using physics_detail::ColliderBullet;
using physics_detail::ProxyInfo;
using physics_detail::ToBt;

namespace {

// CreateBody raises smaller masses to this, because Bullet reads a mass of zero as an immovable
// body.
constexpr float MIN_MASS = 1e-4f;
// Bullet's defaults (0.8 m/s, 1 rad/s) would freeze slowly rolling props.
constexpr float SLEEP_LINEAR_SPEED = 0.1f;
// In radians per second. Bullet lets a body fall asleep only while it stays under both speeds.
constexpr float SLEEP_ANGULAR_SPEED = 0.1f;
// A body without solid colliders spins like a ball of this radius.
constexpr float BARE_BODY_RADIUS = 0.5f;

ProxyInfo::Motion MotionOf(PhysicsBody::Type type) {
  switch (type) {
    case PhysicsBody::Type::Static: return ProxyInfo::Motion::Static;
    case PhysicsBody::Type::Kinematic: return ProxyInfo::Motion::Kinematic;
    case PhysicsBody::Type::Dynamic: return ProxyInfo::Motion::Dynamic;
  }
  // Reached only by a value outside the enumerators, which then counts as static.
  return ProxyInfo::Motion::Static;
}

// The collider's pose in the body's own frame, not relative to the centre of mass: callers
// multiply it by UserPose() or shift it by the centre of mass themselves.
btTransform LocalOf(const PhysicsCollider& collider) {
  return ToBt(collider.center(), collider.localRotation());
}

// Blanks the collider but keeps the event, so the other side still learns of it. Pointer and user
// data go together, and both sides are checked.
void Forget(std::vector<TriggerEvent>& events, const PhysicsCollider& collider) {
  for (TriggerEvent& e : events) {
    if (e.trigger == &collider) e.trigger = nullptr, e.triggerUserData = nullptr;
    if (e.other == &collider) e.other = nullptr, e.otherUserData = nullptr;
  }
}

void Forget(std::vector<ContactEvent>& events, const PhysicsCollider& collider) {
  for (ContactEvent& e : events) {
    if (e.a == &collider) e.a = nullptr, e.userDataA = nullptr;
    if (e.b == &collider) e.b = nullptr, e.userDataB = nullptr;
  }
}

// The allocator has to be in place before WorldBullet makes its first allocation: RecycledFree
// expects a size in front of each block, which a block from Bullet's default allocator would not
// have.
std::unique_ptr<physics_detail::WorldBullet> MakeBulletWorld() {
  physics_detail::InstallRecyclingAllocator();
  return std::make_unique<physics_detail::WorldBullet>();
}

}  // namespace

// bullet_ is declared before gravity_ and so is built first; gravity can be passed on only here,
// once both are initialised.
PhysicsWorld::PhysicsWorld() : bullet_(MakeBulletWorld()) {
  bullet_->world.setGravity(ToBt(gravity_));
  triggerEvents_.reserve(INITIAL_EVENTS);
  contactEvents_.reserve(INITIAL_EVENTS);
  pendingTriggerEvents_.reserve(INITIAL_EVENTS);
  pendingContactEvents_.reserve(INITIAL_EVENTS);
}

// Bullet holds raw pointers to objects that bodies and colliders own, so everything leaves the
// Bullet world before bodies_ is cleared. No exits are recorded on this path.
PhysicsWorld::~PhysicsWorld() {
  for (auto& body : bodies_) {
    for (auto& collider : body->colliders_) RemoveColliderObject(*collider);
    RemoveBody(*body);
  }
  bodies_.clear();
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  gravity_ = gravity;
  bullet_->world.setGravity(ToBt(gravity));
  // Bullet only updates awake bodies; sleeping ones must fall the new way when woken.
  for (auto& body : bodies_) {
    BodyBullet& b = body->bullet();
    // Static bodies have no rigid object, and bodies with gravity turned off keep the zero that
    // RebuildBody gave them.
    if (b.rigid && b.useGravity) b.rigid->setGravity(ToBt(gravity));
  }
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!LayerMatrix::IsValidLayer(layerA) || !LayerMatrix::IsValidLayer(layerB)) {
    Log::Error("PhysicsWorld.IgnoreLayerCollision: layers " + std::to_string(layerA) + " and " +
               std::to_string(layerB) + " must be within 0..31");
    return;
  }
  // Collides is the opposite of ignored, so unequal values mean nothing changes: a pair that
  // collides (true) with ignore false returns here and spares a rebuild of every proxy.
  if (layers_.Collides(layerA, layerB) != ignore) return;
  layers_.SetIgnore(layerA, layerB, ignore);
  RefreshAllProxies();
}

// An invalid layer counts as not ignored and, unlike in IgnoreLayerCollision, is not logged.
bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  if (!LayerMatrix::IsValidLayer(layerA) || !LayerMatrix::IsValidLayer(layerB)) return false;
  return !layers_.Collides(layerA, layerB);
}

PhysicsBody* PhysicsWorld::CreateBody(const BodyDesc& desc) {
  auto owned = std::unique_ptr<PhysicsBody>(new PhysicsBody(*this, desc.type));
  PhysicsBody& body = *owned;
  BodyBullet& b = body.bullet();
  b.mass = std::max(desc.mass, MIN_MASS);
  b.drag = std::max(0.0f, desc.drag);
  b.angularDrag = std::max(0.0f, desc.angularDrag);
  b.maxAngularVelocity = std::max(0.0f, desc.maxAngularVelocity);
  b.useGravity = desc.useGravity;
  b.info.body = &body;
  b.info.motion = MotionOf(desc.type);
  body.userData_ = desc.userData;
  const btTransform pose = ToBt(desc.position, glm::normalize(desc.rotation));
  if (desc.type == PhysicsBody::Type::Static) {
    // A static body is just a pose; what Bullet sees of it are its colliders, each with its own
    // object.
    b.staticPose = pose;
  } else {
    // There is no motion state, so the pose goes in through the start transform, and the empty
    // shape holds the place until RebuildBody, which reads that pose back, sets mass, flags and
    // gravity.
    btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, &b.empty, b.inertia);
    info.m_startWorldTransform = pose;
    b.rigid = std::make_unique<btRigidBody>(info);
    b.rigid->setUserPointer(&b.info);
    b.rigid->setSleepingThresholds(SLEEP_LINEAR_SPEED, SLEEP_ANGULAR_SPEED);
    RebuildBody(body);
  }
  bodies_.push_back(std::move(owned));
  bullet_->ReserveForObjects(++liveObjects_);
  return &body;
}

void PhysicsWorld::DestroyBody(PhysicsBody* body) {
  if (!body) return;
  // The order matters: pairs end while their records can still be matched to the collider, then
  // older events lose their pointers, and only then does the object leave Bullet.
  for (auto& collider : body->colliders_) {
    EndPairsOf(*collider, true);
    ForgetCollider(*collider);
    RemoveColliderObject(*collider);
  }
  RemoveBody(*body);
  const auto it = std::find_if(bodies_.begin(), bodies_.end(),
                               [body](const std::unique_ptr<PhysicsBody>& b) { return b.get() == body; });
  if (it != bodies_.end()) {
    // Read before the erase, which frees the body with its colliders. A body with three colliders
    // gives back 4, the same as CreateBody and three AddCollider calls added.
    liveObjects_ -= 1 + static_cast<int>(body->colliders_.size());
    bodies_.erase(it);
  }
}

PhysicsCollider* PhysicsWorld::AddCollider(PhysicsBody& body, const ColliderDesc& desc) {
  // All checks come before the first change, so a null return leaves the world as it was and uses
  // up no id.
  if (&body.world() != this) {
    Log::Error("PhysicsWorld.AddCollider: the body belongs to another world");
    return nullptr;
  }
  if (const char* problem = physics_detail::ShapeProblem(desc.shape)) {
    Log::Error(std::string("PhysicsWorld.AddCollider: ") + problem);
    return nullptr;
  }
  if (!LayerMatrix::IsValidLayer(desc.layer)) {
    Log::Error("PhysicsWorld.AddCollider: layer " + std::to_string(desc.layer) + " is outside 0..31");
    return nullptr;
  }
  if (desc.shape.type == ColliderShape::Type::Mesh && body.type() != PhysicsBody::Type::Static) {
    Log::Error("PhysicsWorld.AddCollider: triangle mesh colliders need a static body");
    return nullptr;
  }
  auto owned = std::unique_ptr<PhysicsCollider>(new PhysicsCollider(body, nextColliderId_++, desc));
  PhysicsCollider& collider = *owned;
  collider.bullet().shape = physics_detail::CreateShape(desc.shape);
  // The way back from a Bullet shape to its collider, needed when a query reports a child of a
  // compound.
  collider.bullet().shape->setUserPointer(&collider);
  body.colliders_.push_back(std::move(owned));
  bullet_->ReserveForObjects(++liveObjects_);
  const size_t most = body.colliders_.size();
  // RebuildBody fills these scratch lists for whichever body it works on, so they get their room
  // here, before AttachCollider may call it. With room for 4, a fifth collider reserves 10 and the
  // next five reserve nothing.
  if (bullet_->rebuildSolids.capacity() < most) {
    bullet_->rebuildSolids.reserve(2 * most);
    bullet_->rebuildMasses.reserve(2 * most);
  }
  AttachCollider(collider);
  return &collider;
}

void PhysicsWorld::DestroyCollider(PhysicsCollider* collider) {
  if (!collider) return;
  PhysicsBody& body = collider->body();
  // Same order as in DestroyBody. Detaching must precede the erase, because the compound may still
  // point to this collider's shape.
  EndPairsOf(*collider, true);
  ForgetCollider(*collider);
  DetachCollider(*collider);
  auto& list = body.colliders_;
  const auto it = std::find_if(list.begin(), list.end(),
                               [collider](const std::unique_ptr<PhysicsCollider>& c) { return c.get() == collider; });
  if (it != list.end()) {
    --liveObjects_;
    list.erase(it);
  }
}

void PhysicsWorld::Step(float dt) {
  triggerEvents_.clear();
  contactEvents_.clear();
  // Waiting exits go in first, ahead of what this step finds, and are then dropped so that they
  // are delivered once.
  triggerEvents_.insert(triggerEvents_.end(), pendingTriggerEvents_.begin(), pendingTriggerEvents_.end());
  contactEvents_.insert(contactEvents_.end(), pendingContactEvents_.begin(), pendingContactEvents_.end());
  pendingTriggerEvents_.clear();
  pendingContactEvents_.clear();
  // Also catches NaN. The lists then hold just the waiting exits, and lasting contacts report no
  // Stay.
  if (!(dt > 0.0f)) return;

  // maxSubSteps 0: exactly one step of dt.
  bullet_->world.stepSimulation(dt, 0, dt);
  for (auto& body : bodies_) {
    const BodyBullet& b = body->bullet();
    // The solver moves the rigid body but not the triggers riding on it, which have to be carried
    // along. A sleeping body has not moved and is skipped.
    if (b.standaloneCount > 0 && body->type() == PhysicsBody::Type::Dynamic && b.rigid->isActive())
      SyncStandaloneColliders(*body);
  }
  // Queries between steps read the broadphase: give it where things ended up.
  bullet_->world.updateAabbs();
  GatherEvents();
}

// Appends to the caller's lists, then empties the pending ones so that Step cannot report the same
// exits again.
void PhysicsWorld::TakePendingEvents(std::vector<TriggerEvent>& triggers, std::vector<ContactEvent>& contacts) {
  triggers.insert(triggers.end(), pendingTriggerEvents_.begin(), pendingTriggerEvents_.end());
  contacts.insert(contacts.end(), pendingContactEvents_.begin(), pendingContactEvents_.end());
  pendingTriggerEvents_.clear();
  pendingContactEvents_.clear();
}

void PhysicsWorld::GatherEvents() {
  bullet_->pairs.Gather(bullet_->dispatcher, CONTACT_OFFSET);
  // The lists may already hold exits that Step put there, so Diff must add to them and not start
  // them afresh.
  bullet_->pairs.Diff(triggerEvents_, contactEvents_);
}

void PhysicsWorld::AttachCollider(PhysicsCollider& collider) {
  ColliderBullet& c = collider.bullet();
  // Makes repeated calls harmless; otherwise standaloneCount would go up twice for one collider.
  if (c.attached || !collider.enabled()) return;
  PhysicsBody& body = collider.body();
  c.attached = true;
  // Contact response is a flag of the whole Bullet object, so a trigger cannot share the rigid
  // body of its solid neighbours. The choice is stored so that DetachCollider takes the matching
  // route.
  c.standalone = body.type() == PhysicsBody::Type::Static || collider.isTrigger();
  if (c.standalone) {
    ++body.bullet().standaloneCount;
    InsertColliderObject(collider);
  } else {
    RebuildBody(body);
  }
}

void PhysicsWorld::DetachCollider(PhysicsCollider& collider) {
  ColliderBullet& c = collider.bullet();
  if (!c.attached) return;
  PhysicsBody& body = collider.body();
  // Cleared before RebuildBody, which leaves out unattached colliders although this one is still
  // in the body's list.
  c.attached = false;
  if (c.standalone) {
    // A sleeping body that rested on this collider would otherwise stay hanging where it was.
    WakeBodiesTouching(collider);
    RemoveColliderObject(collider);
    --body.bullet().standaloneCount;
  } else {
    RebuildBody(body);
  }
}

// Needs a body with a rigid object, so not a static one. Safe to repeat: shape, mass, flags and
// gravity are all derived again from the attached solid colliders.
void PhysicsWorld::RebuildBody(PhysicsBody& body) {
  BodyBullet& b = body.bullet();
  btRigidBody& rigid = *b.rigid;
  // Bullet places a body by its centre of mass, users by its origin. Both poses are taken to the
  // user frame with the old centre and back with the new one at the end: for an unrotated body at
  // x = 5 whose centre moves from 0 to 1, Bullet's position goes from 5 to 6 and the origin stays
  // at 5.
  const btTransform userPose = b.UserPose();
  const btTransform userStart = rigid.getInterpolationWorldTransform() * b.comLocalInverse;
  const bool wasSleeping = rigid.getActivationState() == ISLAND_SLEEPING;
  // Bullet sorts bodies by their flags and caches contacts for their shape when they are in the
  // world, so neither may change before the body is out.
  RemoveBody(body);

  // Children come off from the end, because Bullet fills a gap with the last child and indices
  // would shift.
  btCompoundShape& compound = b.compound;
  while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  std::vector<const PhysicsCollider*>& solids = bullet_->rebuildSolids;
  solids.clear();
  uint32_t layerBits = 0;
  for (const auto& collider : body.colliders_) {
    const ColliderBullet& c = collider->bullet();
    if (!c.attached || c.standalone) continue;
    solids.push_back(collider.get());
    layerBits |= LayerMatrix::Bit(collider->layer());
  }
  btCollisionShape* shape = &b.empty;
  btTransform com = btTransform::getIdentity();
  btVector3 inertia(0.0f, 0.0f, 0.0f);  // not every shape's inertia sets all three
  if (solids.empty()) {
    // Two fifths of mass times radius squared, a solid ball: mass 1 gives 0.4 * 0.25 = 0.1 on each
    // axis.
    const float i = 0.4f * b.mass * BARE_BODY_RADIUS * BARE_BODY_RADIUS;
    inertia = btVector3(i, i, i);
  } else if (solids.size() == 1 && !b.customCenterOfMass) {
    // One collider needs no compound: its own frame is the centre-of-mass frame. Pairs with
    // a compound allocate in Bullet, so most bodies are better off without one.
    shape = solids[0]->bullet().shape.get();
    com = LocalOf(*solids[0]);
    shape->calculateLocalInertia(b.mass, inertia);
  } else {
    std::vector<btScalar>& masses = bullet_->rebuildMasses;
    masses.clear();
    float totalVolume = 0.0f;
    for (const PhysicsCollider* collider : solids) {
      compound.addChildShape(LocalOf(*collider), collider->bullet().shape.get());
      masses.push_back(physics_detail::ShapeVolume(collider->shape()));
      totalVolume += masses.back();
    }
    // Shares the mass by volume, as if the density were even: volumes 1 and 3 with mass 8 give a
    // factor of 2, so 2 and 6.
    for (btScalar& m : masses) m *= b.mass / totalVolume;
    // Bullet keeps inertia as three numbers along the body's axes, so the frame is turned to the
    // principal axes as well as moved to the centre of mass.
    compound.calculatePrincipalAxisTransform(masses.data(), com, inertia);
    if (b.customCenterOfMass) com.setOrigin(b.customCenter);
    // Children are re-expressed in the new frame: one at x = 3 with the centre at x = 1 ends at x
    // = 2. The bounds are left alone in the loop and computed once after it.
    const btTransform toCom = com.inverse();
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
      compound.updateChildTransform(i, toCom * compound.getChildTransform(i), false);
    compound.recalculateLocalAabb();
    shape = &compound;
  }
  // Bullet takes a zero component as infinite inertia, which would lock rotation about that axis.
  inertia.setMax(btVector3(1e-6f, 1e-6f, 1e-6f));
  b.comLocal = com;
  b.comLocalInverse = com.inverse();
  b.inertia = inertia;

  rigid.setCollisionShape(shape);
  int flags = rigid.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                            btCollisionObject::CF_KINEMATIC_OBJECT |
                                            btCollisionObject::CF_NO_CONTACT_RESPONSE);
  // With no solid collider there is nothing to push with.
  if (solids.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (body.type() == PhysicsBody::Type::Kinematic) {
    rigid.setMassProps(0, btVector3(0, 0, 0));  // infinite mass; Bullet marks it static, undone below
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rigid.setCollisionFlags(flags);
    rigid.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rigid.setMassProps(b.mass, inertia);
    rigid.setCollisionFlags(flags);
    // Undoes what a time as a kinematic body left behind, or the body would never sleep again. It
    // must be forced, since setActivationState refuses to leave this state.
    if (rigid.getActivationState() == DISABLE_DEACTIVATION) rigid.forceActivationState(ACTIVE_TAG);
  }
  rigid.updateInertiaTensor();
  if (b.useGravity) {
    rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rigid.setGravity(ToBt(gravity_));
  } else {
    // Has to be set before InsertBody: Bullet gives a dynamic body the world's gravity on adding
    // it unless this flag is up.
    rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rigid.setGravity(btVector3(0, 0, 0));
  }
  rigid.setWorldTransform(userPose * com);
  rigid.setInterpolationWorldTransform(userStart * com);

  // One proxy stands for all solids of the body, so it carries the union of their layers.
  b.info.layerBits = layerBits;
  b.info.collideMask = layers_.CollisionMask(layerBits);
  b.info.motion = MotionOf(body.type());
  b.info.trigger = false;
  InsertBody(body);
  if (body.type() == PhysicsBody::Type::Dynamic) {
    // Re-inserting drops the body's contacts; an awake body finds them again next step.
    if (wasSleeping)
      rigid.setActivationState(ISLAND_SLEEPING);
    else
      rigid.activate(true);
  }
}

void PhysicsWorld::InsertBody(PhysicsBody& body) {
  BodyBullet& b = body.bullet();
  if (b.inWorld || !b.rigid || !b.simulated) return;
  // Group 1 with mask -1 shuts nothing out by Bullet's own groups; the layers travel in b.info.
  bullet_->world.addRigidBody(b.rigid.get(), 1, -1);
  b.inWorld = true;
}

void PhysicsWorld::RemoveBody(PhysicsBody& body) {
  BodyBullet& b = body.bullet();
  // Static bodies never pass InsertBody, so calling this for them does nothing.
  if (!b.inWorld) return;
  bullet_->world.removeRigidBody(b.rigid.get());
  b.inWorld = false;
}

void PhysicsWorld::InsertColliderObject(PhysicsCollider& collider) {
  ColliderBullet& c = collider.bullet();
  if (c.inWorld) return;
  PhysicsBody& body = collider.body();
  const bool isStatic = body.type() == PhysicsBody::Type::Static;
  if (!c.object) c.object = std::make_unique<btCollisionObject>();
  btCollisionObject& object = *c.object;
  object.setCollisionShape(c.shape.get());
  const btTransform pose = body.bullet().UserPose() * LocalOf(collider);
  object.setWorldTransform(pose);
  object.setInterpolationWorldTransform(pose);
  // An object riding on a dynamic body is marked kinematic too: the solver must leave it alone, as
  // SyncStandaloneColliders places it.
  int flags = isStatic ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
  if (collider.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object.setCollisionFlags(flags);
  // Filled in before the object is added, so that the proxy never enters the world with old
  // layers.
  c.info.body = &body;
  c.info.collider = &collider;
  c.info.layerBits = LayerMatrix::Bit(collider.layer());
  c.info.collideMask = layers_.CollisionMask(c.info.layerBits);
  c.info.motion = isStatic ? ProxyInfo::Motion::Static : ProxyInfo::Motion::Kinematic;
  c.info.trigger = collider.isTrigger();
  object.setUserPointer(&c.info);
  bullet_->world.addCollisionObject(&object, 1, -1);
  // Static objects sleep so that resting bodies do not re-test them every step; objects
  // riding on a moving body stay awake to follow it.
  if (isStatic)
    object.forceActivationState(ISLAND_SLEEPING);
  else
    object.forceActivationState(DISABLE_DEACTIVATION);
  c.inWorld = true;
}

void PhysicsWorld::RemoveColliderObject(PhysicsCollider& collider) {
  ColliderBullet& c = collider.bullet();
  if (!c.inWorld) return;
  bullet_->world.removeCollisionObject(c.object.get());
  // The object itself is kept, and InsertColliderObject uses it again.
  c.inWorld = false;
}

void PhysicsWorld::SyncStandaloneColliders(PhysicsBody& body) {
  const BodyBullet& b = body.bullet();
  if (b.standaloneCount == 0) return;
  const btTransform pose = b.UserPose();
  for (const auto& collider : body.colliders_) {
    ColliderBullet& c = collider->bullet();
    // Skips solids that are part of the rigid shape as well as disabled colliders.
    if (!c.inWorld) continue;
    const btTransform placed = pose * LocalOf(*collider);
    c.object->setWorldTransform(placed);
    c.object->setInterpolationWorldTransform(placed);
    bullet_->world.updateSingleAabb(c.object.get());
  }
  // Bodies resting on a static body that was moved may be asleep and would not notice that their
  // support has gone.
  if (body.type() == PhysicsBody::Type::Static)
    for (const auto& collider : body.colliders_) WakeBodiesTouching(*collider);
}

void PhysicsWorld::RefreshAllProxies() {
  for (auto& body : bodies_) {
    for (auto& collider : body->colliders_) {
      if (!collider->bullet().inWorld) continue;
      RemoveColliderObject(*collider);
      InsertColliderObject(*collider);
    }
    if (body->bullet().rigid) RebuildBody(*body);
  }
  // RebuildBody puts sleepers back to sleep, yet a body whose floor is now on an ignored layer has
  // to fall. Waking waits until every proxy has its new mask.
  for (auto& body : bodies_) body->WakeUp();
}

void PhysicsWorld::WakeBodiesTouching(const PhysicsCollider& collider) {
  for (const physics_detail::PairRecord& r : bullet_->pairs.pairs()) {
    // Null when the pair does not involve this collider.
    const PhysicsCollider* other = r.a == &collider ? r.b : (r.b == &collider ? r.a : nullptr);
    if (other) other->body().WakeUp();
  }
}

void PhysicsWorld::EndPairsOf(PhysicsCollider& collider, bool destroyed) {
  // Comes first, while the pair records still name the partners to wake.
  WakeBodiesTouching(collider);
  bullet_->pairs.EndPairsOf(collider, destroyed, pendingTriggerEvents_, pendingContactEvents_);
}

// The pending lists need it too: a collider disabled earlier may have exits waiting there when it
// is destroyed.
void PhysicsWorld::ForgetCollider(const PhysicsCollider& collider) {
  Forget(triggerEvents_, collider);
  Forget(pendingTriggerEvents_, collider);
  Forget(contactEvents_, collider);
  Forget(pendingContactEvents_, collider);
}

bool PhysicsWorld::QueryHitsTriggers(TriggerQuery triggers) const {
  switch (triggers) {
    case TriggerQuery::Ignore: return false;
    case TriggerQuery::Collide: return true;
    case TriggerQuery::UseGlobal: break;
  }
  return queriesHitTriggers_;
}

}  // namespace velora
