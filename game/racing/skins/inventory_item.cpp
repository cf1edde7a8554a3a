/*
 * Holds the rules that items share: when an ad may unlock one, how its model takes a team's
 * material, and how a display copy is prepared and faded. SetupForUI gathers the materials that
 * SetVisibility later writes to, while the team-colour list is filled on first use from the tags
 * in the item's own tree.
 */
#include "game/racing/skins/inventory_item.hpp"

#include "engine/render/lod_group.hpp"

#include <algorithm>

#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/var.hpp"
#include "game/racing/skins/team_skin.hpp"

namespace velora {
namespace {

void CollectRenderers(GameObject& object, std::vector<MeshRenderer*>& out) { object.GetComponentsInChildren(out, true); }

}  // namespace

// The renderer and material lists are left out because they would point into the other item's
// tree; the copy fills its own through BindTeamColorRenderers and SetupForUI.
InventoryItem::InventoryItem(const InventoryItem& other)
    : Component(other),
      collectionType(other.collectionType),
      unlockCondition(other.unlockCondition),
      unlockType(other.unlockType),
      currencyType(other.currencyType),
      price(other.price),
      isSecret(other.isSecret),
      levelCompleteScreenOrientation(other.levelCompleteScreenOrientation),
      previewImage(other.previewImage) {}

const std::string& InventoryItem::itemName() const { return gameObject().name; }

bool InventoryItem::IsUnlockedBy(UnlockConditionType condition, UnlockType type, int price, int completedLevels,
                                 bool grantedByExperience) {
  if (condition != UnlockConditionType::Ad) return false;
  // The price counts levels here, not money: with a price of 5, four completed levels give false
  // and five give true.
  if (type == UnlockType::AfterLevel) return completedLevels >= price;
  if (type == UnlockType::AfterXpLevel) return grantedByExperience;
  return false;
}

bool InventoryItem::IsUnlocked() const {
  const GameSaveData& save = Var::gameSaveData();
  const bool granted = std::find(save.unlockedAdSkins.begin(), save.unlockedAdSkins.end(), itemName()) !=
                       save.unlockedAdSkins.end();
  return IsUnlockedBy(unlockCondition, unlockType, price, save.levelPack.overallLevel, granted);
}

void InventoryItem::BindTeamColorRenderers() {
  teamColorRenderers.clear();
  std::vector<MeshRenderer*> all;
  CollectRenderers(gameObject(), all);
  for (MeshRenderer* r : all)
    if (r->gameObject().CompareTag(TEAM_COLOR_TAG)) teamColorRenderers.push_back(r);
}

void InventoryItem::SetTeamSkin(const TeamSkin* newSkin) {
  // Without a material the renderers keep what they have now, be it their own look or an earlier
  // team's.
  if (!newSkin || !newSkin->material) return;
  // A list that is already filled is not searched again, so after a change to the model's tree
  // BindTeamColorRenderers has to be called by hand.
  if (teamColorRenderers.empty()) BindTeamColorRenderers();
  for (MeshRenderer* r : teamColorRenderers) r->sharedMaterial = newSkin->material;
}

void InventoryItem::SetupForUI(int renderQueue) {
  // A copy shown in the UI is seen up close: the fine level only (the UI's pass draws every
  // renderer that is on).
  for (LodGroup* group : gameObject().GetComponentsInChildren<LodGroup>(true)) group->ForceLevel(0);
  renderers.clear();
  CollectRenderers(gameObject(), renderers);
  for (MeshRenderer* r : renderers) {
    // A shadow is skipped before its material is asked for, so it never enters meshMaterials,
    // though it stays in renderers.
    if (r->gameObject().CompareTag("Shadow")) {
      r->gameObject().SetActive(false);
      continue;
    }
    Material& own = r->material();
    // The list is not cleared first, so a second call adds only materials it does not hold yet,
    // and SetVisibility writes to each one once.
    if (std::find(meshMaterials.begin(), meshMaterials.end(), &own) == meshMaterials.end()) meshMaterials.push_back(&own);
    own.renderQueue = renderQueue;
  }
}

void InventoryItem::SetVisibility(float alpha) {
  for (Material* m : meshMaterials) m->SetFloat(VISIBILITY_FLOAT, alpha);
}

const char* InventoryItem::CollectionName(CollectionType type) {
  switch (type) {
    case CollectionType::Classic: return "Classic";
    case CollectionType::Wacky: return "Wacky";
    case CollectionType::Special: return "Special";
    case CollectionType::Skateboards: return "Skateboards";
    case CollectionType::Beach: return "Beach";
    case CollectionType::Secret: return "Secret";
    case CollectionType::Vexonauts: return "Vexonauts";
    case CollectionType::Hoverboards: return "Hoverboards";
    case CollectionType::Segway: return "Segway";
    case CollectionType::Wheely: return "Wheely";
  }
  // Reached only by a number outside the enumeration, which is then named like value 0.
  return "Classic";
}

const char* InventoryItem::UnlockConditionName(UnlockConditionType type) {
  switch (type) {
    case UnlockConditionType::Currency: return "Currency";
    case UnlockConditionType::Ad: return "Ad";
    case UnlockConditionType::Free: return "Free";
  }
  return "Currency";
}

const char* InventoryItem::UnlockTypeName(UnlockType type) {
  switch (type) {
    case UnlockType::AlwaysUnlocked: return "AlwaysUnlocked";
    case UnlockType::AfterLevel: return "AfterLevel";
    case UnlockType::AfterXpLevel: return "AfterXpLevel";
  }
  return "AlwaysUnlocked";
}

}  // namespace velora
