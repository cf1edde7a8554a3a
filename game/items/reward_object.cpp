/*
 * Finds the animator on the marker's own object at wake-up, unless one is already assigned, and
 * exposes its state machine.
 */
#include "game/items/reward_object.hpp"

#include "engine/anim/animator_component.hpp"
#include "engine/scene/game_object.hpp"

namespace velora {

void RewardObject::Awake() {
  if (!animator) animator = gameObject().GetComponent<AnimatorComponent>();
}

Animator* RewardObject::stateMachine() const { return animator ? &animator->animator() : nullptr; }

}  // namespace velora
