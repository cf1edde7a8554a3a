#pragma once
// A vehicle skin, as far as the pawn's motion and deaths read it. Its model, seats, sounds and
// the inventory side come with the inventory items.
#include "engine/scene/component.hpp"

namespace velora {

class Transform;

class PawnSkin : public ComponentOf<PawnSkin> {
 public:
  enum class CharacterPositionType { Car = 0, Scooter = 1, CrossSitting = 2, Surfing = 3, SurfingLong = 4, Running = 5, Pumping = 6 };
  enum class FlipAxis { X = 0, Y = 1, Z = 2 };

  CharacterPositionType characterPosition = CharacterPositionType::Car;
  Transform* centerPivot = nullptr;  // where death sounds and explosions start
  Transform* flipPivot = nullptr;    // the model turns about it during flips
  bool allowFlipping = true;
  FlipAxis normalFlipAxis = FlipAxis::X;
  FlipAxis sideRampFlipAxis = FlipAxis::X;
};

}  // namespace velora
