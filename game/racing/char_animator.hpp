#pragma once
// The rider's animation helper on its model: after the state machine has posed the bones it
// leans the rider into the pawn's turn ("TurnAmount") and runs a running rider's stride at the
// pawn's speed ("SpeedZ"). It also receives the clips' "MeleeAttack" events, which need
// nothing done.
#include "engine/scene/component.hpp"

namespace velora {

class CharSkin;
class Pawn;
class Transform;

class CharAnimator : public ComponentOf<CharAnimator> {
 public:
  // Degrees the hips roll per unit of "TurnAmount".
  static constexpr float LEAN_PER_TURN = 6.0f;

  CharSkin* ownerSkin = nullptr;
  Pawn* ownerPawn = nullptr;

  CharAnimator() = default;
  CharAnimator(const CharAnimator& other) : ComponentOf<CharAnimator>(other) {}

  void MeleeAttack() {}
  // The lean and the stride for the animator's current values; LateUpdate calls it.
  void Apply();

 protected:
  void Start() override;
  void LateUpdate() override { Apply(); }

 private:
  Transform* hips_ = nullptr;
  int listener_ = 0;
};

}  // namespace velora
