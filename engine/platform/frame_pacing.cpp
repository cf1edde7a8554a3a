/*
 * Picks a pacing mode from a request and works out deadlines for waited frames. It reads no clock
 * or display: callers pass in times and refresh rate, and act on the result.
 */
#include "engine/platform/frame_pacing.hpp"

#include <algorithm>
#include <cstdio>

namespace velora {

FramePacing FramePacing::Choose(const Request& request) {
  FramePacing pacing;
  if (request.uncapped) {
    pacing.mode = Mode::Uncapped;
    pacing.targetFrameRate = 0;
    pacing.minFrameSeconds = request.leastFrameSeconds;
    return pacing;
  }
  const bool asked = request.targetFrameRate > 0;
  pacing.targetFrameRate = asked ? request.targetFrameRate : DEFAULT_FRAME_RATE;
  // Asking for 120 on a 60 Hz display gives Wait at 1/120 s; asking for none on a 90 Hz one gives
  // Vsync with a target of 90.
  const bool displayPaces = request.vsyncAvailable && request.displayRefreshRate > 0 &&
                            (!asked || request.displayRefreshRate >= request.targetFrameRate);
  if (displayPaces) {
    pacing.mode = Mode::Vsync;
    pacing.targetFrameRate = asked ? request.targetFrameRate : request.displayRefreshRate;
    pacing.minFrameSeconds = request.leastFrameSeconds;
  } else {
    pacing.mode = Mode::Wait;
    // The longer length wins: a target of 60 with a least length of 1/30 s waits 1/30 s.
    pacing.minFrameSeconds = std::max(1.0 / pacing.targetFrameRate, request.leastFrameSeconds);
  }
  return pacing;
}

double FramePacing::NextDeadline(double lastDeadline, double now, double period) {
  const double next = lastDeadline + period;
  // With a last deadline of 100 and a period of 16, next is 116. At 130 it stays 116, already
  // past, so the lag is made up; at 140 the lag is 24, so counting restarts from 140.
  return now - next > period ? now : next;
}

double FramePacing::NextDeadline(double lastDeadline, double now, double period, double frameStart,
                                 double leastFrameSeconds) {
  // All five values must share one unit; SdlPlatform passes clock ticks.
  return std::max(NextDeadline(lastDeadline, now, period), frameStart + leastFrameSeconds);
}

std::string FramePacing::Describe() const {
  if (mode == Mode::Uncapped) return "uncapped";
  if (mode == Mode::Browser) return "browser-paced";
  char text[64];
  std::snprintf(text, sizeof text, "%d fps target, %s", targetFrameRate, mode == Mode::Vsync ? "vsync" : "waited");
  return text;
}

}  // namespace velora
