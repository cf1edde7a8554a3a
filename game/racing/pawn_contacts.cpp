// Pawn: contact detection — the platform ray, the wall rays with blocking and loose props,
// and the pawn-to-pawn contacts.
#include <cmath>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/scene_physics.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/items/prop.hpp"
#include "game/racing/pawn.hpp"
#include "game/track/surface.hpp"
#include "game/track/track_piece.hpp"

namespace velora {

// The body's own object is asked first, so a collider on a child shape leads to the one surface of
// its whole body. Only without a body, or without a surface on it, are the collider's object and
// its parents searched. Null is a normal answer, which callers must test for.
Surface* Pawn::GetSurfaceComponent(const Collider* surfaceCollider) {
  if (!surfaceCollider) return nullptr;
  if (const Rigidbody* attached = surfaceCollider->attachedRigidbody())
    if (Surface* surface = attached->gameObject().GetComponent<Surface>()) return surface;
  return surfaceCollider->gameObject().GetComponentInParent<Surface>();
}

void Pawn::OnTriggerEnter(Collider& other) {
  if (Liquid* liquid = dynamic_cast<Liquid*>(GetSurfaceComponent(&other))) EnterLiquid(liquid);
}

void Pawn::OnTriggerExit(Collider& other) {
  Liquid* liquid = dynamic_cast<Liquid*>(GetSurfaceComponent(&other));
  // Leaving some other liquid's trigger must not end the stay in the current one.
  if (liquid && liquid == liquidSurface) LeaveLiquid();
}

// The ground reactions run ahead of this step's ray and so work with the floor that an earlier
// step found. Once the pawn stops driving or has finished, both ray tests are skipped and the
// floor fields keep their last values, while pawn contacts go on.
void Pawn::ContactDetection(float dt) {
  GroundReactions(dt);
  if (dead) return;  // a hole may have killed it
  if (driving && !raceFinished) {
    DetectPlatform();
    if (currentTrackPiece && currentTrackPiece->physics.wallCollisionDetection) WallRays(dt);
  }
  ModeChangesAfterDetection();
  PawnContacts();
}

// Only the flag and the normal are reset here: after a miss, floorObject, groundSurface and the
// ramp still hold the last hit, so floorObjectFound must be read before the floor fields are used.
void Pawn::DetectPlatform() {
  localGroundNormal = Vec3(0.0f, 1.0f, 0.0f);
  floorObjectFound = false;
  if (!currentTrackPiece || !currentTrackPiece->physics.platformCollisionDetection || !ScenePhysics::Current()) return;
  const Quat rotation = PathSpaceRotation();
  // Starting 4 above the pawn lets the ray meet a platform the pawn has sunk into a little; of its
  // 50 units, 46 reach below the pawn.
  const Vec3 origin = PathSpacePosition() + rotation * pathLocalPosition + rotation * Vec3(0.0f, 4.0f, 0.0f);
  RaycastHit hit;
  if (!Physics::Raycast(origin, rotation * Vec3(0.0f, -1.0f, 0.0f), hit, GROUND_RAY_LENGTH, GroundLayers())) return;
  Surface* surface = GetSurfaceComponent(hit.collider);
  if (!surface || !surface->gameObject().activeInHierarchy()) return;  // a switched-off object has no collider
  // Recorded before the floor test, so it also names surfaces that are hit but can't be ridden on.
  groundSurface = surface;
  if (!surface->useAsFloor || !surface->isGround) return;
  if (surface->isJumpRamp) {
    currentRampSurface = surface;
    currentRamp = surface->jumpRamp;
  }
  floorObject = surface;
  floorObjectFound = true;
  floorWorldPoint = hit.point;
  floorLocalPoint = pathSpace ? pathSpace->InverseTransformPoint(hit.point) : hit.point;
  localGroundNormal = glm::inverse(rotation) * hit.normal;
}

void Pawn::WallRays(float dt) {
  if (!ScenePhysics::Current() || wallHitRayCount <= 0) return;
  const int rayCount = wallHitRayCount < MAX_WALL_RAYS ? wallHitRayCount : MAX_WALL_RAYS;
  const Quat pawnRotation = transform().rotation();
  const Vec3 origin = transform().position() + pawnRotation * Vec3(0.0f, 2.0f, 0.0f);
  // The fan follows the track and the pawn's tilt, not its heading.
  const Quat fanRotation = PathSpaceRotation() * math::Euler(pitch, 0.0f, roll);
  const Quat* turns = WallRayTurns(rayCount);
  Vec3 rays[MAX_WALL_RAYS];
  for (int i = 0; i < rayCount; ++i) rays[i] = fanRotation * turns[i] * Vec3(0.0f, 0.0f, 1.0f);
  static_assert(MAX_WALL_RAYS <= PhysicsWorld::MAX_FAN_RAYS, "one fan holds every wall ray");
  // One search of the world for the whole fan; the answers are those of separate rays.
  RaycastHit fanHits[MAX_WALL_RAYS];
  // Bit i of the mask tells whether fanHits[i] was filled. A normal with y of 0.5 leans 60 degrees
  // from upright; steeper faces than that count as walls.
  const uint32_t hitMask = Physics::RaycastFan(origin, rays, rayCount, fanHits, 2.0f, GroundLayers());

  const float now = static_cast<float>(Time::time());
  for (int i = 0; i < rayCount; ++i) {
    // Walls only: what faces up is floor. The hits stay as the fan found them whatever a
    // handler below does.
    if (!(hitMask & (1u << i)) || !(fanHits[i].normal.y < 0.5f)) continue;
    const RaycastHit& hit = fanHits[i];
    Surface* surface = GetSurfaceComponent(hit.collider);
    if (!surface || !surface->gameObject().activeInHierarchy()) continue;  // smashed earlier in this step
    if (dynamic_cast<Liquid*>(surface) || !surface->wallCollisions) continue;
    Prop* prop = surface->gameObject().GetComponent<Prop>();
    if (!prop) continue;
    // The normal in path-space axes, tilted like the pawn but without its heading.
    const Vec3 n = math::Euler(0.0f, direction, 0.0f) * (glm::inverse(pawnRotation) * hit.normal);
    Rigidbody* propBody = prop->body;
    // A prop without a body, with a kinematic one, or marked as a blocker stops the pawn; any
    // other is knocked away.
    if (!propBody || propBody->isKinematic() || prop->pawnBlocker) {
      OnPropCollisionStay(prop, hit);
      // Read after the hook, since an override may smash the prop there and the pawn then loses
      // speed in this same hit.
      bool broken = prop->broken;
      if (prop->pawnBlocker && propBody && !propBody->isKinematic()) {
        propBody->AddForceAtPosition(worldSpaceVelocity * 200.0f, hit.point + pawnRotation * Vec3(0.0f, 0.5f, 0.0f));
        prop->Impact();
        broken = true;
      }
      // The part of the velocity along the normal is replaced by a push of 5 away from the wall.
      // With n = (-1, 0, 0) and v = (10, 0, 40) the result is x = -5, z = 40, or z = 10 if the
      // prop broke.
      const Vec3 v = velocity;
      const Vec3 along = v - n * glm::dot(n, v);
      velocity.x = along.x + 5.0f * n.x;
      velocity.z = along.z + 5.0f * n.z - (broken ? 0.75f * v.z : 0.0f);
      // The sideways bounce also grows with the object's scale: 6 at a scale of -2 gives -12. The
      // bounce along the track ignores scale.
      if (const Obstacle* obstacle = dynamic_cast<const Obstacle*>(surface)) {
        // A mirrored obstacle bounces the other way.
        velocity.x += obstacle->addedBounceVelocity.x * obstacle->transform().lossyScale().x;
        velocity.z += obstacle->addedBounceVelocity.z;
      }
    } else if (now > prop->timeSinceHitByPawn + 0.5f) {
      Random& random = Random::Global();
      const float up = random.Range(10.0f, 20.0f);
      const Vec3 scatter = random.OnUnitSphere() * random.Range(2.0f, 4.0f);
      propBody->SetVelocity(worldSpaceVelocity + 3.0f * math::Normalized(hit.point - transform().position()) +
                            Vec3(0.0f, up, 0.0f) + scatter);
      propBody->SetAngularVelocity(random.OnUnitSphere() * random.Range(10.0f, 15.0f));
      prop->Impact();
      velocity += n * 40.0f * dt;
      // The time is kept on the prop, so several rays, later steps or another pawn can't throw it
      // again within half a second.
      prop->timeSinceHitByPawn = now;
    }
  }
}

// Expects a count from 1 to MAX_WALL_RAYS, which WallRays ensures. Seven rays give -90, -60, -30,
// 0, 30, 60 and 90 degrees; a single ray points straight ahead.
const Quat* Pawn::WallRayTurns(int rayCount) {
  if (wallRayTurnCount_ == rayCount) return wallRayTurns_;
  for (int i = 0; i < rayCount; ++i) {
    const float angle =
        rayCount > 1 ? math::Lerp(-90.0f, 90.0f, static_cast<float>(i) / static_cast<float>(rayCount - 1)) : 0.0f;
    wallRayTurns_[i] = math::Euler(0.0f, angle, 0.0f);
  }
  wallRayTurnCount_ = rayCount;
  return wallRayTurns_;
}

void Pawn::PawnContacts() {
  if (!currentTrackPiece) return;
  auto& pawns = currentTrackPiece->pawns;
  // Indexing with the size read afresh keeps the loop valid if a handler changes the list.
  for (size_t i = 0; i < pawns.size(); ++i) {
    Pawn* other = AsPawn(pawns[i]);
    if (!other || other == this || other->dead || !other->gameObject().activeInHierarchy()) continue;
    const Vec3 d = position - other->position;
    if (glm::dot(d, d) < RADIUS * RADIUS) {
      // The order matters: this pawn is moved first, and the other then measures from the new
      // place. With this at x = 1 and the other at 0, this goes to 2 and gains 1 of speed; the
      // other stays at 0 and gains -2.
      OnPawnCollisionStay(other);
      other->OnPawnCollisionStay(this);
    }
  }
}

// Works across the track plane only; height is left alone. Pawns on exactly the same spot have no
// direction to part in, so that case avoids dividing by zero.
void Pawn::OnPawnCollisionStay(Pawn* pawn) {
  if (!pawn) return;
  const Vec3 d(position.x - pawn->position.x, 0.0f, position.z - pawn->position.z);
  const float length = math::Magnitude(d);
  if (length > 0.0f) {
    const Vec3 away = d / length;
    position.x = pawn->position.x + away.x * RADIUS;
    position.z = pawn->position.z + away.z * RADIUS;
  } else {
    position.x = pawn->position.x;
    position.z = pawn->position.z;
  }
  // The gap as it was before the move, not the unit direction, is added to the velocity.
  velocity.x += d.x;
  velocity.z += d.z;
}

void Pawn::OnPropCollisionStay(Prop* /*prop*/, const RaycastHit& /*hit*/) {}

}  // namespace velora
