#include "game/racing/ride_pawn.hpp"

#include <cmath>

#include "engine/core/time.hpp"
#include "game/racing/skins/pawn_skin.hpp"

namespace velora {

void RidePawn::Start() {
  Pawn::Start();
  // Riders seated by hand (a test's own) stay as they are.
  if (!vehicleSkin && charSkins.empty()) SetSkin(StartVehicleSkin());
}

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
  float targetX = position.z < detourUntil_ ? detourX_ : 0.0f;
  if (followOpenFloor) targetX = grounded ? GroundPlace(targetX) : AirPlace(position.x);
  if (grounded || followOpenFloor) {
    // A damped pull toward the target: the lateral speed follows 5*a*sin(heading).
    const float pull = -(3.0f * (position.x - targetX) + 0.5f * velocity.x);
    directionTarget = math::Clamp(pull, -MAX_TURN_ANGLE, MAX_TURN_ANGLE);
  } else {
    directionTarget = 0.0f;
  }
}

float RidePawn::GroundPlace(float fallback) {
  // Only places the rider can move to over floor count: the floor just ahead, on from its x.
  const auto reachable = [this](float x) {
    for (float ahead = 0.0f; ahead <= REACH_LOOK; ahead += LOOK_STEP)
      if (!floor_.At(*this, ahead, x, 0.0f)) return false;
    return true;
  };
  float low = position.x;
  float high = position.x;
  while (low - PLACE_STEP >= -PLACE_LIMIT && reachable(low - PLACE_STEP)) low -= PLACE_STEP;
  while (high + PLACE_STEP <= PLACE_LIMIT && reachable(high + PLACE_STEP)) high += PLACE_STEP;
  // Of those, the place with the fewest looks ahead that find no floor, nearest the wanted one.
  const float look = std::fmax(MIN_LOOK, LOOK_SECONDS * velocity.z);
  float best = math::Clamp(fallback, low, high);
  int fewestMisses = -1;
  float bestDistance = 0.0f;
  for (float x = -PLACE_LIMIT; x <= PLACE_LIMIT; x += PLACE_STEP) {
    if (x < low || x > high) continue;
    int misses = 0;
    for (float ahead = 0.0f; ahead <= look; ahead += LOOK_STEP)
      if (!floor_.At(*this, ahead, x, FLOOR_MARGIN)) ++misses;
    const float distance = std::fabs(x - fallback);
    if (fewestMisses < 0 || misses < fewestMisses || (misses == fewestMisses && distance < bestDistance)) {
      best = x;
      fewestMisses = misses;
      bestDistance = distance;
    }
  }
  return best;
}

float RidePawn::AirPlace(float fallback) {
  // The first floor ahead under the flight, at the place nearest the rider.
  for (float ahead = AIR_STEP; ahead <= AIR_LOOK; ahead += AIR_STEP) {
    float best = fallback;
    bool found = false;
    for (float x = -PLACE_LIMIT; x <= PLACE_LIMIT; x += PLACE_STEP) {
      if (!floor_.At(*this, ahead, x, LANDING_MARGIN)) continue;
      if (!found || std::fabs(x - fallback) < std::fabs(best - fallback)) best = x;
      found = true;
    }
    if (found) return best;
  }
  return fallback;
}

}  // namespace velora
