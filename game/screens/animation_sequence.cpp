/*
 * Plays a list of timed steps as one coroutine, optionally hiding all their objects first.
 */
#include "game/screens/animation_sequence.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/ui/ui_animator.hpp"

namespace velora {

Sequence AnimationSequence::StartAnimation() const {
  if (turnOffObjectsAtStart) {
    for (const AnimationSequenceData& step : sequenceDatas)
      if (step.animator) step.animator->gameObject().SetActive(false);
  }
  // The list is read through `this` across the waits, so the sequence object must stay alive and
  // its list unchanged until the end.
  for (const AnimationSequenceData& step : sequenceDatas) {
    // Delays add up: steps of 0.5 and 0.2 seconds fire at 0.5 and 0.7. A step without an animator
    // still waits and runs its actions.
    co_await WaitSeconds{step.delay};
    if (step.animator) {
      step.animator->gameObject().SetActive(true);
      step.animator->animator().SetTrigger(step.trigger);
    }
    for (const std::function<void()>& action : step.endAction)
      if (action) action();
  }
}

}  // namespace velora
