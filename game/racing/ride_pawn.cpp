#include "game/racing/ride_pawn.hpp"

#include "engine/core/time.hpp"

namespace velora {

void RidePawn::FixedUpdate() {
  const float dt = Time::fixedDeltaTime();
  PawnStep(dt);
  if (isStatic) return;
  Control(dt);
  LimitVelocity(dt);
}

void RidePawn::Control(float dt) {
  if (dead) return;
  if (throttle > 0.0f)
    Accelerate(dt, throttle, false);
  else if (accelerating)
    StopAccelerating();
  if (!steerToCentre) {
    directionTarget = heading;
    return;
  }
  // Crawling with the throttle held means a wall: go round it on the next side.
  const bool crawling = grounded && driving && throttle > 0.0f && velocity.z < 10.0f;
  stuckTime_ = crawling ? stuckTime_ + dt : 0.0f;
  if (stuckTime_ > STUCK_TIME && position.z > detourUntil_) {
    detourX_ = nextDetourSide_ * DETOUR_OFFSET;
    nextDetourSide_ = -nextDetourSide_;
    detourUntil_ = position.z + DETOUR_LENGTH;
    stuckTime_ = 0.0f;
  }
  const float targetX = position.z < detourUntil_ ? detourX_ : 0.0f;
  if (grounded) {
    // A damped pull toward the target: the lateral speed follows 5*a*sin(heading).
    const float pull = -(3.0f * (position.x - targetX) + 0.5f * velocity.x);
    directionTarget = math::Clamp(pull, -MAX_TURN_ANGLE, MAX_TURN_ANGLE);
  } else {
    directionTarget = 0.0f;
  }
}

}  // namespace velora
