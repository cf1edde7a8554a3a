#pragma once
// A vehicle: its model with pivots, wheels and seats for the riders, the sounds it makes, the
// posture of its riders and how it flips. Templates come from content/skins/vehicles.json
// (see SkinContent); a pawn wears a copy (Pawn::SetSkin), screens show copies of their own.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "game/racing/skins/inventory_item.hpp"

namespace velora {

class CharSkin;
class Pawn;
class Transform;
class Wheel;

class PawnSkin : public ComponentOf<PawnSkin, InventoryItem> {
 public:
  enum class VehicleCategory { Generic = 0, Kart = 1, Scooter = 2, Car = 3, Bike = 4, Military = 5, Board = 6, Wacky = 7 };
  enum class CharacterPositionType { Car = 0, Scooter = 1, CrossSitting = 2, Surfing = 3, SurfingLong = 4, Running = 5, Pumping = 6 };
  enum class FlipAxis { X = 0, Y = 1, Z = 2 };
  using Orientation = InventoryItem::Orientation;

  // A seat: where a rider sits, and how far its animation cycle runs ahead of the others'.
  struct PawnHolder {
    Transform* transform = nullptr;
    float animationOffset = 0.0f;
  };

  // The names the model's builder gives its parts; a copy binds them again by name.
  static constexpr const char* CENTER_PIVOT_NAME = "CenterPivot";
  static constexpr const char* FLIP_PIVOT_NAME = "FlipPivot";
  static constexpr const char* TRAIL_POSITION_NAME = "TrailPosition";
  static constexpr const char* SEAT_NAME_PREFIX = "Seat";

  // Sound group names of the vehicle's own loops; empty: the registry's defaults.
  std::string skidLoop;
  std::string engineLoop;
  VehicleCategory category = VehicleCategory::Generic;
  CharacterPositionType characterPosition = CharacterPositionType::Car;
  std::vector<Wheel*> wheels;
  Transform* centerPivot = nullptr;  // the model's centre: reward screens centre on it, deaths start there
  Transform* flipPivot = nullptr;    // the model turns about it during flips
  Transform* trailPosition = nullptr;
  std::vector<PawnHolder> charSkinHolders;
  // The pawn's info point (crown and label anchor): this far above the pawn, or above the
  // first rider's head centre when headInfoPoint is set.
  Vec3 infoPointOffset{0.0f, 1.5f, 0.0f};
  bool headInfoPoint = false;
  bool allowFlipping = true;
  FlipAxis normalFlipAxis = FlipAxis::X;
  FlipAxis sideRampFlipAxis = FlipAxis::X;
  Pawn* pawnOwner = nullptr;
  std::vector<Wheel*> skiddingWheels;

  PawnSkin() = default;
  // Copies the settings; a copy binds its own pivots, wheels and seats (BindParts).
  PawnSkin(const PawnSkin& other);

  // The registry's vehicle skins (the authored ones when no level is loaded).
  static const std::vector<const PawnSkin*>& AllSkins();
  // A uniformly random skin of all, or of one category; none when there is none.
  static const PawnSkin* GetRandomPawnSkin();
  static const PawnSkin* GetPawnSkin(VehicleCategory category);
  // The first skin of that name, or none.
  static const PawnSkin* GetPawnSkin(const std::string& skinName);

  // For `newOwner` (none for a display copy): binds its parts, points every wheel at this
  // skin, collects the skidding wheels and, with an owner, takes the owner's team skin.
  void Setup(Pawn* newOwner);
  // Finds the pivots, trail point, wheels and seats in its own tree.
  void BindParts();

  // The riders seated on it now, seat by seat.
  std::vector<CharSkin*> SeatedCharacters() const;

  static const char* VehicleCategoryName(VehicleCategory category);
  static const char* CharacterPositionName(CharacterPositionType position);
};

}  // namespace velora
