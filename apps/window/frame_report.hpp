#pragma once
// Prints the frame time, draw calls and triangles about once a second (--fps).
#include "engine/render/render_stats.hpp"

namespace velora {

class FrameReport {
 public:
  void Add(float frameSeconds, const RenderStats& stats);

 private:
  float seconds_ = 0.0f;
  int frames_ = 0;
};

}  // namespace velora
