/*
 * Pins the numeric rules for opponents: names, steering, drag, acceleration, cheap mode and label
 * fading. The functions take their inputs as arguments, so no scene or pawn has to be built. Those
 * that draw at random also take the caller's generator, whose state moves on between calls, so a
 * seeded run depends on the order of the calls.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "game/racing/opponent_rules.hpp"

using namespace velora;

TEST(OpponentRulesNames, FromTheListSometimesWithANumber) {
  const std::vector<std::string> names{"Ada", "Bo"};
  // The fixed seed makes the sequence repeatable, so the share checked below cannot pass on one
  // run and fail on the next.
  Random random(3);
  int withNumber = 0;
  const int draws = 2000;
  for (int i = 0; i < draws; ++i) {
    const std::string name = OpponentRules::RandomPawnName(&names, random);
    // Without a digit find_first_of returns npos and substr keeps the whole name, so base and name
    // then have equal length.
    const std::string base = name.substr(0, name.find_first_of("0123456789"));
    ASSERT_TRUE(base == "Ada" || base == "Bo") << name;
    if (base.size() < name.size()) {
      ++withNumber;
      const int number = std::stoi(name.substr(base.size()));
      EXPECT_GE(number, 16);
      EXPECT_LE(number, 665);
    }
  }
  // With 2000 draws at a chance of 0.3 the standard deviation is about 0.01, so the tolerance of
  // 0.04 leaves roughly four of them.
  EXPECT_NEAR(withNumber / static_cast<double>(draws), 0.3, 0.04);
  EXPECT_EQ(OpponentRules::RandomPawnName(nullptr, random), "Big Chungus");
  const std::vector<std::string> none;
  EXPECT_EQ(OpponentRules::RandomPawnName(&none, random), "Big Chungus");
}

TEST(OpponentRulesDriver, KeepsOffTheWallsElseWanders) {
  // Past 20 on either side the heading points back to the middle and the wander heading is
  // ignored; at exactly 20 the wander heading still holds.
  EXPECT_EQ(OpponentRules::FreeHeading(21.0f, 7.0f), -30.0f);
  EXPECT_EQ(OpponentRules::FreeHeading(-21.0f, 7.0f), 30.0f);
  EXPECT_EQ(OpponentRules::FreeHeading(20.0f, 7.0f), 7.0f);
  EXPECT_EQ(OpponentRules::FreeHeading(-3.0f, -12.0f), -12.0f);
}

TEST(OpponentRulesDriver, AvoidanceTurnsAwayFromTheObstacleSide) {
  const Vec3 forward(0, 0, 1);
  const Vec3 right(1, 0, 0);
  struct Case {
    Vec3 toAvoid;
    std::optional<float> expected;
  };
  const Case cases[] = {
      {Vec3(0, 0, 1), 60.0f},                     // dead ahead: right
      {glm::normalize(Vec3(0.3f, 0, 1)), -60.0f},  // ahead on the right: turn left
      {glm::normalize(Vec3(-0.3f, 0, 1)), 60.0f},  // ahead on the left: turn right
      {Vec3(1, 0, 0), std::nullopt},              // beside: not in the way
      {Vec3(0, 0, -1), std::nullopt},             // behind
  };
  // Comparing optionals also checks presence: nullopt means no avoidance turn, which differs from
  // a heading of 0. Dead ahead has no sideways part, and that tie goes to the right.
  for (const Case& c : cases) EXPECT_EQ(OpponentRules::AvoidanceHeading(forward, right, c.toAvoid), c.expected);
  // The rule reads the pawn's own axes: the same obstacle seen by a pawn facing -z.
  EXPECT_EQ(OpponentRules::AvoidanceHeading(Vec3(0, 0, -1), Vec3(-1, 0, 0), glm::normalize(Vec3(0.3f, 0, -1))), 60.0f);
}

TEST(OpponentRulesDrag, LeaderGetsTheLeastOthersDrawInRange) {
  Random random(11);
  std::set<float> drawn;
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(OpponentRules::PickDrag(true, 1.1f, 1.3f, random), 1.1f);
    const float d = OpponentRules::PickDrag(false, 1.1f, 1.3f, random);
    EXPECT_GE(d, 1.1f);
    EXPECT_LE(d, 1.3f);
    drawn.insert(d);
  }
  // Guards against a value picked once and reused: that would pass the range checks but leave a
  // single entry in the set.
  EXPECT_GT(drawn.size(), 100u);  // a fresh draw each time
}

TEST(OpponentRulesAcceleration, FollowsSkillAndFadesAlongTheTrack) {
  // Skill 0.5 gives half the player's base gain (100) at the start, 0.8 of that at the end.
  EXPECT_FLOAT_EQ(OpponentRules::BaseAcceleration(0.5f, 0.8f, 0.0f, 1000.0f), 50.0f);
  EXPECT_FLOAT_EQ(OpponentRules::BaseAcceleration(0.5f, 0.8f, 1000.0f, 1000.0f), 40.0f);
  // Halfway along, the fade factor is halfway between 1 and 0.8: 100 * 0.5 * 0.9 = 45.
  EXPECT_FLOAT_EQ(OpponentRules::BaseAcceleration(0.5f, 0.8f, 500.0f, 1000.0f), 45.0f);
  EXPECT_FLOAT_EQ(OpponentRules::BaseAcceleration(1.0f, 0.8f, 2000.0f, 1000.0f), 80.0f);  // beyond the end: clamped
  EXPECT_FLOAT_EQ(OpponentRules::BaseAcceleration(1.0f, 0.8f, 0.0f, 0.0f), 100.0f);       // no path yet
}

TEST(OpponentRulesCheapMode, TwentyBehindOrThreeHundredAhead) {
  struct Case {
    float z;
    bool finished;
    bool expected;
  };
  const float playerZ = 500.0f;
  const Case cases[] = {
      {475.0f, false, true},   // 25 behind
      {480.0f, false, false},  // exactly 20 behind
      {475.0f, true, false},   // finished pawns behind stay drawn
      {800.0f, false, false},  // exactly 300 ahead
      {801.0f, false, true},
      {801.0f, true, true},
      {510.0f, false, false},
  };
  // The limits are exclusive on both sides, and being finished lifts only the one behind: 475
  // turns false, while 801 stays true.
  for (const Case& c : cases) EXPECT_EQ(OpponentRules::CheapMode(c.z, playerZ, c.finished), c.expected) << c.z;
}

TEST(OpponentRulesLabel, TransparentAtSixtyFourOpaqueAtThirtyTwo) {
  EXPECT_EQ(OpponentRules::LabelAlpha(64.0f), 0.0f);
  EXPECT_EQ(OpponentRules::LabelAlpha(100.0f), 0.0f);
  EXPECT_EQ(OpponentRules::LabelAlpha(32.0f), 1.0f);
  EXPECT_EQ(OpponentRules::LabelAlpha(5.0f), 1.0f);
  // The fade is linear between the two distances: (64 - 48) / (64 - 32) = 0.5.
  EXPECT_FLOAT_EQ(OpponentRules::LabelAlpha(48.0f), 0.5f);
  // The range ends just where alpha reaches 0, so a label leaving it is already invisible and does
  // not pop.
  EXPECT_FALSE(OpponentRules::LabelInRange(64.0f));
  EXPECT_TRUE(OpponentRules::LabelInRange(63.9f));
}
