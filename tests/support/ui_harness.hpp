#pragma once
// An engine with a headless 540×960 screen, scripted pointer input and the UI system
// installed, for tests of widgets and of what is built on them.
#include <cstdint>

#include "engine/input/input_script.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/scene/engine.hpp"
#include "engine/ui/ui_system.hpp"

namespace velora::test {

class UiHarness {
 public:
  static constexpr int WIDTH = 540;
  static constexpr int HEIGHT = 960;
  static constexpr float FRAME_TIME = 1.0f / 60.0f;

  // `drawList` Skipped: the UI system as the headless runner makes it, batching nothing.
  explicit UiHarness(UiSystem::DrawList drawList = UiSystem::DrawList::Built);
  ~UiHarness();

  Scene& scene() { return engine.scene(); }
  // Runs `frames` frames, the script read at the platform's frame count.
  void Run(int frames);
  uint64_t frame() const { return platform.frame(); }
  // A tap (down this coming frame, up the next) at canvas point `canvasPoint` of a 1080×1920
  // canvas (the default canvas on this screen), then runs the two frames.
  void TapCanvas(const Vec2& canvasPoint);
  static Vec2 CanvasToPixels(const Vec2& canvasPoint);

  Engine engine;
  HeadlessPlatform platform{FRAME_TIME, WIDTH, HEIGHT};
  UiSystem ui;  // made after the platform, with the harness's draw list choice
  InputScript script;
};

}  // namespace velora::test
