/*
 * Joins the engine, a headless platform, scripted input and the UI, then steps them together. The
 * shared Input state is reset at both ends so no pointer state passes between tests.
 */
#include "support/ui_harness.hpp"

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"

namespace velora::test {

UiHarness::UiHarness(UiSystem::DrawList drawList) : ui(nullptr, drawList) {
  Time::Reset();
  Input::State().Reset();
  Input::State().SetScreenSize(WIDTH, HEIGHT);
  platform.SetScript(&script);
  ui.Install(engine, platform);
}

UiHarness::~UiHarness() { Input::State().Reset(); }

void UiHarness::Run(int frames) {
  for (int i = 0; i < frames; ++i) {
    if (!platform.BeginFrame()) return;
    engine.Frame(platform.FrameDelta());
    platform.EndFrame();
  }
}

Vec2 UiHarness::CanvasToPixels(const Vec2& p) {
  const float scale = static_cast<float>(WIDTH) / 1080.0f;
  // The scale is 540 / 1080 = 0.5 and y is flipped, so canvas point (100, 200) becomes pixel (50,
  // 860).
  return Vec2(p.x * scale, static_cast<float>(HEIGHT) - p.y * scale);
}

void UiHarness::TapCanvas(const Vec2& canvasPoint) {
  const Vec2 px = CanvasToPixels(canvasPoint);
  script.Tap(platform.frame(), px.x, px.y);
  Run(2);
}

}  // namespace velora::test
