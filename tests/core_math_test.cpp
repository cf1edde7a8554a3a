/*
 * Checks the interpolation, angle and rotation helpers and the seeded random generator. Most
 * results are compared with a small tolerance, but the Euler product and the two equally seeded
 * generators must agree exactly, because replays depend on identical bits.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math.hpp"
#include "engine/core/random.hpp"

using namespace velora;

TEST(MathTest, InterpolationClampsItsFactor) {
  struct Case { float a, b, t, expected; };
  const Case cases[] = {{0, 10, 0.5f, 5}, {0, 10, -1, 0}, {0, 10, 2, 10}, {10, 0, 0.25f, 7.5f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(math::Lerp(c.a, c.b, c.t), c.expected);
  EXPECT_FLOAT_EQ(math::InverseLerp(0, 10, 15), 1.0f);
  EXPECT_FLOAT_EQ(math::InverseLerpUnclamped(0, 10, 15), 1.5f);
  // Equal ends leave no span to divide by; the answer is 0.
  EXPECT_FLOAT_EQ(math::InverseLerp(3, 3, 5), 0.0f);
}

TEST(MathTest, AnglesGoTheShortWayRound) {
  EXPECT_FLOAT_EQ(math::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(math::DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(math::DeltaAngle(0, 180), 180);
  // The result is not wrapped: half of the 20 degrees from 350 to 10 gives 360, not 0.
  EXPECT_FLOAT_EQ(math::LerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(math::SmoothCurve(2, 0.5f), 1.0f);
  EXPECT_FLOAT_EQ(math::SmoothCurve(2, 3), 2.0f);
}

TEST(MathTest, EulerAppliesRollThenPitchThenYaw) {
  const Quat q = math::Euler(90, 90, 90);
  // Roll 90 about z sends +x to +y; pitch 90 about x sends +y to +z; yaw 90 about y sends +z to +x.
  const Vec3 v = q * Vec3(1, 0, 0);
  EXPECT_NEAR(v.x, 1, 1e-5);
  EXPECT_NEAR(v.y, 0, 1e-5);
  EXPECT_NEAR(v.z, 0, 1e-5);
  const Vec3 back = math::EulerAngles(math::Euler(20, 30, 40));
  EXPECT_NEAR(back.x, 20, 1e-3);
  EXPECT_NEAR(back.y, 30, 1e-3);
  EXPECT_NEAR(back.z, 40, 1e-3);
}

TEST(MathTest, EulerIsTheProductOfItsAxisTurnsToTheBit) {
  // Races replay only if Euler gives the very bits of the three AngleAxis turns it stands for:
  // zero, negative zero and tiny angles too.
  const float angles[] = {0.0f, -0.0f, 90.0f, -90.0f, 33.7f, -179.9f, 180.0f, 359.5f, 1e-7f, -720.25f};
  for (const float pitch : angles)
    for (const float yaw : angles)
      for (const float roll : {0.0f, -0.0f, 12.5f, -45.0f}) {
        // The rightmost factor turns the vector first, so roll comes before pitch and pitch before
        // yaw.
        const Quat expected = math::AngleAxis(yaw, Vec3(0, 1, 0)) * math::AngleAxis(pitch, Vec3(1, 0, 0)) *
                              math::AngleAxis(roll, Vec3(0, 0, 1));
        const Quat q = math::Euler(pitch, yaw, roll);
        for (int i = 0; i < 4; ++i) {
          // 0.0 and -0.0 compare equal, so the sign bit needs a check of its own.
          EXPECT_EQ(std::signbit(q[i]), std::signbit(expected[i])) << pitch << " " << yaw << " " << roll << " part " << i;
          EXPECT_EQ(q[i], expected[i]) << pitch << " " << yaw << " " << roll << " part " << i;
        }
      }
}

TEST(RandomTest, RangesAndSeeds) {
  Random r(7);
  bool sawLow = false;
  for (int i = 0; i < 2000; ++i) {
    // The integer range leaves out its upper end, so only 3, 4 and 5 may come; the float range
    // below may reach its end.
    const int v = r.Range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6);
    sawLow |= v == 3;
    const float f = r.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    const float u = r.Value01();
    ASSERT_LT(u, 1.0f);
    ASSERT_NEAR(glm::length(r.OnUnitSphere()), 1.0f, 1e-4);
  }
  EXPECT_TRUE(sawLow);
  // An empty range returns its lower bound.
  EXPECT_EQ(r.Range(4, 4), 4);
  Random a(99), b(99);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.NextUInt(), b.NextUInt());
}
