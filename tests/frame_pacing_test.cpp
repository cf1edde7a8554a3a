#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/frame_pacing.hpp"

using namespace velora;

namespace {
using Mode = FramePacing::Mode;

TEST(FramePacingTest, VsyncOnlyWhereTheDisplayReachesTheTargetElseWaitedToOneOverTarget) {
  constexpr double BOT_FRAME = 1.0 / 60.0;
  struct Case {
    const char* name;
    FramePacing::Request request;
    Mode mode;
    int target;
    double minFrameSeconds;
  };
  const Case cases[] = {
      // target, refresh, vsync available, uncapped, least frame
      {"60 Hz display below a 120 target: waited", {120, 60, true, false, 0.0}, Mode::Wait, 120, 1.0 / 120},
      {"120 Hz display at a 120 target: vsync", {120, 120, true, false, 0.0}, Mode::Vsync, 120, 0.0},
      {"144 Hz display above a 120 target: vsync", {120, 144, true, false, 0.0}, Mode::Vsync, 120, 0.0},
      {"unknown refresh (virtual display): waited", {120, 0, true, false, 0.0}, Mode::Wait, 120, 1.0 / 120},
      {"display refused vsync: waited", {120, 144, false, false, 0.0}, Mode::Wait, 120, 1.0 / 120},
      {"a 30 target on a 60 Hz display: vsync", {30, 60, true, false, 0.0}, Mode::Vsync, 30, 0.0},
      {"no target, 60 Hz display: vsync at its refresh", {-1, 60, true, false, 0.0}, Mode::Vsync, 60, 0.0},
      {"no target, unknown refresh: the default rate waited", {-1, 0, true, false, 0.0}, Mode::Wait,
       FramePacing::DEFAULT_FRAME_RATE, 1.0 / FramePacing::DEFAULT_FRAME_RATE},
      {"target 0 counts as none", {0, 0, true, false, 0.0}, Mode::Wait, FramePacing::DEFAULT_FRAME_RATE,
       1.0 / FramePacing::DEFAULT_FRAME_RATE},
      {"the bot's frames are kept under vsync", {120, 144, true, false, BOT_FRAME}, Mode::Vsync, 120, BOT_FRAME},
      {"the bot's frames outlast a 120 target's wait", {120, 60, true, false, BOT_FRAME}, Mode::Wait, 120, BOT_FRAME},
      {"a 30 target outlasts the bot's frames", {30, 0, true, false, BOT_FRAME}, Mode::Wait, 30, 1.0 / 30},
      {"uncapped: neither vsync nor a wait", {120, 144, true, true, 0.0}, Mode::Uncapped, 0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FramePacing pacing = FramePacing::Choose(c.request);
    EXPECT_EQ(pacing.mode, c.mode);
    EXPECT_EQ(pacing.vsync(), c.mode == Mode::Vsync);
    EXPECT_EQ(pacing.targetFrameRate, c.target);
    EXPECT_DOUBLE_EQ(pacing.minFrameSeconds, c.minFrameSeconds);
  }
}

TEST(FramePacingTest, DescribesTheTargetBesideHowItIsHeld) {
  EXPECT_EQ(FramePacing::Choose({120, 60, true, false, 0.0}).Describe(), "120 fps target, waited");
  EXPECT_EQ(FramePacing::Choose({120, 144, true, false, 0.0}).Describe(), "120 fps target, vsync");
  EXPECT_EQ(FramePacing::Choose({120, 144, true, true, 0.0}).Describe(), "uncapped");
}

// The waiting limiter's deadlines: a late wake-up is taken from the next wait, so the mean frame
// is the period; a frame a whole period late starts the schedule again from now.
TEST(FramePacingTest, DeadlinesKeepTheMeanFrameAtThePeriodAndDropAStall) {
  constexpr double PERIOD = 10.0;
  struct Case {
    const char* name;
    double lastDeadline;
    double now;
    double next;
  };
  const Case cases[] = {
      {"frame done early: one period after the last deadline", 100.0, 103.0, 110.0},
      {"woke late last time: still one period after the deadline", 100.0, 101.5, 110.0},
      {"frame ran past its deadline: no wait, the next one keeps the schedule", 100.0, 115.0, 110.0},
      {"frame a whole period late: from now, no burst of catch-up frames", 100.0, 125.0, 125.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(FramePacing::NextDeadline(c.lastDeadline, c.now, PERIOD), c.next);
  }
  // A limiter that oversleeps every wait by 3 % of the period still averages the period.
  double deadline = 0.0;
  double clock = 0.0;
  constexpr int FRAMES = 1000;
  for (int i = 0; i < FRAMES; ++i) {
    clock += 0.4 * PERIOD;  // the frame's work
    deadline = FramePacing::NextDeadline(deadline, clock, PERIOD);
    if (deadline > clock) clock = deadline + 0.03 * PERIOD;  // the sleep wakes late
  }
  EXPECT_NEAR(clock / FRAMES, PERIOD, 0.001 * PERIOD);
}

// A loop with frames of its own length never gets a shorter one, even right after a frame that
// ran late (where the schedule alone would catch up with a short frame).
TEST(FramePacingTest, ALoopsOwnFrameLengthIsNeverCutShort) {
  constexpr double PERIOD = 10.0;
  // The frame began at 100 and ran to 115, past its deadline of 110: the schedule says 120,
  // only 5 after the next frame begins at 115; the least frame of 10 holds it to 125.
  EXPECT_DOUBLE_EQ(FramePacing::NextDeadline(100.0, 115.0, PERIOD), 110.0);
  EXPECT_DOUBLE_EQ(FramePacing::NextDeadline(110.0, 115.0, PERIOD, 115.0, PERIOD), 125.0);
  // No least frame: the schedule alone.
  EXPECT_DOUBLE_EQ(FramePacing::NextDeadline(110.0, 115.0, PERIOD, 115.0, 0.0), 120.0);
  // Frames that alternate long and short work: every frame still lasts the least at the least.
  double deadline = 0.0;
  double clock = 0.0;
  double shortest = 1e9;
  for (int i = 0; i < 100; ++i) {
    const double start = clock;
    clock += (i % 2 == 0) ? 1.5 * PERIOD : 0.2 * PERIOD;
    deadline = FramePacing::NextDeadline(deadline, clock, PERIOD, start, PERIOD);
    if (deadline > clock) clock = deadline;
    shortest = std::min(shortest, clock - start);
  }
  EXPECT_GE(shortest, PERIOD);
}
}  // namespace
