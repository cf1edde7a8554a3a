/*
 * Stands in for a renderer by recording frames and draws, and returns prepared or flat-coloured
 * images instead of drawing.
 */
#include "support/recording_render_device.hpp"

namespace velora::test {

void RecordingRenderDevice::BeginFrame(const FrameUniforms& f) {
  if (inOffscreen) offscreenPictures.back().frames.push_back(f);
  frame = f;
  // Draws are kept for one frame, so an offscreen picture ends up with those of its last frame.
  draws.clear();
  ++framesBegun;
}

bool RecordingRenderDevice::ReadPixels(Image& out) {
  if (pixels.empty()) return false;
  out = pixels;
  return true;
}

bool RecordingRenderDevice::BeginOffscreen(int width, int height) {
  if (!offscreenTargets) return false;
  offscreenPictures.push_back(Offscreen{width, height, {}, {}});
  inOffscreen = true;
  return true;
}

bool RecordingRenderDevice::EndOffscreen(Image& out) {
  if (!inOffscreen) return false;
  inOffscreen = false;
  Offscreen& picture = offscreenPictures.back();
  picture.draws = draws;
  out = Image(picture.width, picture.height);
  // Fills the picture with the first frame's clear colour, or black without a frame. A channel of
  // 0.5 becomes 127, as the cast truncates.
  const Vec4 clear = picture.frames.empty() ? Vec4(0.0f) : picture.frames.front().clearColor;
  for (size_t i = 0; i < out.rgba.size(); i += 4) {
    out.rgba[i] = static_cast<uint8_t>(clear.x * 255.0f);
    out.rgba[i + 1] = static_cast<uint8_t>(clear.y * 255.0f);
    out.rgba[i + 2] = static_cast<uint8_t>(clear.z * 255.0f);
    out.rgba[i + 3] = 255;
  }
  return true;
}

}  // namespace velora::test
