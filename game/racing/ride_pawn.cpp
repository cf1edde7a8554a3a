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
  } else if (grounded) {
    // A damped pull toward x = 0: the lateral speed follows the heading at 5*a*sin(heading).
    directionTarget = math::Clamp(-(1.2f * position.x + 0.25f * velocity.x), -MAX_TURN_ANGLE, MAX_TURN_ANGLE);
  } else {
    directionTarget = 0.0f;
  }
}

}  // namespace velora
