// Pawn: taking and dropping the one power-up a pawn holds.
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/template.hpp"
#include "engine/scene/transform.hpp"
#include "game/items/power_up.hpp"
#include "game/racing/pawn.hpp"

namespace velora {

void Pawn::SetMagnet(const Template& magnetTemplate) { TakePowerUp(magnetTemplate); }

void Pawn::SetWeapon(const Template& weaponTemplate) { TakePowerUp(weaponTemplate); }

// The held power-up goes before the template is looked at, so an invalid template simply leaves
// the pawn with nothing. powerUpActive is raised before Instantiate and lowered again when the new
// object carries no PowerUp component; that object is destroyed instead of being left on the
// holder.
void Pawn::TakePowerUp(const Template& powerUpTemplate) {
  DropPowerUp();
  if (!powerUpTemplate.valid()) return;
  powerUpActive = true;
  Transform& holder = graphicsHolder ? *graphicsHolder : transform();
  GameObject& object = scene().Instantiate(powerUpTemplate, holder.position(), holder.rotation(), &holder);
  powerUp = object.GetComponent<PowerUp>();
  if (!powerUp) {
    scene().Destroy(&object);
    powerUpActive = false;
    return;
  }
  powerUp->Setup(*this);
}

void Pawn::DropPowerUp() {
  if (powerUp) scene().Destroy(&powerUp->gameObject());
  powerUp = nullptr;
  powerUpActive = false;
}

// Spares only the Weapon type, as RemoveWeapon spares only Magnet, so calling both empties the
// pawn whatever it holds.
void Pawn::RemoveMagnet() {
  if (!powerUp || powerUp->type == PowerUp::PowerUpType::Weapon) return;
  DropPowerUp();
}

void Pawn::RemoveWeapon() {
  if (!powerUp || powerUp->type == PowerUp::PowerUpType::Magnet) return;
  DropPowerUp();
}

}  // namespace velora
