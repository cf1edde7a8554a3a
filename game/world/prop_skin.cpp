#include "game/world/prop_skin.hpp"

#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/items/destruction_effect.hpp"
#include "game/world/world.hpp"

namespace velora {

void PropSkin::Impact() {
  if (!gameObject().activeInHierarchy()) return;
  if (impactEffect) impactEffect->SetActive(true);
}

void PropSkin::Break(const Vec3& force) {
  if (!breakEffect) return;
  GameObject& pieces = breakEffect->gameObject();
  if (The::world && The::world->garbageHolder) pieces.transform().SetParent(The::world->garbageHolder, true);
  pieces.SetActive(true);
  breakEffect->BlowUp(force);
  if (The::gameLogic) The::gameLogic->FlashRenderers(pieces.GetComponentsInChildren<MeshRenderer>(true));
}

}  // namespace velora
