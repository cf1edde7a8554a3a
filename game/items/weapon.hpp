#pragma once
// One weapon of a weapon system: a sword of the ring around a vehicle. A weapon can hit while
// `active`; each hit that counts costs the weapon (Kill), and its system re-arranges or goes.
#include "engine/scene/component.hpp"

namespace velora {

class AnimatorComponent;
class GameObject;
class PawnView;
class Prop;
class WeaponSystem;

class Weapon : public ComponentOf<Weapon> {
 public:
  static constexpr const char* APPEAR_TRIGGER = "Appear";
  static constexpr const char* DISAPPEAR_TRIGGER = "Disappear";

  // Found in the weapon's tree when unset: the "Graphics" child and its animator.
  GameObject* graphicsHolder = nullptr;
  AnimatorComponent* animator = nullptr;
  PawnView* ownerPawn = nullptr;
  WeaponSystem* ownerSystem = nullptr;
  bool active = true;

  Weapon() = default;
  Weapon(const Weapon& other) : ComponentOf<Weapon>(other), active(other.active) {}

  virtual void HitPawn(PawnView& /*pawn*/) {}
  // Only while active: switches the weapon off and takes it out of its system.
  virtual void Kill();

  void Hide();    // not active, graphics off
  void Appear();  // graphics on with the "Appear" animation (active is the system's call)
  // A breakable prop breaks under any owner's weapon; the player's costs the weapon, with a
  // camera shake and one more combo.
  void HitProp(Prop& prop);

 protected:
  void Awake() override;
};

class MeleeWeapon : public ComponentOf<MeleeWeapon, Weapon> {
 public:
  // A driving, living pawn is knocked out (an explosion death) and the sword is spent.
  void HitPawn(PawnView& pawn) override;
};

// A weapon kind with nothing of its own beyond the base.
class ExplosiveWeapon : public ComponentOf<ExplosiveWeapon, Weapon> {};

}  // namespace velora
