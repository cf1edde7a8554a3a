#pragma once
// A rider: its model on a skeleton whose animation state machine takes the pawn's animation
// parameters, a kinematic body that becomes a ragdoll when it falls off, its collider, its
// seat and scale. Templates come from content/skins/characters.json (see SkinContent); a pawn
// seats copies on its vehicle's seats (Pawn::SetSkin), screens show copies of their own.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "game/racing/skins/inventory_item.hpp"

namespace velora {

class Animator;
class Collider;
class Pawn;
class PawnSkeleton;
class Rigidbody;
class Transform;

class CharSkin : public ComponentOf<CharSkin, InventoryItem> {
 public:
  PawnSkeleton* skeleton = nullptr;
  Rigidbody* body = nullptr;
  Collider* shapeCollider = nullptr;
  Pawn* pawnOwner = nullptr;
  Transform* parentHolder = nullptr;  // the seat on the vehicle
  Vec3 originalScale{1.0f};

  CharSkin() = default;
  // Copies the settings only: the parts of a copy are bound by Setup.
  CharSkin(const CharSkin& other) : ComponentOf<CharSkin, InventoryItem>(other), originalScale(other.originalScale) {}

  // The registry's character skins (the authored ones when no level is loaded).
  static const std::vector<const CharSkin*>& AllCharSkins();
  // The first character skin of that name, or none.
  static const CharSkin* GetCharSkin(const std::string& skinName);

  // Binds its own body, collider and skeleton for `newOwner` (none for a display copy) and
  // sets the skeleton up. The seat and scale are the wearer's (Pawn::SetSkin sets them).
  void Setup(Pawn* newOwner);

  // The base preparation, then only the most detailed model.
  void SetupForUI(int renderQueue) override;
  // The models are built at one level of detail, so every renderer is level 0: level 0 shows
  // them all, any other level hides them.
  void ForceLod(int lodID);

  // The rider's animation state machine (on its skeleton); none before Setup.
  Animator* animator() const;
  // The animation parameters, by precomputed id (RiderParameters) or by name.
  void SetAnimatorBool(int id, bool value);
  void SetAnimatorTrigger(int id);
  void SetAnimatorInteger(int id, int value);
  void SetAnimatorFloat(int id, float value);
  void SetAnimatorBool(std::string_view parameter, bool value);
  void SetAnimatorTrigger(std::string_view parameter);
  void SetAnimatorInteger(std::string_view parameter, int value);
};

}  // namespace velora
