#include "game/world/prop_skin.hpp"

#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/world/world.hpp"

namespace velora {

void PropSkin::Impact() {
  if (!gameObject().activeInHierarchy()) return;
  if (impactEffect) impactEffect->SetActive(true);
}

void PropSkin::Break(const Vec3& /*force*/) {
  if (!breakEffect) return;
  if (The::world && The::world->garbageHolder) breakEffect->transform().SetParent(The::world->garbageHolder, true);
  breakEffect->SetActive(true);
  if (The::gameLogic) The::gameLogic->FlashRenderers(breakEffect->GetComponentsInChildren<MeshRenderer>(true));
}

}  // namespace velora
