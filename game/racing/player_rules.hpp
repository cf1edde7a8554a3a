#pragma once
// The player's control and reward arithmetic, apart from the scene so that each rule can be
// checked on its own. Player applies them in its frame and physics step; the bot reads the
// steering gains to know how far to move the pointer.
#include <optional>

#include "engine/core/math.hpp"

namespace velora {

class PlayerRules {
 public:
  static constexpr float SENSITIVITY = 5000.0f;  // steering gain
  static constexpr float TOUCH_DELTA_SCALE = 400.0f;
  static constexpr float STRAIGHTEN_RATE = 8.0f;  // heading target decay per second without steering
  static constexpr float AXIS_DEAD_ZONE = 0.1f;
  static constexpr float JUMP_POWER = 35.0f;
  static constexpr float WALL_DROP_HEIGHT = 0.5f;  // sideRampYT above which space drops off the wall
  static constexpr float LANDING_BOOST_COOLDOWN = 2.0f;
  static constexpr float LANDING_BOOST_MIN_SPEED = 2.0f;
  static constexpr float COIN_STREAK_TIME = 0.3f;
  static constexpr float THROW_TARGET_MIN_LEAD = 0.2f;
  static constexpr float REVERSE_DAMPING = 7.0f;
  static constexpr float COAST_DAMPING = 0.5f;
  static constexpr float COAST_DELAY = 0.5f;
  // A blocking prop: knocked (a sound) above this speed at most once per interval, with sparks
  // above the second speed; smashed above the last along the track when it stands on a
  // kinematic body.
  static constexpr float PROP_KNOCK_SPEED = 4.0f;
  static constexpr float PROP_KNOCK_INTERVAL = 0.1f;
  static constexpr float PROP_SPARKS_SPEED = 10.0f;
  static constexpr float PROP_BREAK_SPEED = 35.0f;

  // Pointer motion between two physics steps, scaled: (touchPos - oldTouchPos) * 400 * dt.
  static Vec3 TouchDelta(const Vec3& touchPos, const Vec3& oldTouchPos, float dt);
  // Touch steering: the target moves by touchDeltaX * SENSITIVITY * steerSensitivity * dt.
  static float SteerByTouch(float directionTarget, float touchDeltaX, float steerSensitivity, float dt);
  // Keyboard steering: the "Horizontal" axis turns, inside the dead zone the target straightens.
  static float SteerByKeys(float directionTarget, float horizontal, float dt);
  // Back toward straight ahead at 8 per second.
  static float Straighten(float directionTarget, float dt);
  static float ClampHeading(float directionTarget);
  // The heading-target change of a swipe of `swipe` screen widths within one step:
  // swipe * 400 * 5000 * steerSensitivity * dt^2. The inverse tells the bot how far to move.
  static float HeadingChangeOfSwipe(float swipe, float steerSensitivity, float dt);
  static float SwipeForHeadingChange(float headingChange, float steerSensitivity, float dt);

  // Airborne in the pipe: held toward the wall the pawn is on, the target eases to straight;
  // not held, it follows the sideways speed.
  static float HalfPipeAirSteer(float directionTarget, float x, float velocityX, bool touching, float dt);

  // Landing boost power for a jump with `flips` flips: (increase * (flips - 1) + 1) * landingBoost.
  static float LandingBoostPower(int flips, float flipBoostMultiplierIncrease, float landingBoost);
  // Whether a landing boosts at all: driving, held, moving, and 2 s since the last one.
  static bool LandingBoostAllowed(bool driving, bool touching, float planarSpeed, float now,
                                  float timeSinceLandingBoost);

  // Combo after adding n flips, kept within 0..maxCombo.
  static int AddCombo(int comboAmount, int n, int maxCombo);
  // Coins of one flip: coinBonus * initialReward * combo, rounded to nearest, halves to even.
  static int FlipReward(float coinBonusValue, int initialFlipCoinReward, int comboAmount);

  // Advances the coin streak by dt. Returns the streak's amount when it is due to be paid
  // (the timer ran out with coins in it) and empties it; nothing otherwise.
  static std::optional<double> StepCoinStreak(float& currencyStreakTimer, double& currencyStreak, float dt);

  // Culling of one piece around the player at z: active or not, or nothing for the piece the
  // player is on (left as it is).
  static std::optional<bool> CulledActive(float startTrackPosition, float endTrackPosition, float playerZ);

  // An opponent can be thrown at when it is active, alive and more than 0.2 ahead in z.
  static bool IsThrowTarget(bool active, bool dead, float opponentZ, float playerZ);
};

}  // namespace velora
