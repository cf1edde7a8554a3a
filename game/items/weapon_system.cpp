/*
 * Keeps the list of weapon pointers in step with the weapons: one leaves singly when it is spent,
 * or all go together with their objects.
 */
#include "game/items/weapon_system.hpp"

#include <algorithm>

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "game/items/pickup_feedback.hpp"
#include "game/items/weapon.hpp"

namespace velora {

// Drops the pointer only, keeping the others in order; a weapon not listed changes nothing.
void WeaponSystem::RemoveWeapon(Weapon& weapon) {
  weapons.erase(std::remove(weapons.begin(), weapons.end(), &weapon), weapons.end());
}

void WeaponSystem::ClearWeapons() {
  for (Weapon* weapon : weapons)
    if (weapon) scene().Destroy(&weapon->gameObject());
  weapons.clear();
}

void WeaponSystem::PlaySound(const char* soundGroup, const Vec3& pos) { PickupFeedback::PlaySound(soundGroup, pos); }

}  // namespace velora
