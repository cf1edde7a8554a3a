/*
 * Checks the race rules by calling RaceLogicRules directly on hand-made values, with no scene or
 * track running. Ranking reorders a vector of pointers in place, so its test feeds one pass's
 * result into the next. Place texts depend on Orvanta being configured and initialised, so only
 * their test uses the fixture; the others are plain tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/storage/storage.hpp"
#include "game/racing/race_logic_rules.hpp"
#include "game/services/orvanta.hpp"

using namespace velora;

namespace {

struct Racer {
  const char* name;
  float raceProgress;
};

// Copies the names into std::string so that comparing two orders compares text rather than char
// pointers.
std::vector<std::string> Names(const std::vector<Racer*>& racers) {
  std::vector<std::string> out;
  for (const Racer* r : racers) out.push_back(r->name);
  return out;
}

class PlaceTextTest : public ::testing::Test {
 protected:
  // The reset drops whatever an earlier test left in Orvanta's shared state; configure then has to
  // come before init.
  void SetUp() override {
    Log::SetEcho(false);
    Storage::UseTemporaryDataFolder();
    Orvanta::resetForTests();
    PublisherSettings settings;
    Orvanta::configure(settings, VELORA_CONTENT_DIR);
    Orvanta::init(OrvantaConfig{});
  }
  void TearDown() override {
    Orvanta::resetForTests();
    Log::SetEcho(true);
  }
};

}  // namespace

TEST(RaceLogicRulesRanking, HighestProgressFirstAndTiesKeepTheirOrder) {
  Racer a{"a", 0.2f}, b{"b", 0.5f}, c{"c", 0.5f}, d{"d", 0.9f}, e{"e", 0.2f};
  // The vector points at the locals, so a later change to c.raceProgress is seen by the next pass
  // without rebuilding it.
  std::vector<Racer*> racers{&a, &b, &c, &d, &e};
  RaceLogicRules::OrderByProgress(racers);
  EXPECT_EQ(Names(racers), (std::vector<std::string>{"d", "b", "c", "a", "e"}));
  // The next pass starts from this order: c overtaking b by a hair swaps them; equal again
  // keeps the order of the pass before.
  c.raceProgress = 0.5001f;
  RaceLogicRules::OrderByProgress(racers);
  EXPECT_EQ(Names(racers), (std::vector<std::string>{"d", "c", "b", "a", "e"}));
  c.raceProgress = 0.5f;
  RaceLogicRules::OrderByProgress(racers);
  EXPECT_EQ(Names(racers), (std::vector<std::string>{"d", "c", "b", "a", "e"}));
}

TEST_F(PlaceTextTest, PlaceStringsCarryTheLocalizedSuffixInASmallerSize) {
  const std::vector<std::string> strings = RaceLogicRules::PlaceStrings(6);
  // Fatal on purpose: with fewer entries, strings[5] below would read past the end.
  ASSERT_EQ(strings.size(), 6u);
  EXPECT_EQ(strings[0], "1<size=50>st</size>");
  EXPECT_EQ(strings[1], "2<size=50>nd</size>");
  EXPECT_EQ(strings[2], "3<size=50>rd</size>");
  EXPECT_EQ(strings[5], "6<size=50>th</size>");
  // The second argument becomes the size in the tag. 11 takes "th" although it ends in 1, while 22
  // takes "nd".
  EXPECT_EQ(RaceLogicRules::PlaceText(11, 30), "11<size=30>th</size>");
  EXPECT_EQ(RaceLogicRules::PlaceText(22, 30), "22<size=30>nd</size>");
}

TEST(RaceLogicRulesParking, SpotsBeyondTheFinishCentre) {
  // A fixed seed makes the 500 draws the same on every run.
  Random random(5);
  for (int i = 0; i < 500; ++i) {
    const Vec3 t = RaceLogicRules::ParkingTarget(false, 1000.0f, random);
    EXPECT_GE(t.x, -8.0f);
    EXPECT_LE(t.x, 8.0f);
    EXPECT_GE(t.z, 1006.0f);
    EXPECT_LE(t.z, 1030.0f);
    EXPECT_EQ(t.y, 0.0f);
  }
  // With true the spot is the finish centre itself, with no sideways or forward offset.
  EXPECT_EQ(RaceLogicRules::ParkingTarget(true, 1000.0f, random), Vec3(0.0f, 0.0f, 1000.0f));
}

TEST(RaceLogicRulesParking, HeadingAndThrottleTowardTheSpot) {
  const Vec3 at(0.0f, 3.0f, 0.0f);
  EXPECT_NEAR(RaceLogicRules::HeadingToward(at, Vec3(0, 0, 10)), 0.0f, 1e-4f);   // straight on
  EXPECT_NEAR(RaceLogicRules::HeadingToward(at, Vec3(10, 0, 0)), 90.0f, 1e-4f);  // to the right
  EXPECT_NEAR(RaceLogicRules::HeadingToward(at, Vec3(-10, 0, 0)), -90.0f, 1e-4f);
  // Straight back may come out as 180 or -180, so only the magnitude is checked.
  EXPECT_NEAR(std::fabs(RaceLogicRules::HeadingToward(at, Vec3(0, 0, -10))), 180.0f, 1e-4f);
  EXPECT_FLOAT_EQ(RaceLogicRules::PlanarDistance(at, Vec3(3, -40, 4)), 5.0f);  // height is ignored
  // The three points lie on (distance - 2) / 2: 3.5 gives 0.75, and the throttle reaches zero at
  // 2.
  EXPECT_FLOAT_EQ(RaceLogicRules::ParkingThrottle(5.0f), 1.5f);
  EXPECT_FLOAT_EQ(RaceLogicRules::ParkingThrottle(3.5f), 0.75f);
  EXPECT_FLOAT_EQ(RaceLogicRules::ParkingThrottle(2.0f), 0.0f);
}

TEST(RaceLogicRulesResults, CoinsArePlainDecimalsToAFloatsSevenDigits) {
  struct Case {
    float coins;
    const char* text;
  };
  const Case cases[] = {
      {0.0f, "0"},
      {41.0f, "41"},
      {41.5f, "41.5"},
      {0.25f, "0.25"},
      {1000000.0f, "1000000"},      // never "1e+06"
      {12345678.0f, "12345678"},    // the whole part in full past seven digits
      {1234.5678f, "1234.568"},     // seven significant digits
      {999999.94f, "999999.9"},
      {13.000001f, "13"},           // float noise is not shown
      {3.0e9f, "3000000000"},
  };
  // The expected text is added to a failure message to show which row broke.
  for (const Case& c : cases) EXPECT_EQ(RaceLogicRules::CoinText(c.coins), c.text) << c.text;
}
