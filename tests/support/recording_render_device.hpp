#pragma once
// A render device that draws nothing and keeps what it was asked to draw, so tests can check
// the renderer's culling, batching, sorting and statistics without a GL context.
#include <vector>

#include "engine/render/render_device.hpp"

namespace velora::test {

class RecordingRenderDevice : public RenderDevice {
 public:
  void BeginFrame(const FrameUniforms& frame) override;
  void Draw(const DrawCommand& command) override { draws.push_back(command); }
  void EndFrame() override { ++framesEnded; }
  // Gives `pixels` when set (not empty), otherwise reports no pixels.
  bool ReadPixels(Image& out) override;

  FrameUniforms frame;
  std::vector<DrawCommand> draws;  // of the current frame
  int framesBegun = 0;
  int framesEnded = 0;
  Image pixels;
};

}  // namespace velora::test
