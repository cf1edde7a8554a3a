#pragma once
// What a shop tile shows for an item, by ownership and the item's unlock data: its graphics
// type, which of its buttons and locks are up, and the text of its price. Pure rules over the
// save (ownership, experience, completed levels) and the registry's reward list, shared by the
// tiles, the bot and the tests.
#include <string>

#include "game/racing/skins/inventory_item.hpp"

namespace velora {

struct ShopTileRules {
  // ShopItem.GraphicsType; the shop sets only Buyable, Unequipped and Equipped.
  enum class GraphicsType { None = 0, Buyable = 1, Unequipped = 2, Equipped = 3, Locked = 4 };

  struct Face {
    GraphicsType graphics = GraphicsType::None;
    bool buyButton = false;          // Buyable and sold for currency
    bool unlockForAdButton = false;  // Buyable and ad-unlockable now
    bool progressGraphics = false;   // Buyable and neither: a locked item
    bool equipButton = false;        // owned, not worn
    bool playButton = false;         // owned and worn
  };

  // Owned: Equipped when worn, else Unequipped; not owned: Buyable.
  static GraphicsType Graphics(bool owned, bool equipped);
  static Face FaceFor(const InventoryItem& item, bool owned, bool equipped);

  // The price line: "free", the amount with its currency's name (drawn as the number and the
  // currency's icon), the reward progress "NN%", or the lock's condition.
  struct Price {
    std::string text;
    bool currency = false;  // text is the amount alone; draw the currency's icon beside it
    bool lock = false;      // text is the lock's condition; draw the lock icon beside it
    Currency::CurrencyType currencyType = Currency::CurrencyType::Coins;
  };
  static Price PriceFor(const InventoryItem& item);
  // The whole line as one text: "{0}{1}" (price and currency name) for a currency price,
  // "Lock  " and the condition for a lock.
  static std::string PriceText(const InventoryItem& item);

  // The first reward item whose name is neither granted (unlockedAdSkins) nor owned; none when
  // every reward is had.
  static const InventoryItem* NextProgressReward();
  // ⌊100 · experience / reward goal⌋, clamped to 0..100.
  static int RewardProgressPercent();

  // Owned by the save: vehicles by unlockedVehicles, riders by unlockedCharSkins.
  static bool Owned(const InventoryItem& item);
  static bool Equipped(const InventoryItem& item);
  static bool IsCharacter(const InventoryItem& item);
  // Listed in the shop: not secret, or owned.
  static bool Visible(const InventoryItem& item);
};

}  // namespace velora
