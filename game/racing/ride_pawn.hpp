#pragma once
// A pawn with the plainest control there is: hold the throttle and steer toward the centre of
// the floor (or hold a given heading). The headless runner's --ride and the pawn tests drive
// it; it takes part in the race like any pawn but has no driver's decisions.
#include "game/racing/pawn.hpp"

namespace velora {

class RidePawn : public ComponentOf<RidePawn, Pawn> {
 public:
  float throttle = 1.0f;        // Accelerate multiplier; 0 coasts
  bool steerToCentre = true;    // else directionTarget is `heading`
  float heading = 0.0f;
  // Which racer of the track this pawn stands in for, until the player's controls and the
  // opponents' driver exist.
  bool actsAsPlayer = false;
  bool actsAsOpponent = false;
  bool zDampingWithLerp = false;  // the drag the track asked an opponent for

  bool IsPlayer() const override { return actsAsPlayer; }
  bool IsOpponent() const override { return actsAsOpponent; }
  void SetZDamping(bool setWithLerp) override { zDampingWithLerp = setWithLerp; }

  // The control of one step, between the base step and the speed limit.
  void Control(float dt);

 protected:
  void FixedUpdate() override;
};

}  // namespace velora
