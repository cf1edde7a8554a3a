#pragma once
// The frame clock. The engine loop advances it; game code reads it. Scaled values follow
// timeScale, unscaled values are real (or, headless, simulated real) time.
#include <cstdint>

namespace velora {

struct TimeState {
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  double time = 0.0;
  double unscaledTime = 0.0;
  double fixedTime = 0.0;
  float fixedDeltaTime = 1.0f / 60.0f;
  float timeScale = 1.0f;
  uint64_t frameCount = 0;
  bool inFixedStep = false;
  double fixedAccumulator = 0.0;
  int targetFrameRate = -1;  // frames per second the game asks for; -1: the platform's default
};

class Time {
 public:
  static float deltaTime() { return state_.inFixedStep ? state_.fixedDeltaTime : state_.deltaTime; }
  static float unscaledDeltaTime() { return state_.unscaledDeltaTime; }
  static double time() { return state_.inFixedStep ? state_.fixedTime : state_.time; }
  static double unscaledTime() { return state_.unscaledTime; }
  static double fixedTime() { return state_.fixedTime; }
  static float fixedDeltaTime() { return state_.fixedDeltaTime; }
  static float timeScale() { return state_.timeScale; }
  static uint64_t frameCount() { return state_.frameCount; }
  static bool inFixedStep() { return state_.inFixedStep; }

  static void SetTimeScale(float scale) { state_.timeScale = scale < 0.0f ? 0.0f : scale; }
  static void SetFixedDeltaTime(float step) { state_.fixedDeltaTime = step > 0.0f ? step : state_.fixedDeltaTime; }
  // A request to a window backend that paces its frames; the headless backend's frame time
  // stays fixed.
  static int targetFrameRate() { return state_.targetFrameRate; }
  static void SetTargetFrameRate(int framesPerSecond) { state_.targetFrameRate = framesPerSecond; }

  // Engine loop only.
  using State = TimeState;
  static State& Mutable() { return state_; }
  static void Reset() { state_ = State{}; }

 private:
  static inline State state_{};
};

}  // namespace velora
