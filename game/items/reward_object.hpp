#pragma once
// The crown marker a pawn carries over its head while it leads: the pawn shows it with the
// animation trigger "Enable" and hides it with "Disable", switching it off a moment later.
#include "engine/scene/component.hpp"

namespace velora {

class Animator;
class AnimatorComponent;

class RewardObject : public ComponentOf<RewardObject> {
 public:
  static constexpr const char* ENABLE_TRIGGER = "Enable";
  static constexpr const char* DISABLE_TRIGGER = "Disable";

  AnimatorComponent* animator = nullptr;  // on the marker's own object; found when it wakes

  RewardObject() = default;
  RewardObject(const RewardObject& other) : ComponentOf<RewardObject>(other) {}

  // The marker's state machine, or none.
  Animator* stateMachine() const;

 protected:
  void Awake() override;
};

}  // namespace velora
