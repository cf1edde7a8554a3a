#pragma once
// No window, no sound device: a fixed frame time and input from a script, so a run with the
// same seed and script gives the same result. Used by tests, benchmarks and the headless runner.
#include <cstdint>
#include <vector>

#include "engine/input/input_script.hpp"
#include "engine/platform/platform.hpp"

namespace velora {

class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(float frameTime = 1.0f / 60.0f, int width = 540, int height = 960);

  // The script is read each frame (frame 0 is the first), before the input feeder. The
  // script must outlive the platform.
  void SetScript(const InputScript* script) { script_ = script; }
  // Stops after this many frames (0: no limit).
  void SetFrameLimit(uint64_t frames) { frameLimit_ = frames; }
  uint64_t frame() const { return frame_; }
  // Frame i lasts times[i % size] seconds, as a window's measured frames vary (the run stays
  // repeatable). Empty, or any time not above 0: every frame lasts the fixed frame time again.
  void SetFrameTimes(std::vector<float> times);

  bool BeginFrame() override;
  float FrameDelta() override { return CurrentFrameTime(); }
  void EndFrame() override;
  Vec2 ScreenSize() const override { return Vec2(static_cast<float>(width_), static_cast<float>(height_)); }
  bool headless() const override { return true; }

 private:
  float CurrentFrameTime() const {
    return frameTimes_.empty() ? frameTime_ : frameTimes_[frame_ % frameTimes_.size()];
  }

  float frameTime_;
  std::vector<float> frameTimes_;
  int width_;
  int height_;
  const InputScript* script_ = nullptr;
  uint64_t frame_ = 0;
  uint64_t frameLimit_ = 0;
};

}  // namespace velora
