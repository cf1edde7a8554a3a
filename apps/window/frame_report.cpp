#include "frame_report.hpp"

#include <cstdio>

namespace velora {

void FrameReport::Add(float frameSeconds, const RenderStats& stats) {
  seconds_ += frameSeconds;
  ++frames_;
  if (seconds_ < 1.0f) return;
  const float ms = 1000.0f * seconds_ / static_cast<float>(frames_);
  std::printf("frame %.2f ms (%.1f fps), %d draw calls, %ld triangles\n", static_cast<double>(ms),
              static_cast<double>(frames_) / static_cast<double>(seconds_), stats.drawCalls, stats.triangles);
  std::fflush(stdout);
  seconds_ = 0.0f;
  frames_ = 0;
}

}  // namespace velora
