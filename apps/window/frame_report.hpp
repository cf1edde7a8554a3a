#pragma once
// Prints about once a second (--fps): the mean frame time beside the pacing aimed at (the
// target frame rate and vsync or waiting, or uncapped), the process's CPU time per frame (all
// its threads: Mesa's rasterizer threads too, so it holds under a busy machine where frames per
// second do not), the mean time of the renderer's own
// work, the last frame's draw calls and triangles and the most of any frame in that second, and
// the UI's part: its draw calls (the last frame's, the most) and its mean CPU time.
#include <ctime>

#include "engine/platform/frame_pacing.hpp"
#include "engine/render/render_stats.hpp"

namespace velora {

class UiSystem;

class FrameReport {
 public:
  void Add(float frameSeconds, const FramePacing& pacing, const RenderStats& stats, const UiSystem& ui);

 private:
  float seconds_ = 0.0f;
  std::clock_t cpuStart_ = -1;
  double renderMilliseconds_ = 0.0;
  int frames_ = 0;
  int maxDrawCalls_ = 0;
  long maxTriangles_ = 0;
  double uiMilliseconds_ = 0.0;
  int maxUiDrawCalls_ = 0;
};

}  // namespace velora
