/*
 * Applies a configured centre of mass in Start, once Awake has filled an empty body reference.
 */
#include "game/items/center_mass.hpp"

#include "engine/physics/rigidbody.hpp"
#include "engine/scene/game_object.hpp"

namespace velora {

void CenterMass::Awake() {
  if (!rb) rb = gameObject().GetComponent<Rigidbody>();
}

void CenterMass::Start() {
  if (rb) rb->SetCenterOfMass(massCenter);
}

}  // namespace velora
