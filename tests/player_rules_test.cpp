/*
 * Feeds plain numbers to the functions of PlayerRules and compares the results with formulas and
 * limits written out here, so no scene, player or physics step is needed. State that lasts between
 * calls is passed in and handed back: a heading target or combo count goes through return values,
 * while the coin streak changes its timer and sum in place. The steering functions leave a target
 * unbounded, and ClampHeading limits it as a separate step. Many cases sit right on a limit,
 * because whether the limit itself counts is part of the rule.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "game/racing/player_rules.hpp"

using namespace velora;

namespace {
constexpr float DT = 1.0f / 60.0f;
}

// The step time enters twice, once in TouchDelta and once in SteerByTouch, so the turn of a swipe
// grows with the square of DT. A swipe of 0.01 at sensitivity 1 gives 0.01 * 400 * 5000 / 3600,
// about 5.56. HeadingChangeOfSwipe must agree with that two-step path, and SwipeForHeadingChange
// must undo it.
TEST(PlayerRulesSteering, SwipeGainMatchesTheStatedFormula) {
  struct Case {
    float swipe;
    float sensitivity;
  };
  const Case cases[] = {{0.01f, 1.0f}, {-0.02f, 1.0f}, {0.01f, 2.0f}, {0.05f, 0.5f}};
  for (const Case& c : cases) {
    const Vec3 delta = PlayerRules::TouchDelta(Vec3(0.5f + c.swipe, 0.3f, 0), Vec3(0.5f, 0.3f, 0), DT);
    const float target = PlayerRules::SteerByTouch(0.0f, delta.x, c.sensitivity, DT);
    const float expected = c.swipe * 400.0f * 5000.0f * c.sensitivity * DT * DT;
    EXPECT_NEAR(target, expected, 1e-3f) << c.swipe << " " << c.sensitivity;
    EXPECT_NEAR(PlayerRules::HeadingChangeOfSwipe(c.swipe, c.sensitivity, DT), expected, 1e-3f);
    EXPECT_NEAR(PlayerRules::SwipeForHeadingChange(expected, c.sensitivity, DT), c.swipe, 1e-6f);
  }
  // The vertical part of a swipe never steers.
  const Vec3 up = PlayerRules::TouchDelta(Vec3(0.5f, 0.9f, 0), Vec3(0.5f, 0.3f, 0), DT);
  // Both touches share x = 0.5, so up.x is zero and the old target of 10 has to come back
  // unchanged.
  EXPECT_FLOAT_EQ(PlayerRules::SteerByTouch(10.0f, up.x, 1.0f, DT), 10.0f);
}

// One step takes off 8 / 60 of the target, so 40 becomes about 34.67. Repeated steps multiply by
// 0.867 each time, which shrinks a little faster than the true exponential and therefore stays
// under the bound.
TEST(PlayerRulesSteering, StraighteningDecaysAtEightPerSecond) {
  float target = 40.0f;
  target = PlayerRules::Straighten(target, DT);
  EXPECT_NEAR(target, 40.0f - 8.0f * 40.0f * DT, 1e-5f);
  for (int i = 0; i < 60; ++i) target = PlayerRules::Straighten(target, DT);
  EXPECT_LT(std::fabs(target), 40.0f * std::exp(-8.0f) * 1.2f);
  EXPECT_GT(target, 0.0f);  // it never overshoots past straight
}

TEST(PlayerRulesSteering, KeysTurnOutsideTheDeadZoneAndStraightenInside) {
  EXPECT_NEAR(PlayerRules::SteerByKeys(0.0f, 1.0f, DT), 5000.0f * DT, 1e-3f);
  EXPECT_NEAR(PlayerRules::SteerByKeys(0.0f, -0.5f, DT), -2500.0f * DT, 1e-3f);
  EXPECT_NEAR(PlayerRules::SteerByKeys(30.0f, 0.1f, DT), PlayerRules::Straighten(30.0f, DT), 1e-5f);
  EXPECT_NEAR(PlayerRules::SteerByKeys(30.0f, -0.05f, DT), PlayerRules::Straighten(30.0f, DT), 1e-5f);
}

TEST(PlayerRulesSteering, HeadingTargetNeverLeavesSixtyEitherWay) {
  const float values[] = {-1e6f, -60.01f, -60.0f, -3.0f, 0.0f, 59.99f, 60.0f, 61.0f, 1e6f};
  for (float v : values) {
    const float c = PlayerRules::ClampHeading(v);
    EXPECT_GE(c, -60.0f);
    EXPECT_LE(c, 60.0f);
    if (std::fabs(v) <= 60.0f) {
      // Values within the limit, including exactly 60 and -60, must pass through bit for bit,
      // hence the exact comparison.
      EXPECT_EQ(c, v);
    }
  }
  // A whole-screen swipe in one step is still bounded after the clamp.
  const float swiped = PlayerRules::SteerByTouch(0.0f, 400.0f * DT, 2.0f, DT);
  // 400 * DT is the delta of a swipe across the full width. At sensitivity 2 it turns by about
  // 1111, which shows that SteerByTouch itself does not clamp.
  EXPECT_GT(swiped, 60.0f);
  EXPECT_EQ(PlayerRules::ClampHeading(swiped), 60.0f);
}

TEST(PlayerRulesSteering, HalfPipeAirSteering) {
  // Held toward the wall the pawn is on: eases to straight at 5 per second.
  EXPECT_NEAR(PlayerRules::HalfPipeAirSteer(-30.0f, -10.0f, 0.0f, true, DT), math::Lerp(-30.0f, 0.0f, 5 * DT), 1e-5f);
  // The mirrored side: matching signs of heading and wall ease 30 to 27.5 in one step.
  EXPECT_NEAR(PlayerRules::HalfPipeAirSteer(30.0f, 10.0f, 0.0f, true, DT), math::Lerp(30.0f, 0.0f, 5 * DT), 1e-5f);
  // Held away from it: left alone.
  EXPECT_EQ(PlayerRules::HalfPipeAirSteer(30.0f, -10.0f, 0.0f, true, DT), 30.0f);
  // Not held: follows the sideways speed, clamped to the turn limit.
  EXPECT_NEAR(PlayerRules::HalfPipeAirSteer(0.0f, 10.0f, 200.0f, false, DT), math::Lerp(0.0f, 60.0f, 4 * DT), 1e-5f);
  // A sideways speed of -20 lies within the limit and is followed as it is, reaching about -1.33
  // in this step.
  EXPECT_NEAR(PlayerRules::HalfPipeAirSteer(0.0f, 10.0f, -20.0f, false, DT), math::Lerp(0.0f, -20.0f, 4 * DT), 1e-5f);
}

// The results fit base * (1 + 0.2 * (flips - 1)), so one flip earns exactly the base of 3 and a
// landing without flips still gets 0.8 of it, 2.4.
TEST(PlayerRulesLanding, BoostPowerByFlips) {
  struct Case {
    int flips;
    float expected;
  };
  const Case cases[] = {{3, 4.2f}, {1, 3.0f}, {0, 2.4f}, {2, 3.6f}};
  for (const Case& c : cases) EXPECT_NEAR(PlayerRules::LandingBoostPower(c.flips, 0.2f, 3.0f), c.expected, 1e-5f);
}

TEST(PlayerRulesLanding, BoostNeedsDrivingTouchSpeedAndTwoSeconds) {
  EXPECT_TRUE(PlayerRules::LandingBoostAllowed(true, true, 10.0f, 5.0f, 2.9f));
  EXPECT_FALSE(PlayerRules::LandingBoostAllowed(true, true, 10.0f, 5.0f, 3.0f));  // exactly 2 s: not yet
  EXPECT_FALSE(PlayerRules::LandingBoostAllowed(true, true, 10.0f, 4.5f, 3.0f));  // second landing within 2 s
  EXPECT_FALSE(PlayerRules::LandingBoostAllowed(false, true, 10.0f, 5.0f, -10.0f));
  EXPECT_FALSE(PlayerRules::LandingBoostAllowed(true, false, 10.0f, 5.0f, -10.0f));
  // The last landing at -10 is long past in this and the two cases before, so the refusal can come
  // only from the one condition changed: here a speed of 2.
  EXPECT_FALSE(PlayerRules::LandingBoostAllowed(true, true, 2.0f, 5.0f, -10.0f));
}

TEST(PlayerRulesFlips, ThreeFlipsPayFiveTenFifteen) {
  int combo = 0;
  const int expected[] = {5, 10, 15};
  for (int paid : expected) {
    // The combo is raised before the reward is worked out, so the first flip already counts as
    // combo 1 and pays 5 instead of nothing.
    combo = PlayerRules::AddCombo(combo, 1, 100);
    EXPECT_EQ(PlayerRules::FlipReward(1.0f, 5, combo), paid);
  }
}

// The combo stays within 0 and the given maximum, even for a negative amount. The reward is bonus
// * reward * combo, rounded once at the end.
TEST(PlayerRulesFlips, ComboIsBoundedAndRewardRoundsHalvesToEven) {
  EXPECT_EQ(PlayerRules::AddCombo(99, 1, 100), 100);
  EXPECT_EQ(PlayerRules::AddCombo(100, 1, 100), 100);
  EXPECT_EQ(PlayerRules::AddCombo(0, -3, 100), 0);
  struct Case {
    float bonus;
    int reward;
    int combo;
    int expected;
  };
  const Case cases[] = {
      {1.5f, 1, 1, 2},    // 1.5 -> 2
      {2.5f, 1, 1, 2},    // 2.5 -> 2
      {1.5f, 1, 3, 4},    // 4.5 -> 4
      {1.25f, 5, 2, 12},  // 12.5 -> 12
      {1.1f, 5, 1, 6},    // 5.5 -> 6
      {1.2f, 5, 1, 6},
      {1.3f, 5, 3, 20},   // 19.5 -> 20
      {1.3f, 5, 1, 6},    // 6.5 -> 6
  };
  for (const Case& c : cases) EXPECT_EQ(PlayerRules::FlipReward(c.bonus, c.reward, c.combo), c.expected) << c.bonus;
}

// A streak of zero reports no payment, whether the timer runs out in this step or was at zero
// before it. The timer stops at exactly 0 instead of going to -0.05.
TEST(PlayerRulesCoins, EmptyStreakPaysNothing) {
  float timer = 0.05f;
  double streak = 0.0;
  EXPECT_FALSE(PlayerRules::StepCoinStreak(timer, streak, 0.1f));
  EXPECT_EQ(timer, 0.0f);
  EXPECT_FALSE(PlayerRules::StepCoinStreak(timer, streak, 0.1f));
}

TEST(PlayerRulesCulling, PiecesAheadWithin350AndBehindWithin50) {
  struct Case {
    float start, end, z;
    std::optional<bool> expected;
  };
  const Case cases[] = {
      {400.0f, 500.0f, 100.0f, true},    // 300 ahead
      {449.9f, 500.0f, 100.0f, true},
      {450.0f, 500.0f, 100.0f, false},   // exactly 350 ahead: off
      {0.0f, 60.0f, 100.0f, true},       // ended 40 behind
      {0.0f, 50.0f, 100.0f, false},      // ended exactly 50 behind: off
      {0.0f, 10.0f, 100.0f, false},
      {90.0f, 150.0f, 100.0f, std::nullopt},  // the piece the player is on
  };
  // Comparing optionals keeps nullopt apart from false: no verdict for the player's own piece is a
  // different answer from switching it off.
  for (const Case& c : cases) EXPECT_EQ(PlayerRules::CulledActive(c.start, c.end, c.z), c.expected) << c.start;
}

// A target must be more than 0.2 ahead: 100.21 qualifies against 100, 100.2 does not. The last two
// cases are 50 ahead, so only the flag can refuse them.
TEST(PlayerRulesThrow, OnlyActiveLivingOpponentsClearlyAhead) {
  EXPECT_TRUE(PlayerRules::IsThrowTarget(true, false, 100.21f, 100.0f));
  EXPECT_FALSE(PlayerRules::IsThrowTarget(true, false, 100.2f, 100.0f));  // level with the player
  EXPECT_FALSE(PlayerRules::IsThrowTarget(true, false, 100.1f, 100.0f));
  EXPECT_FALSE(PlayerRules::IsThrowTarget(true, false, 90.0f, 100.0f));
  EXPECT_FALSE(PlayerRules::IsThrowTarget(false, false, 150.0f, 100.0f));
  EXPECT_FALSE(PlayerRules::IsThrowTarget(true, true, 150.0f, 100.0f));
}
