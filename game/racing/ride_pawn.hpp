#pragma once
// A pawn with the plainest control there is: hold the throttle and steer toward the centre of
// the floor (or hold a given heading). When a wall in the middle holds it up, it goes round
// on one side and comes back to the centre once past (the sides alternate). The headless
// runner's --ride and the pawn tests drive it; it takes part in the race like any pawn but
// makes no driver's decisions.
#include "game/racing/pawn.hpp"

namespace velora {

class RidePawn : public ComponentOf<RidePawn, Pawn> {
 public:
  float throttle = 1.0f;        // Accelerate multiplier; 0 coasts
  bool steerToCentre = true;    // else directionTarget is `heading`
  float heading = 0.0f;
  // Seconds of crawling against a wall before going round, and how far across and along.
  static constexpr float STUCK_TIME = 0.4f;
  static constexpr float DETOUR_OFFSET = 14.0f;
  static constexpr float DETOUR_LENGTH = 25.0f;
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

 private:
  float stuckTime_ = 0.0f;
  float detourX_ = 0.0f;      // lateral target while going round
  float detourUntil_ = -1.0f;  // z where the detour ends
  float nextDetourSide_ = 1.0f;
};

}  // namespace velora
