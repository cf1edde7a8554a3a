/*
 * Answers the economy's questions about skins by looking names up among the vehicle and rider
 * skins. Install makes one shared instance the current catalog; after that, rewards and chest
 * prizes are listed by name plus a rider flag, and the same names come back to build a display
 * model or to dress the player. Nothing is cached here.
 */
#include "game/shop/inventory_economy_catalog.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/transform.hpp"
#include "engine/core/math.hpp"
#include "game/core/the.hpp"
#include "game/racing/player.hpp"
#include "game/racing/skins/char_skin.hpp"
#include "game/racing/skins/inventory_item.hpp"
#include "game/racing/skins/pawn_skin.hpp"
#include "game/racing/skins/skin_catalog.hpp"
#include "engine/storage/content_node.hpp"

namespace velora {
namespace {

// Vehicles are searched first, so a name held by both kinds means the vehicle. `characterSkin` is
// true only when a rider is returned; with no match it is false and the result is null.
const InventoryItem* FindItem(const std::string& name, bool& characterSkin) {
  characterSkin = false;
  if (const PawnSkin* vehicle = PawnSkin::GetPawnSkin(name)) return vehicle;
  if (const CharSkin* rider = CharSkin::GetCharSkin(name)) {
    characterSkin = true;
    return rider;
  }
  return nullptr;
}

// A file that can't be loaded or read is logged and gives an empty list, not an exception, so
// callers must cope with no prizes. A single unknown name costs only its own entry.
std::vector<ChestGame::PrizeSkin> LoadChestPrizes() {
  std::vector<ChestGame::PrizeSkin> prizes;
  try {
    const nlohmann::json json = ContentNode::LoadFile(InventoryEconomyCatalog::CHEST_GAME_FILE);
    const ContentNode root(InventoryEconomyCatalog::CHEST_GAME_FILE, json);
    const std::vector<std::string> names = root.Strings("chestGamePrizes");
    for (size_t i = 0; i < names.size(); ++i) {
      bool character = false;
      if (!FindItem(names[i], character)) {
        Log::Error(std::string(InventoryEconomyCatalog::CHEST_GAME_FILE) + ": field 'chestGamePrizes[" +
                   std::to_string(i) + "]' names no skin: \"" + names[i] + "\"");
        continue;
      }
      prizes.push_back({names[i], character});
    }
  } catch (const std::exception& error) {
    Log::Error(error.what());
  }
  return prizes;
}

}  // namespace

void InventoryEconomyCatalog::Install() {
  // Static, because the current catalog is held by address and has to stay valid after Install
  // returns.
  static InventoryEconomyCatalog catalog;
  EconomyCatalog::SetCurrent(&catalog);
}

std::vector<LevelCompleteRewards::RewardItem> InventoryEconomyCatalog::RewardItems() const {
  std::vector<LevelCompleteRewards::RewardItem> items;
  for (const InventoryItem* item : CurrentSkins::Get().rewardItems) {
    if (!item) continue;
    // The flag comes from the item's real type, not from a name lookup.
    items.push_back({item->itemName(), dynamic_cast<const CharSkin*>(item) != nullptr});
  }
  return items;
}

std::vector<ChestGame::PrizeSkin> InventoryEconomyCatalog::ChestGamePrizes() const {
  // Read at each chest game (a small file), so a changed content folder is seen.
  return LoadChestPrizes();
}

// Clones the item's object under `parent`, so the catalog's own item stays untouched. An unknown
// name gives null, which the caller has to check.
GameObject* InventoryEconomyCatalog::CreateUiModel(const std::string& name, Transform& parent) {
  bool character = false;
  const InventoryItem* item = FindItem(name, character);
  if (!item) return nullptr;
  GameObject& copy = parent.gameObject().scene().Instantiate(item->gameObject(), &parent);
  copy.name = name;
  copy.SetActive(true);
  // Its display turn: which side faces the viewer before the view turns it.
  copy.transform().SetLocalRotation(math::Euler(item->levelCompleteScreenOrientation.rotation));
  // A display copy belongs to no pawn, hence the null owner.
  if (PawnSkin* vehicle = copy.GetComponent<PawnSkin>()) vehicle->Setup(nullptr);
  if (CharSkin* rider = copy.GetComponent<CharSkin>()) rider->Setup(nullptr);
  if (InventoryItem* shown = copy.GetComponent<InventoryItem>()) {
    // With no player yet, the copy keeps the team skin it was cloned with.
    if (const Player* player = The::player) shown->SetTeamSkin(player->teamSkin);
    shown->SetupForUI(InventoryItem::UI_RENDER_QUEUE);
  }
  return &copy;
}

// An unknown name, or a flag that doesn't match the name's kind, leaves the player's present skin
// on.
void InventoryEconomyCatalog::WearOnPlayer(const std::string& name, bool characterSkin) {
  Player* player = The::player;
  if (!player) return;
  if (characterSkin) {
    if (const CharSkin* skin = CharSkin::GetCharSkin(name)) player->SetSkin(skin);
  } else if (const PawnSkin* skin = PawnSkin::GetPawnSkin(name)) {
    player->SetSkin(skin);
  }
}

}  // namespace velora
