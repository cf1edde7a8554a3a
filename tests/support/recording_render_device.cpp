#include "support/recording_render_device.hpp"

namespace velora::test {

void RecordingRenderDevice::BeginFrame(const FrameUniforms& f) {
  frame = f;
  draws.clear();
  ++framesBegun;
}

bool RecordingRenderDevice::ReadPixels(Image& out) {
  if (pixels.empty()) return false;
  out = pixels;
  return true;
}

}  // namespace velora::test
