#include <gtest/gtest.h>

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/scene/engine.hpp"

using namespace velora;

namespace {
class PressCounter : public ComponentOf<PressCounter> {
 public:
  int presses = 0;
  float lastX = 0;

 protected:
  void Update() override {
    if (Input::GetMouseButtonDown(0)) {
      ++presses;
      lastX = Input::mousePosition().x;
    }
  }
};
}  // namespace

TEST(HeadlessPlatformTest, ScriptedInputReachesComponentsOnItsFrameWithFixedTime) {
  Time::Reset();
  Engine engine;
  auto& counter = engine.scene().CreateGameObject("c").AddComponent<PressCounter>();
  InputScript script;
  script.Tap(3, 100, 200).Tap(7, 300, 200);
  HeadlessPlatform platform(0.02f);
  platform.SetScript(&script);
  platform.SetFrameLimit(10);
  const long frames = RunFrames(engine, platform, nullptr);
  EXPECT_EQ(frames, 10);
  EXPECT_EQ(counter.presses, 2);
  EXPECT_FLOAT_EQ(counter.lastX, 300);
  EXPECT_NEAR(Time::time(), 0.2, 1e-6);
  EXPECT_EQ(platform.ScreenSize(), Vec2(540, 960));
}
