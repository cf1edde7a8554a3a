/*
 * Steps numbered frames without a window, filling the shared input state from the script and then
 * the feeder.
 */
#include "engine/platform/headless/headless_platform.hpp"

#include <utility>

#include "engine/input/input.hpp"
#include "engine/render/screen_capture.hpp"

namespace velora {

HeadlessPlatform::HeadlessPlatform(float frameTime, int width, int height)
    : frameTime_(frameTime), width_(width), height_(height) {
  Input::State().SetScreenSize(width, height);
}

bool HeadlessPlatform::BeginFrame() {
  // frame_ counts finished frames, so a limit of 3 runs frames 0, 1 and 2.
  if (frameLimit_ != 0 && frame_ >= frameLimit_) return false;
  InputState& state = Input::State();
  state.BeginFrame();
  if (script_) script_->Apply(frame_, state);
  FeedInput(state, CurrentFrameTime());
  state.EndEvents(CurrentFrameTime());
  return true;
}

void HeadlessPlatform::SetFrameTimes(std::vector<float> times) {
  bool valid = true;
  // Written as t > 0 so that a NaN also rejects the whole list.
  for (const float t : times) valid = valid && t > 0.0f;
  frameTimes_ = valid ? std::move(times) : std::vector<float>{};
}

void HeadlessPlatform::EndFrame() {
  if (ScreenCapture::pending()) ScreenCapture::DiscardPending("the headless backend draws no pixels");
  // Advances last, so input and FrameDelta use the same entry of frameTimes_ within a frame.
  ++frame_;
}

}  // namespace velora
