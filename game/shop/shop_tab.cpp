/*
 * Builds and drives one tab of the shop. InitializeItems filters the skin catalog by category,
 * collection and visibility, has ShopLayout compute the positions, and creates a widget for each
 * resulting element. The widgets are recorded both by kind and together in creation order;
 * refreshing uses the tile list, the appearing sequence uses both. Selection calls from tiles are
 * passed up to the screen, which knows the other tabs. A tab with generateItems off skips the
 * building and prepares its emote riders on each Open instead.
 */
#include "game/shop/shop_tab.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_scroll_view.hpp"
#include "game/core/the.hpp"
#include "game/racing/rider_parameters.hpp"
#include "game/racing/skins/char_skin.hpp"
#include "game/racing/skins/pawn_skin.hpp"
#include "game/racing/skins/skin_catalog.hpp"
#include "game/screens/ui_theme.hpp"
#include "game/services/orvanta.hpp"
#include "game/shop/shop_item.hpp"
#include "game/shop/shop_layout.hpp"
#include "game/shop/shop_screen.hpp"
#include "game/shop/shop_tile_rules.hpp"
#include "game/shop/shop_widgets.hpp"
#include "game/track/resource_manager.hpp"
#include "game/util/audio.hpp"

namespace velora {
namespace {
std::string Lower(std::string s) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

// The order is a contract with ShopItem::SetGraphicsType, which picks entries by index: the first
// three are for the normal background, the last two for the selected one.
const Vec4* ShopTab::BackgroundColors() {
  static const Vec4 colors[5] = {
      Vec4(0.165f, 0.478f, 0.290f, 1.0f),  // in use: deep green
      Vec4(0.102f, 0.137f, 0.251f, 1.0f),  // buyable: darker than the panel
      Vec4(0.204f, 0.275f, 0.478f, 1.0f),  // available: the panel's rim
      Vec4(1.0f, 0.784f, 0.239f, 1.0f),    // selected, buyable: the coin yellow
      Vec4(1.0f, 0.784f, 0.239f, 1.0f),    // selected, available
  };
  return colors;
}

bool ShopTab::IsItemUnlocked(const UISkin& item) const { return item.item && ShopTileRules::Owned(*item.item); }

const std::vector<std::string>& ShopTab::GetCollectionNames() const {
  const ShopContent& content = ShopContent::Get();
  // Static, because the function returns a reference and a local vector would be gone by the time
  // the caller reads it.
  static const std::vector<std::string> none;
  if (categoryType == CategoryType::Vehicle) return content.vehicleCollectionOrder;
  if (categoryType == CategoryType::CharSkin) return content.skinCollectionOrder;
  return none;
}

std::vector<UISkin> ShopTab::GetSkinsCollection() const {
  std::vector<UISkin> out;
  const std::vector<std::string>& order = GetCollectionNames();
  auto add = [&](const InventoryItem* item, const char* tabName) {
    if (!item) return;
    const std::string collection = InventoryItem::CollectionName(item->collectionType);
    // A skin whose collection is not in this tab's order would have no title to stand under, so it
    // is logged and left out.
    if (std::find(order.begin(), order.end(), collection) == order.end()) {
      Log::Error(item->itemName() + " is in " + collection + " collection which is not used in " + tabName + " tab!");
      return;
    }
    out.emplace_back(item, item->itemName(), item->previewImage);
  };
  const SkinCatalog& catalog = CurrentSkins::Get();
  if (categoryType == CategoryType::Vehicle)
    for (const PawnSkin* skin : catalog.allSkins) add(skin, "vehicle");
  else if (categoryType == CategoryType::CharSkin)
    for (const CharSkin* skin : catalog.allCharSkins) add(skin, "character skin");
  return out;
}

void ShopTab::InitializeItems() {
  if (!generateItems || !itemHolder) return;
  const ShopContent& content = ShopContent::Get();
  // The lists in visible hold pointers into this vector, so it must not be changed or destroyed
  // until the tiles are built.
  const std::vector<UISkin> skins = GetSkinsCollection();
  // Per collection in the tab's order, its visible skins in registry order.
  std::vector<std::vector<const UISkin*>> visible;
  std::vector<ShopLayout::Collection> collections;
  for (const std::string& name : GetCollectionNames()) {
    std::vector<const UISkin*> items;
    for (const UISkin& s : skins)
      if (s.GetCollectionName() == name && s.item && ShopTileRules::Visible(*s.item)) items.push_back(&s);
    // Added even when no item is visible, so that collections and visible keep the same indices.
    // ShopLayout skips the empty ones.
    collections.push_back(ShopLayout::Collection{name, static_cast<int>(items.size())});
    visible.push_back(std::move(items));
  }
  ShopLayout::Sizes sizes;
  sizes.tile = content.tile;
  sizes.emptySlot = content.emptySlot;
  sizes.titleHeight = content.titleHeight;
  sizes.gapOffset = gapOffset;
  const ShopLayout layout = ShopLayout::Build(collections, sizes, offset);

  size_t collectionIndex = 0;
  // Elements arrive in collection order, so the index only moves forward, past collections that
  // produced none. It then selects the list in visible that e.item counts into.
  for (const ShopLayout::Element& e : layout.elements) {
    while (collectionIndex < collections.size() && collections[collectionIndex].name != e.collection) ++collectionIndex;
    if (e.kind == ShopLayout::Kind::Title) {
      ShopElement& title = ShopWidgets::Title(*itemHolder, e.collection, Orvanta::getLocalizedString(Lower(e.collection)));
      title.rectTransform->anchoredPosition = e.position;
      generatedTitles.push_back(&title);
      generatedElements.push_back(&title);
    } else if (e.kind == ShopLayout::Kind::Tile) {
      const UISkin& skin = *visible[collectionIndex][static_cast<size_t>(e.item)];
      ShopItem& tile = ShopWidgets::Tile(*itemHolder, skin.name);
      tile.parentTab = this;
      tile.Setup(skin);
      tile.rectTransform->anchoredPosition = e.position;
      generatedItems.push_back(&tile);
      generatedElements.push_back(&tile);
    } else {
      ShopElement& slot = ShopWidgets::EmptySlot(*itemHolder);
      slot.rectTransform->anchoredPosition = e.position;
      generatedEmptySlots.push_back(&slot);
      generatedElements.push_back(&slot);
    }
  }
  // The start offset is replaced by the final cursor, so another run on the same tab would lay its
  // elements out below the present ones.
  offset = layout.cursor;
  itemHolder->sizeDelta.y = layout.listHeight;
  // Setup does not choose a state, so this first refresh gives the new tiles their price, equip or
  // play look.
  RefreshItems();
}

void ShopTab::Close() {
  gameObject().SetActive(false);
}

void ShopTab::Open() {
  gameObject().SetActive(true);
  if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1.0f);
  if (!generateItems) PrepareEmoteRiders();
}

void ShopTab::PrepareEmoteRiders() {
  const SkinCatalog& catalog = CurrentSkins::Get();
  for (size_t i = 0; i < emoteRiders.size(); ++i) {
    CharSkin* rider = emoteRiders[i] ? emoteRiders[i]->GetComponent<CharSkin>() : nullptr;
    if (!rider) continue;
    rider->Setup(nullptr);
    // Riders are matched to team skins by position, so rider 0 wears the first team's colours.
    // Riders beyond the last team skin keep what they have.
    if (i < catalog.teamSkins.size()) rider->SetTeamSkin(catalog.teamSkins[i]);
    rider->SetupForUI(InventoryItem::UI_RENDER_QUEUE);
    rider->SetAnimatorInteger(RiderParameters::EMOTE_ID, 2);
    rider->SetAnimatorTrigger(RiderParameters::WIN);
  }
}

void ShopTab::SelectedTile(ShopItem* tile, bool force) {
  if (shopScreen) shopScreen->TileSelected(tile, force);
}

void ShopTab::DeselectedTile(ShopItem* tile) {
  if (shopScreen) shopScreen->TileDeselected(tile);
}

void ShopTab::RefreshItems() {
  // Covers all tiles and not just the changed one, because equipping an item also takes the
  // equipped state from another.
  for (ShopItem* tile : generatedItems) tile->Refresh();
}

void ShopTab::BackToMenu() {
  if (shopScreen) shopScreen->Back(false);
}

Sequence ShopTab::ItemsAppearingSequence() {
  if (The::resources) Audio::PlayClip(The::resources->sounds.shopTabOpen);
  for (ShopItem* tile : generatedItems) {
    tile->SetMeshVisibility(0.0f);
    // Forced, so that tiles which are already unselected also reset their graphics and idle
    // animation. It also runs WearEquipped, which returns early if the pawn already wears the
    // saved skins.
    tile->ToggleSelected(false, true);
    tile->gameObject().SetActive(false);
  }
  // Copied: an element switched off by a later tab switch stays in the list.
  const std::vector<ShopElement*> elements = generatedElements;
  for (ShopElement* element : elements) {
    element->Appear();
    // Undoes the zero visibility set above. Titles and empty slots have no model, so the cast
    // leaves them out.
    if (auto* tile = dynamic_cast<ShopItem*>(element)) tile->SetMeshVisibility(1.0f);
    // Spaces the elements out in creation order, so the list fills from the top, row by row. The
    // sequence is suspended here between elements, and the screen can stop it on a tab switch or
    // on closing.
    co_await WaitSeconds{APPEAR_STEP_SECONDS};
  }
}

}  // namespace velora
