#pragma once
// The model shown when a progress reward is a chest of gems rather than a skin.
#include "game/racing/skins/inventory_item.hpp"

namespace velora {

class CurrencyInventoryItem : public ComponentOf<CurrencyInventoryItem, InventoryItem> {};

}  // namespace velora
