#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/platform/process_memory.hpp"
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

namespace {
class InputReader : public ComponentOf<InputReader> {
 public:
  bool pressed = false;
  bool held = false;
  float horizontal = 0.0f;
  Vec2 pointer{0.0f, 0.0f};

 protected:
  void Update() override {
    pressed = Input::GetMouseButtonDown(0);
    held = Input::GetMouseButton(0);
    horizontal = Input::GetAxis("Horizontal");
    pointer = Input::mousePosition();
  }
};
}  // namespace

// A bot's hand writes through the feeder: the game must read it on the same frame, with the
// edges and the smoothed axes a person's touch and keys give.
TEST(HeadlessPlatformTest, InputFeederActsOnItsFrameAfterTheScriptLikeAPersonsHand) {
  Time::Reset();
  Input::State().Reset();
  Engine engine;
  auto& reader = engine.scene().CreateGameObject("r").AddComponent<InputReader>();
  InputScript script;
  script.Move(0, 10, 20);
  HeadlessPlatform platform(0.1f);
  platform.SetScript(&script);
  uint64_t fed = 0;
  float seconds = 0.0f;
  Vec2 seenBeforeFeeding{-1.0f, -1.0f};
  platform.SetInputFeeder([&](InputState& input, float frameSeconds) {
    if (fed == 0) seenBeforeFeeding = input.pointerPosition();
    seconds = frameSeconds;
    if (fed == 1) {
      input.PointerMove(270, 700);
      input.PointerDown();
      input.KeyDown(InputState::Key::Right);
    }
    if (fed == 3) input.PointerUp();
    ++fed;
  });

  struct Step {
    bool pressed;
    bool held;
    float horizontal;
  };
  // Axis moves toward 1 at AXIS_SENSITIVITY per second of the frame's 0.1 s.
  const float a = InputState::AXIS_SENSITIVITY * 0.1f;
  const Step expected[] = {{false, false, 0.0f}, {true, true, a}, {false, true, 2 * a}, {false, false, 3 * a}};
  for (size_t frame = 0; frame < std::size(expected); ++frame) {
    SCOPED_TRACE(frame);
    ASSERT_TRUE(platform.BeginFrame());
    engine.Frame(platform.FrameDelta());
    platform.EndFrame();
    EXPECT_EQ(reader.pressed, expected[frame].pressed);
    EXPECT_EQ(reader.held, expected[frame].held);
    EXPECT_NEAR(reader.horizontal, expected[frame].horizontal, 1e-5f);
  }
  EXPECT_EQ(seenBeforeFeeding, Vec2(10, 20));  // the script's move came first
  EXPECT_EQ(reader.pointer, Vec2(270, 700));
  EXPECT_FLOAT_EQ(seconds, 0.1f);
  EXPECT_EQ(fed, 4u);

  platform.SetInputFeeder(nullptr);  // nothing feeds now: the key stays as the hand left it
  ASSERT_TRUE(platform.BeginFrame());
  EXPECT_EQ(fed, 4u);
  EXPECT_TRUE(Input::GetKey(InputState::Key::Right));
  Input::State().Reset();
}

// A slow window's frames, replayed: each frame takes its turn in the list, the feeder and the
// keyboard axes see that frame's seconds, and a bad list leaves the fixed frame time.
TEST(HeadlessPlatformTest, FrameTimesTakeTurnsAndReachTheFeederAndTheAxes) {
  Time::Reset();
  Input::State().Reset();
  Engine engine;
  HeadlessPlatform platform(0.01f);
  std::vector<float> fedSeconds;
  platform.SetInputFeeder([&](InputState& input, float frameSeconds) {
    fedSeconds.push_back(frameSeconds);
    input.KeyDown(InputState::Key::Right);
  });
  platform.SetFrameTimes({0.05f, 0.02f, 0.08f});
  const float expected[] = {0.05f, 0.02f, 0.08f, 0.05f, 0.02f};
  float axis = 0.0f;
  for (const float seconds : expected) {
    ASSERT_TRUE(platform.BeginFrame());
    EXPECT_FLOAT_EQ(platform.FrameDelta(), seconds);
    axis = std::min(1.0f, axis + InputState::AXIS_SENSITIVITY * seconds);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), axis, 1e-5f);
    engine.Frame(platform.FrameDelta());
    platform.EndFrame();
  }
  EXPECT_EQ(fedSeconds, std::vector<float>(std::begin(expected), std::end(expected)));
  EXPECT_NEAR(Time::unscaledTime(), 0.22, 1e-5);

  for (const std::vector<float>& bad : {std::vector<float>{}, std::vector<float>{0.03f, 0.0f}, std::vector<float>{-0.02f}}) {
    platform.SetFrameTimes(bad);
    ASSERT_TRUE(platform.BeginFrame());
    EXPECT_FLOAT_EQ(platform.FrameDelta(), 0.01f);
    platform.EndFrame();
  }
  Input::State().Reset();
}

// Pictures and meshes freed after a level's load must not stay resident: a large block goes
// back to the system when freed, even once a large block has been freed before (which makes
// the C library serve the next ones from its heap) and with small blocks made after it.
TEST(ProcessMemoryTest, ALargeBlockFreedGoesBackToTheSystem) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's allocator keeps freed blocks on purpose";
#endif
  ProcessMemory::GiveLargeBlocksBackWhenFreed();
  constexpr size_t BLOCK = 4u << 20;
  constexpr int BLOCKS = 16;
  const auto touch = [](char* block) {
    for (size_t at = 0; at < BLOCK; at += 4096) block[at] = static_cast<char>(at >> 12);
  };
  char* first = static_cast<char*>(std::malloc(BLOCK));
  ASSERT_NE(first, nullptr);
  touch(first);
  std::free(first);

  const int64_t before = ProcessMemory::Read().residentBytes;
  ASSERT_GT(before, 0) << "the system tells the resident memory";
  std::vector<char*> blocks;
  std::vector<char*> small;
  long sum = 0;
  for (int i = 0; i < BLOCKS; ++i) {
    blocks.push_back(static_cast<char*>(std::malloc(BLOCK)));
    ASSERT_NE(blocks.back(), nullptr);
    touch(blocks.back());
    small.push_back(static_cast<char*>(std::malloc(64)));  // pins whatever lies below it
    small.back()[0] = 1;
  }
  for (char* block : blocks) sum += block[BLOCK - 4096];
  const int64_t touched = ProcessMemory::Read().residentBytes;
  EXPECT_GE(touched - before, static_cast<int64_t>(BLOCKS - 2) * static_cast<int64_t>(BLOCK));
  for (char* block : blocks) std::free(block);
  const int64_t after = ProcessMemory::Read().residentBytes;
  for (char* s : small) std::free(s);
  EXPECT_LT(after - before, static_cast<int64_t>(2 * BLOCK)) << "freed blocks are no longer resident (sum " << sum << ")";
}
