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

  // Off-screen targets when `offscreenTargets`: the picture is the size asked for, filled with
  // the first frame's clear colour, and the draws of the picture are kept apart.
  bool BeginOffscreen(int width, int height) override;
  bool EndOffscreen(Image& out) override;
  bool offscreenTargets = true;
  struct Offscreen {
    int width = 0;
    int height = 0;
    std::vector<FrameUniforms> frames;  // the camera's, then the additional one's
    std::vector<DrawCommand> draws;
  };
  std::vector<Offscreen> offscreenPictures;
  bool inOffscreen = false;

  FrameUniforms frame;
  std::vector<DrawCommand> draws;  // of the current frame
  int framesBegun = 0;
  int framesEnded = 0;
  Image pixels;
};

}  // namespace velora::test
