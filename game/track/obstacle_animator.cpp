/*
 * Fires an obstacle's animation trigger as the player nears. Awake finds the animator, OnEnable
 * writes its offset, and Update reads the player's path position through the owning piece and its
 * track, doing nothing while any of these is unset.
 */
#include "game/track/obstacle_animator.hpp"

#include "engine/anim/animator.hpp"
#include "engine/anim/animator_component.hpp"
#include "engine/scene/game_object.hpp"
#include "game/track/pawn_view.hpp"
#include "game/track/track.hpp"
#include "game/track/track_piece.hpp"

namespace velora {

// The animator is left out on purpose, so it stays null and Awake searches the clone's own tree.
// The triggered flag is copied, so a clone of a fired obstacle will not fire on approach.
ObstacleAnimator::ObstacleAnimator(const ObstacleAnimator& other)
    : ComponentOf<ObstacleAnimator, TrackElement>(other),
      animationOffset(other.animationOffset),
      playTriggerWhenNear(other.playTriggerWhenNear),
      triggerDistance(other.triggerDistance),
      triggered(other.triggered) {}

void ObstacleAnimator::Awake() {
  if (animator) return;
  if (AnimatorComponent* component = gameObject().GetComponentInChildren<AnimatorComponent>(true))
    animator = &component->animator();
}

void ObstacleAnimator::OnEnable() {
  static const int OFFSET = Animator::StringToHash("Offset");
  if (animator) animator->SetFloat(OFFSET, animationOffset);
}

void ObstacleAnimator::Update() {
  // Only while its piece is on: the player's position along the track decides.
  const TrackPiece* piece = ownerTrackPiece;
  const Track* track = piece ? piece->track.get() : nullptr;
  if (track && track->player) Refresh(track->player->position.z);
}

void ObstacleAnimator::Refresh(float playerPosition) {
  // With position 120 and triggerDistance 50, it fires once the player is past 70, and still does
  // if the player is already beyond the obstacle.
  if (!triggered && playerPosition > position - triggerDistance) Trigger();
}

void ObstacleAnimator::Trigger() {
  // Set even without an animator or trigger name, so Refresh makes no second attempt.
  triggered = true;
  if (animator && !playTriggerWhenNear.empty()) animator->SetTrigger(playTriggerWhenNear);
}

}  // namespace velora
