/*
 * Advances a scene frame by frame and, while it lives, stands as the current engine with its scene
 * and manager. Frame moves the shared clock first, because hooks read it, and leaves freeing
 * objects to the end.
 */
#include "engine/scene/engine.hpp"

#include <algorithm>

#include "engine/core/time.hpp"

namespace velora {
namespace {
Engine* currentEngine = nullptr;
}

Engine* Engine::Current() { return currentEngine; }

Engine::Engine() : scene_(true), scenes_(scene_) {
  previous_ = currentEngine;
  currentEngine = this;
  Scene::SetActive(&scene_);
  SceneManager::SetCurrent(&scenes_);
}

Engine::~Engine() {
  currentEngine = previous_;
  Scene::SetActive(previous_ ? &previous_->scene_ : nullptr);
  SceneManager::SetCurrent(previous_ ? &previous_->scenes_ : nullptr);
}

void Engine::Frame(float unscaledDelta, bool draw) {
  Time::State& t = Time::Mutable();
  scenes_.SetInFrame(true);
  const float unscaled = std::max(0.0f, unscaledDelta);
  t.unscaledDeltaTime = unscaled;
  t.unscaledTime += unscaled;
  // With the default limit and timeScale 1, a 2-second stall moves `time` by a third of a second
  // but `unscaledTime` by 2.
  t.deltaTime = std::min(unscaled, maximumDeltaTime) * t.timeScale;
  t.time += t.deltaTime;
  ++t.frameCount;

  scene_.RunStarts();

  t.fixedAccumulator += t.deltaTime;
  const double step = t.fixedDeltaTime;
  // The tolerance still runs a step that rounding left just short; any remainder carries over to
  // the next frame.
  while (step > 0.0 && t.fixedAccumulator + 1e-9 >= step) {
    t.fixedAccumulator -= step;
    t.fixedTime += step;
    t.inFixedStep = true;
    scene_.RunFixedUpdate();
    for (auto& hook : fixedHooks_) hook(static_cast<float>(step));
    scene_.sequences().Run(SequenceRunner::Phase::FixedStep);
    scene_.RunLateFixedUpdate();
    t.inFixedStep = false;
    scene_.RunStarts();
  }

  scene_.RunUpdate();
  scene_.sequences().Run(SequenceRunner::Phase::Frame);
  scene_.RunLateUpdate();
  for (auto& hook : frameHooks_) hook();
  if (draw)
    for (auto& hook : renderHooks_) hook();
  scene_.sequences().Run(SequenceRunner::Phase::EndOfFrame);
  scene_.RunDelayedDestroys(t.time);
  scene_.FlushDestroyed();
  scenes_.SetInFrame(false);
  scenes_.ProcessPending();
}

}  // namespace velora
