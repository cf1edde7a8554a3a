#pragma once
// A vehicle skin, as far as the racing reads it: its pivots, flip axes, info point rule and
// the riders seated on it. The model, sounds and the inventory side come with the inventory
// items; until then a racer's template carries its skin already built.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class CharSkin;
class Pawn;
class Transform;

class PawnSkin : public ComponentOf<PawnSkin> {
 public:
  enum class CharacterPositionType { Car = 0, Scooter = 1, CrossSitting = 2, Surfing = 3, SurfingLong = 4, Running = 5, Pumping = 6 };
  enum class FlipAxis { X = 0, Y = 1, Z = 2 };

  // The names the model's builder gives the pivots; Setup finds them in the skin's tree.
  static constexpr const char* CENTER_PIVOT_NAME = "CenterPivot";
  static constexpr const char* FLIP_PIVOT_NAME = "FlipPivot";

  CharacterPositionType characterPosition = CharacterPositionType::Car;
  Transform* centerPivot = nullptr;  // where death sounds and explosions start
  Transform* flipPivot = nullptr;    // the model turns about it during flips
  bool allowFlipping = true;
  FlipAxis normalFlipAxis = FlipAxis::X;
  FlipAxis sideRampFlipAxis = FlipAxis::X;
  // The pawn's info point (crown and label anchor): this far above the pawn, or above the
  // first rider's head centre when headInfoPoint is set.
  Vec3 infoPointOffset{0.0f, 1.5f, 0.0f};
  bool headInfoPoint = false;
  Pawn* pawnOwner = nullptr;

  PawnSkin() = default;
  // Copies the settings only: a copy binds its own pivots in Setup.
  PawnSkin(const PawnSkin& other);

  // Binds the pivots of its own tree and sets up every rider seated in it for `owner`.
  void Setup(Pawn* owner);
  // The riders seated in the skin's tree, in tree order (the first is the one that grabs).
  std::vector<CharSkin*> SeatedCharacters() const;
};

}  // namespace velora
