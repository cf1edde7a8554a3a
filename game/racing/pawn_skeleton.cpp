/*
 * Searches a rider model's object tree for its named bones, its animator and its team-coloured
 * renderers, and keeps pointers to them. Setup can run again on the same object: bones and
 * animator are looked up afresh and the renderer list is rebuilt, while the owning skin's list is
 * only added to.
 */
#include "game/racing/pawn_skeleton.hpp"

#include <algorithm>
#include "engine/anim/animator_component.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_search.hpp"
#include "engine/scene/transform.hpp"
#include "game/racing/skins/char_skin.hpp"

namespace velora {

void PawnSkeleton::Setup(CharSkin* skin) {
  ownerSkin = skin;
  const Transform& root = transform();
  bones.head = FindInTree(root, "head");
  bones.headCenter = FindInTree(root, "headCenter");
  bones.chest = FindInTree(root, "chest");
  bones.belly = FindInTree(root, "belly");
  bones.handL = FindInTree(root, "handL");
  bones.handR = FindInTree(root, "handR");
  animator = gameObject().GetComponentInChildren<AnimatorComponent>(true);
  teamColorRenderers.clear();
  std::vector<MeshRenderer*> all;
  gameObject().GetComponentsInChildren(all, true);
  for (MeshRenderer* r : all)
    if (r->gameObject().CompareTag(InventoryItem::TEAM_COLOR_TAG)) teamColorRenderers.push_back(r);
  if (!skin) return;
  // Renderers the skin already lists are skipped, so a repeated Setup adds no duplicates.
  for (MeshRenderer* r : teamColorRenderers)
    if (std::find(skin->teamColorRenderers.begin(), skin->teamColorRenderers.end(), r) == skin->teamColorRenderers.end())
      skin->teamColorRenderers.push_back(r);
}

}  // namespace velora
