#pragma once
// Prints about once a second (--fps): the mean frame time, the mean time of the renderer's own
// work, the last frame's draw calls and triangles and the most of any frame in that second, and
// the UI's part: its draw calls (the last frame's, the most) and its mean CPU time.
#include "engine/render/render_stats.hpp"

namespace velora {

class UiSystem;

class FrameReport {
 public:
  void Add(float frameSeconds, const RenderStats& stats, const UiSystem& ui);

 private:
  float seconds_ = 0.0f;
  double renderMilliseconds_ = 0.0;
  int frames_ = 0;
  int maxDrawCalls_ = 0;
  long maxTriangles_ = 0;
  double uiMilliseconds_ = 0.0;
  int maxUiDrawCalls_ = 0;
};

}  // namespace velora
