#pragma once
// A power-up a pawn holds: at most one at a time, a copy of a template made a child of the
// pawn's graphics by the pawn's SetMagnet/SetWeapon, and destroyed by its RemoveMagnet,
// RemoveWeapon or by the next power-up taken.
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class PawnView;

class PowerUp : public ComponentOf<PowerUp> {
 public:
  // The values of the pick-up boxes' kinds and of the spawners' wishes alike.
  enum class PowerUpType { Generic = 0, Weapon = 1, Magnet = 2 };

  PowerUpType type = PowerUpType::Generic;
  PawnView* ownerPawn = nullptr;

  // Called once by the pawn that took the power-up, right after it was made.
  virtual void Setup(PawnView& owner);
  // The power-up's own way of going: nothing for the base.
  virtual void Disappear() {}

  // The owner's path frame: its rotation times the pawn's own turn in it, and the frame's
  // position and forward (what follows the track, not the vehicle's heading).
  static Quat PathRotation(const PawnView& pawn);
  static Vec3 PathPosition(const PawnView& pawn);
  static Vec3 PathForward(const PawnView& pawn);
};

}  // namespace velora
