#pragma once
// A power-up that owns a list of weapons and plays their sounds where they happen.
#include <vector>

#include "game/items/power_up.hpp"

namespace velora {

class Weapon;

class WeaponSystem : public ComponentOf<WeaponSystem, PowerUp> {
 public:
  std::vector<Weapon*> weapons;  // empty at creation; the system's children

  WeaponSystem() { type = PowerUpType::Weapon; }
  WeaponSystem(const WeaponSystem& other) : ComponentOf<WeaponSystem, PowerUp>(other) { type = other.type; }

  virtual void RemoveWeapon(Weapon& weapon);
  // Destroys every weapon's object and empties the list.
  virtual void ClearWeapons();

  // One clip of the group at `pos`.
  void PlaySound(const char* soundGroup, const Vec3& pos);
};

}  // namespace velora
