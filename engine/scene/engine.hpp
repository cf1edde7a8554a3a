#pragma once
// Runs frames in the fixed order: starts, fixed steps (FixedUpdate, physics hooks, fixed-step
// sequences, LateFixedUpdate), frame updates, frame and timed sequences, late updates, render hooks,
// end-of-frame sequences, destruction, pending scene loads.
#include <functional>
#include <vector>

#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"

namespace velora {

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Scene& scene() { return scene_; }
  SceneManager& scenes() { return scenes_; }

  // One frame of `unscaledDelta` seconds of real (or simulated) time. Without `draw` the
  // render hooks are left out: a frame that is played but not shown, as when a slow window
  // plays several short frames for each picture it draws.
  void Frame(float unscaledDelta, bool draw = true);

  // Called after FixedUpdate in every fixed step with the step length (the physics world).
  using StepHook = std::function<void(float)>;
  void AddFixedStepHook(StepHook hook) { fixedHooks_.push_back(std::move(hook)); }
  // Called after late updates (rendering and UI).
  using FrameHook = std::function<void()>;
  void AddRenderHook(FrameHook hook) { renderHooks_.push_back(std::move(hook)); }
  // Called after late updates in every frame, drawn or not, before the render hooks (the
  // UI's pointer handling, which must see every frame's presses).
  void AddFrameHook(FrameHook hook) { frameHooks_.push_back(std::move(hook)); }

  // A frame's scaled time never exceeds this, so a stall cannot start a spiral of fixed steps.
  float maximumDeltaTime = 1.0f / 3.0f;

  static Engine* Current();

 private:
  Scene scene_;
  SceneManager scenes_;
  std::vector<StepHook> fixedHooks_;
  std::vector<FrameHook> renderHooks_;
  std::vector<FrameHook> frameHooks_;
  Engine* previous_ = nullptr;
};

}  // namespace velora
