/*
 * Works out what a shop tile shows from the item's unlock data and the player's save. Ownership
 * and the worn state come from name lookups in the save, Graphics and FaceFor turn them into tile
 * flags, and PriceFor picks the price line that PriceText flattens to one string. Nothing is
 * cached or written, so a caller must ask again after the save changes.
 */
#include "game/shop/shop_tile_rules.hpp"

#include <algorithm>
#include <cmath>

#include "game/core/game_save_data.hpp"
#include "game/core/var.hpp"
#include "game/economy/number_format.hpp"
#include "game/services/orvanta.hpp"
#include "game/racing/skins/char_skin.hpp"
#include "game/racing/skins/skin_catalog.hpp"

namespace velora {
namespace {
bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}
const char* CurrencyName(Currency::CurrencyType type) {
  return type == Currency::CurrencyType::Gems ? "Gems" : "Coins";
}
}  // namespace

// Ownership is tested first: an item named as worn in the save but not owned still comes out as
// Buyable.
ShopTileRules::GraphicsType ShopTileRules::Graphics(bool owned, bool equipped) {
  if (!owned) return GraphicsType::Buyable;
  return equipped ? GraphicsType::Equipped : GraphicsType::Unequipped;
}

ShopTileRules::Face ShopTileRules::FaceFor(const InventoryItem& item, bool owned, bool equipped) {
  Face f;
  f.graphics = Graphics(owned, equipped);
  const bool buyable = f.graphics == GraphicsType::Buyable;
  f.buyButton = buyable && item.unlockCondition == InventoryItem::UnlockConditionType::Currency;
  f.unlockForAdButton = buyable && item.IsUnlocked();
  // Progress is what remains when neither way of getting the item applies: an unowned item not
  // sold for currency, with IsUnlocked false, sets this flag alone.
  f.progressGraphics = buyable && !f.buyButton && !f.unlockForAdButton;
  f.equipButton = f.graphics == GraphicsType::Unequipped;
  f.playButton = f.graphics == GraphicsType::Equipped;
  return f;
}

bool ShopTileRules::IsCharacter(const InventoryItem& item) { return dynamic_cast<const CharSkin*>(&item) != nullptr; }

bool ShopTileRules::Owned(const InventoryItem& item) {
  const GameSaveData& save = Var::gameSaveData();
  return Contains(IsCharacter(item) ? save.unlockedCharSkins : save.unlockedVehicles, item.itemName());
}

bool ShopTileRules::Equipped(const InventoryItem& item) {
  const GameSaveData& save = Var::gameSaveData();
  return (IsCharacter(item) ? save.currentCharSkinName : save.currentSkinName) == item.itemName();
}

bool ShopTileRules::Visible(const InventoryItem& item) { return !item.isSecret || Owned(item); }

const InventoryItem* ShopTileRules::NextProgressReward() {
  const GameSaveData& save = Var::gameSaveData();
  for (const InventoryItem* reward : CurrentSkins::Get().rewardItems) {
    if (!reward) continue;
    const std::string& name = reward->itemName();
    // All three lists are searched whatever kind the reward is, and the first miss in registry
    // order wins.
    if (!Contains(save.unlockedAdSkins, name) && !Contains(save.unlockedVehicles, name) &&
        !Contains(save.unlockedCharSkins, name))
      return reward;
  }
  return nullptr;
}

int ShopTileRules::RewardProgressPercent() {
  const int goal = Var::GetNextRewardGoal();
  if (goal <= 0) return 100;
  // Rounding down keeps 100 for a goal really reached: 299 of 300 gives 99.67, shown as 99.
  const double percent = std::floor(100.0 * Var::gameSaveData().experience / static_cast<double>(goal));
  return static_cast<int>(std::clamp(percent, 0.0, 100.0));
}

// The order of the cases matters. A currency item shows its price even when IsUnlocked is true,
// and only the one reward now being earned shows a percentage; later rewards fall through to a
// lock text. In the last case the item's price is printed as the level number.
ShopTileRules::Price ShopTileRules::PriceFor(const InventoryItem& item) {
  using Condition = InventoryItem::UnlockConditionType;
  Price p;
  if (item.unlockCondition == Condition::Free) {
    p.text = Orvanta::getLocalizedString("free");
  } else if (item.unlockCondition == Condition::Currency) {
    p.text = ShortNumber(item.price);
    p.currency = true;
    p.currencyType = item.currencyType;
  } else if (item.IsUnlocked()) {
    p.text = Orvanta::getLocalizedString("free");
  } else if (const InventoryItem* next = NextProgressReward(); next && next->itemName() == item.itemName()) {
    p.text = std::to_string(RewardProgressPercent()) + "%";
  } else if (item.unlockType == InventoryItem::UnlockType::AfterXpLevel) {
    p.lock = true;
    p.text = "Race Prize";
  } else {
    p.lock = true;
    p.text = Orvanta::getLocalizedString("level") + " " + std::to_string(item.price);
  }
  return p;
}

std::string ShopTileRules::PriceText(const InventoryItem& item) {
  const Price p = PriceFor(item);
  if (p.lock) return "Lock  " + p.text;
  if (!p.currency) return p.text;
  // Uses the full price, not the shortened one, with no space: 1500 in coins gives "1500Coins".
  return std::to_string(item.price) + CurrencyName(p.currencyType);
}

}  // namespace velora
