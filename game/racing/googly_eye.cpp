/*
 * Simulates a pupil as a point with velocity inside a disc: Start records where things stand, and
 * each LateUpdate in effects range takes one Step that adds forces, moves the pupil and bounces it
 * off the rim.
 */
#include "game/racing/googly_eye.hpp"

#include <cmath>

#include "engine/core/time.hpp"
#include "engine/physics/physics.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_search.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/var.hpp"

namespace velora {

GooglyEye::GooglyEye(const GooglyEye& other)
    : ComponentOf<GooglyEye>(other),
      speed(other.speed),
      gravityMultiplier(other.gravityMultiplier),
      bounciness(other.bounciness),
      maxDistance(other.maxDistance) {}

void GooglyEye::Start() {
  if (!space) space = &transform();
  if (!eye) eye = FindInTree(transform(), "Pupil");
  if (!eye) return;
  origPosition = eye->localPosition;
  // Seeds the motion term; from a zero start the first step would read the head's whole world
  // position as one sudden move.
  lastPosition = transform().position();
  started_ = true;
}

void GooglyEye::LateUpdate() {
  if (!started_ || !Var::WithinEffectsRange(transform().position())) return;
  Step(Time::deltaTime(), Physics::gravity());
}

void GooglyEye::Step(float dt, const Vec3& gravity) {
  if (!eye || !space) return;
  // World vectors into the plane's axes, scale included, so the pupil's units are the plane's.
  const Quat toSpace = glm::inverse(space->rotation());
  const Vec3 scale = space->lossyScale();
  auto intoSpace = [&](const Vec3& v) {
    const Vec3 local = toSpace * v;
    return Vec3(local.x / scale.x, local.y / scale.y, local.z / scale.z);
  };
  const Vec3 current = transform().position();
  velocity += intoSpace(gravity) * gravityMultiplier * dt;
  // Old minus new position throws the pupil against the head's motion: 0.1 to the right in 0.02 s
  // adds -0.1 * 500 * 0.02 = -1 at unit scale.
  velocity += intoSpace(lastPosition - current) * 500.0f * dt;
  velocity.z = 0.0f;
  Vec3 p = eye->localPosition + velocity * speed * dt;
  const float distance = std::sqrt(p.x * p.x + p.y * p.y);
  if (distance > maxDistance) {
    const Vec2 normal(-p.x / distance, -p.y / distance);  // inward
    const Vec2 v(velocity.x, velocity.y);
    // Mirrors the velocity about the rim and damps it: (2, 0) at the right edge with bounciness
    // 0.4 becomes (-0.8, 0).
    const Vec2 reflected = (v - 2.0f * glm::dot(v, normal) * normal) * bounciness;
    velocity.x = reflected.x;
    velocity.y = reflected.y;
    const float a = std::atan2(p.y, p.x);
    p.x = maxDistance * std::cos(a);
    p.y = maxDistance * std::sin(a);
  }
  eye->SetLocalPosition(Vec3(p.x, p.y, eye->localPosition.z));
  lastPosition = current;
}

}  // namespace velora
