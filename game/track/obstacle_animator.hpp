#pragma once
#include <string>

#include "game/track/track_element.hpp"

namespace velora {

class Animator;

// A moving obstacle: its state machine runs in an AnimatorComponent on the object or below
// it (the animator binds to it when the obstacle wakes, unless one was given), and the
// player's approach along the track fires its trigger once.
class ObstacleAnimator : public ComponentOf<ObstacleAnimator, TrackElement> {
 public:
  ObstacleAnimator() = default;
  // A clone binds to its own tree's animator, never to the original's.
  ObstacleAnimator(const ObstacleAnimator& other);

  Animator* animator = nullptr;
  float animationOffset = 0.0f;
  std::string playTriggerWhenNear;
  float triggerDistance = 50.0f;
  bool triggered = false;

  // Fires the trigger once, when the player (at `playerPosition` along the track) comes within
  // triggerDistance of it.
  void Refresh(float playerPosition);
  void Trigger();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
};

}  // namespace velora
