#pragma once
// A pawn with the plainest control there is: hold the throttle and steer toward the centre of
// the floor (or hold a given heading). When a wall in the middle holds it up, it goes round
// on one side and comes back to the centre once past (the sides alternate). The headless
// runner's --ride and the pawn tests drive it; it takes part in the race like any pawn but
// makes no driver's decisions. With `followOpenFloor` it keeps, from the centre outwards, to a
// place with floor under it all along the way ahead (round holes in the middle, onto a
// platform), and in the air it steers for the nearest floor it can come down on.
#include "game/racing/open_floor.hpp"
#include "game/racing/pawn.hpp"

namespace velora {

class RidePawn : public ComponentOf<RidePawn, Pawn> {
 public:
  float throttle = 1.0f;        // Accelerate multiplier; 0 coasts
  bool steerToCentre = true;    // else directionTarget is `heading`
  float heading = 0.0f;
  bool followOpenFloor = false;
  // Seconds of crawling against a wall before going round, and how far across and along.
  static constexpr float STUCK_TIME = 0.4f;
  static constexpr float DETOUR_OFFSET = 14.0f;
  static constexpr float DETOUR_LENGTH = 25.0f;
  // Following the open floor: lateral places tried, how far ahead (at least, and in seconds of
  // forward speed) and how finely the floor is looked at, and how far inside its edges.
  static constexpr float PLACE_STEP = 0.5f;
  static constexpr float PLACE_LIMIT = OpenFloor::INNER_END;
  static constexpr float MIN_LOOK = 20.0f;
  static constexpr float LOOK_SECONDS = 0.8f;
  static constexpr float LOOK_STEP = 4.0f;
  static constexpr float FLOOR_MARGIN = 2.0f;
  static constexpr float REACH_LOOK = 4.0f;  // floor this far ahead makes a way across
  // In the air: how far ahead a landing is looked for, and how far inside its edges.
  static constexpr float AIR_LOOK = 160.0f;
  static constexpr float AIR_STEP = 5.0f;
  static constexpr float LANDING_MARGIN = 2.0f;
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
  void Start() override;  // rides the start vehicle unless it already has riders
  void FixedUpdate() override;

 private:
  // The lateral place to steer for on the ground and in the air, `fallback` without one.
  float GroundPlace(float fallback);
  float AirPlace(float fallback);

  OpenFloor floor_;
  float stuckTime_ = 0.0f;
  float detourX_ = 0.0f;      // lateral target while going round
  float detourUntil_ = -1.0f;  // z where the detour ends
  float nextDetourSide_ = 1.0f;
};

}  // namespace velora
