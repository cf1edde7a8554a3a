/*
 * Pure arithmetic for steering, landing boosts, combos, coin streaks, culling and throw targets;
 * nothing is kept between calls. The steering functions take the current heading target and return
 * the next one, so the caller has to store the result and pass it through ClampHeading to bound
 * it. TouchDelta and SteerByTouch each multiply by dt, which is why the two swipe functions carry
 * dt squared. StepCoinStreak alone writes to its arguments.
 */
#include "game/racing/player_rules.hpp"

#include <cmath>

#include "game/core/var.hpp"
#include "game/racing/pawn.hpp"

namespace velora {

Vec3 PlayerRules::TouchDelta(const Vec3& touchPos, const Vec3& oldTouchPos, float dt) {
  return (touchPos - oldTouchPos) * TOUCH_DELTA_SCALE * dt;
}

float PlayerRules::SteerByTouch(float directionTarget, float touchDeltaX, float steerSensitivity, float dt) {
  return directionTarget + touchDeltaX * SENSITIVITY * steerSensitivity * dt;
}

float PlayerRules::SteerByKeys(float directionTarget, float horizontal, float dt) {
  // An axis of exactly AXIS_DEAD_ZONE still straightens. A full axis at dt 0.02 adds 5000 * 0.02 =
  // 100 to the target, without the touch sensitivity factor.
  if (std::fabs(horizontal) > AXIS_DEAD_ZONE) return directionTarget + horizontal * SENSITIVITY * dt;
  return Straighten(directionTarget, dt);
}

float PlayerRules::Straighten(float directionTarget, float dt) {
  // One explicit step of exponential decay: at dt 0.02 a target of 10 becomes 10 - 8 * 10 * 0.02 =
  // 8.4. The target keeps its sign only while dt is below 1/8 s; a longer step would overshoot
  // zero.
  return directionTarget - STRAIGHTEN_RATE * directionTarget * dt;
}

float PlayerRules::ClampHeading(float directionTarget) {
  return math::Clamp(directionTarget, -Pawn::MAX_TURN_ANGLE, Pawn::MAX_TURN_ANGLE);
}

float PlayerRules::HeadingChangeOfSwipe(float swipe, float steerSensitivity, float dt) {
  return swipe * TOUCH_DELTA_SCALE * SENSITIVITY * steerSensitivity * dt * dt;
}

float PlayerRules::SwipeForHeadingChange(float headingChange, float steerSensitivity, float dt) {
  // With sensitivity 1 and dt 0.02 the gain is 400 * 5000 * 0.0004 = 800, so a change of 40 needs
  // a swipe of 0.05. A zero dt or sensitivity gives no gain, and the answer is then 0 instead of a
  // division by zero.
  const float gain = TOUCH_DELTA_SCALE * SENSITIVITY * steerSensitivity * dt * dt;
  return gain > 0.0f ? headingChange / gain : 0.0f;
}

float PlayerRules::HalfPipeAirSteer(float directionTarget, float x, float velocityX, bool touching, float dt) {
  if (touching) {
    // Equal signs of x and target mean steering into the wall on that side. At x = 0 there is no
    // such side, so the target is kept.
    const bool towardWall = (x < 0.0f && directionTarget < 0.0f) || (x > 0.0f && directionTarget > 0.0f);
    return towardWall ? math::Lerp(directionTarget, 0.0f, 5.0f * dt) : directionTarget;
  }
  // The sideways speed is used directly as an angle, so it is clamped before blending; a fast
  // drift then cannot pull the target past the turn limit.
  return math::Lerp(directionTarget, math::Clamp(velocityX, -Pawn::MAX_TURN_ANGLE, Pawn::MAX_TURN_ANGLE), 4.0f * dt);
}

float PlayerRules::LandingBoostPower(int flips, float flipBoostMultiplierIncrease, float landingBoost) {
  // The first flip earns the plain landingBoost and each further one adds the increase: 3 flips at
  // 0.5 give (0.5 * 2 + 1) = 2 times landingBoost.
  return (flipBoostMultiplierIncrease * static_cast<float>(flips - 1) + 1.0f) * landingBoost;
}

bool PlayerRules::LandingBoostAllowed(bool driving, bool touching, float planarSpeed, float now,
                                      float timeSinceLandingBoost) {
  // timeSinceLandingBoost is compared as a point in time on the same clock as now, not as an
  // elapsed duration.
  return driving && touching && planarSpeed > LANDING_BOOST_MIN_SPEED &&
         now > timeSinceLandingBoost + LANDING_BOOST_COOLDOWN;
}

int PlayerRules::AddCombo(int comboAmount, int n, int maxCombo) {
  return math::Clamp(comboAmount + n, 0, maxCombo);
}

int PlayerRules::FlipReward(float coinBonusValue, int initialFlipCoinReward, int comboAmount) {
  // nearbyint follows the default rounding mode: to nearest, halves to even. The product is
  // taken in float, as the coin bonus is: 1.3 * 15 is then the half 19.5 (in double the float
  // 1.3 makes it 19.4999993, which would round down).
  const float amount = coinBonusValue * static_cast<float>(initialFlipCoinReward * comboAmount);
  return static_cast<int>(std::nearbyint(amount));
}

std::optional<double> PlayerRules::StepCoinStreak(float& currencyStreakTimer, double& currencyStreak, float dt) {
  // A timer at or below zero means no streak is running. With a timer of 0.3 and dt 0.2 the first
  // call returns nothing, the second passes zero and pays, and later calls stop here until the
  // timer is set again.
  if (currencyStreakTimer <= 0.0f) return std::nullopt;
  currencyStreakTimer -= dt;
  if (currencyStreakTimer > 0.0f) return std::nullopt;
  currencyStreakTimer = 0.0f;
  if (currencyStreak <= 0.0) return std::nullopt;
  // The amount is copied first because currencyStreak is the caller's variable and is emptied
  // before returning.
  const double paid = currencyStreak;
  currencyStreak = 0.0;
  return paid;
}

std::optional<bool> PlayerRules::CulledActive(float startTrackPosition, float endTrackPosition, float playerZ) {
  // Distance is measured from the piece's nearer edge, with separate limits ahead and behind. A
  // player exactly on either edge counts as on the piece.
  if (startTrackPosition > playerZ) return startTrackPosition - playerZ < Var::DRAW_DISTANCE;
  if (endTrackPosition < playerZ) return playerZ - endTrackPosition < Var::BACK_DRAW_DISTANCE;
  return std::nullopt;
}

bool PlayerRules::IsThrowTarget(bool active, bool dead, float opponentZ, float playerZ) {
  return active && !dead && opponentZ > playerZ + THROW_TARGET_MIN_LEAD;
}

}  // namespace velora
