/*
 * Adds up the figures of successive frames and, once they cover a second, prints means and peaks
 * in one line and starts over. Add is meant to be called once per frame, with that frame's own
 * numbers.
 */
#include "frame_report.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/ui/ui_system.hpp"

namespace velora {

void FrameReport::Add(float frameSeconds, const FramePacing& pacing, const RenderStats& stats, const UiSystem& ui) {
  // A negative value means no call yet; CPU time counts from the first one.
  if (cpuStart_ < 0) cpuStart_ = std::clock();
  seconds_ += frameSeconds;
  renderMilliseconds_ += stats.renderMilliseconds;
  ++frames_;
  maxDrawCalls_ = std::max(maxDrawCalls_, stats.drawCalls);
  maxTriangles_ = std::max(maxTriangles_, stats.triangles);
  uiMilliseconds_ += ui.cpuMilliseconds();
  maxUiDrawCalls_ = std::max(maxUiDrawCalls_, ui.drawCalls());
  // Frames of 0.3 s report at the fourth, and the means use the real 1.2 s.
  if (seconds_ < 1.0f) return;
  const double frames = static_cast<double>(frames_);
  const double ms = 1000.0 * static_cast<double>(seconds_) / frames;
  const std::clock_t cpuNow = std::clock();
  const double cpuMs = 1000.0 * static_cast<double>(cpuNow - cpuStart_) / CLOCKS_PER_SEC / frames;
  // Reuses the reading taken before printing, so the report's own CPU cost falls into the next
  // period.
  cpuStart_ = cpuNow;
  std::printf("frame %.2f ms (%.1f fps; %s), CPU %.2f ms, render %.2f ms, %d draw calls, %ld triangles (most in the second: %d, %ld); "
              "UI %d draw calls (most %d), %.3f ms\n",
              ms, frames / static_cast<double>(seconds_), pacing.Describe().c_str(), cpuMs, renderMilliseconds_ / frames, stats.drawCalls, stats.triangles,
              maxDrawCalls_, maxTriangles_, ui.drawCalls(), maxUiDrawCalls_, uiMilliseconds_ / frames);
  std::fflush(stdout);
  seconds_ = 0.0f;
  renderMilliseconds_ = 0.0;
  frames_ = 0;
  maxDrawCalls_ = 0;
  maxTriangles_ = 0;
  uiMilliseconds_ = 0.0;
  maxUiDrawCalls_ = 0;
}

}  // namespace velora
