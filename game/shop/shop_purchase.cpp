/*
 * Carries out changes of ownership and of the worn skin. Buy and the ad grant both end in
 * UnlockSkin, which equips through ApplyBoughtItem and then reports the item. ApplyBoughtItem
 * writes the save data first and dresses the pawn second, so a missing player does not stop a
 * purchase from being recorded. TryOn and WearEquipped change the pawn alone, and the saved names
 * tell WearEquipped what to restore.
 */
#include "game/shop/shop_purchase.hpp"

#include <algorithm>

#include "game/core/game_save_data.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/economy/rewarded_ad_flow.hpp"
#include "game/economy/wallet.hpp"
#include "game/racing/player.hpp"
#include "game/services/orvanta.hpp"
#include "game/racing/skins/char_skin.hpp"
#include "game/racing/skins/pawn_skin.hpp"
#include "game/shop/shop_tile_rules.hpp"

namespace velora {

ShopPurchase::Result ShopPurchase::Buy(const InventoryItem& item) {
  if (item.unlockCondition != InventoryItem::UnlockConditionType::Currency) return Result::NotForSale;
  // The last step that can refuse: once TrySpend succeeds, the unlock follows at once, so the
  // price is not taken without the item being given.
  if (!Wallet::TrySpend(item.currencyType, item.price)) return Result::NotEnough;
  UnlockSkin(item);
  return Result::Bought;
}

void ShopPurchase::UnlockSkin(const InventoryItem& item) {
  ApplyBoughtItem(item);
  Orvanta::trackItem(item.itemName());
}

void ShopPurchase::ApplyBoughtItem(const InventoryItem& item) {
  GameSaveData& save = Var::gameSaveData();
  const bool character = ShopTileRules::IsCharacter(item);
  const std::string& name = item.itemName();
  (character ? save.currentCharSkinName : save.currentSkinName) = name;
  std::vector<std::string>& owned = character ? save.unlockedCharSkins : save.unlockedVehicles;
  // Equipping an owned item comes through here too, so the name is added only if absent and the
  // list gets no duplicates.
  if (std::find(owned.begin(), owned.end(), name) == owned.end()) owned.push_back(name);
  save.Save();
  TryOn(item);
}

bool ShopPurchase::UnlockForAd(const InventoryItem& item, RewardedAdFlow& flow,
                               std::function<void(bool interactable)> setButtonsInteractable,
                               std::function<void()> unlocked, std::function<void()> declined) {
  // The registry's template outlives the level; the name finds it again should it not.
  const std::string name = item.itemName();
  const bool character = ShopTileRules::IsCharacter(item);
  RewardedAdFlow::Hooks hooks;
  hooks.setButtonsInteractable = std::move(setButtonsInteractable);
  // Captures the name and kind by value and not the item reference, because the grant runs later,
  // when the ad has ended. The skin is looked up again at that point, and nothing is unlocked if
  // the name is not found.
  hooks.grant = [name, character, unlocked = std::move(unlocked)] {
    const InventoryItem* target = character ? static_cast<const InventoryItem*>(CharSkin::GetCharSkin(name))
                                            : static_cast<const InventoryItem*>(PawnSkin::GetPawnSkin(name));
    if (!target) return;
    UnlockSkin(*target);
    if (unlocked) unlocked();
  };
  hooks.declined = std::move(declined);
  return flow.Show(AD_PLACE, std::move(hooks));
}

void ShopPurchase::TryOn(const InventoryItem& item) {
  Player* player = The::player;
  if (!player) return;
  if (const auto* vehicle = dynamic_cast<const PawnSkin*>(&item))
    player->SetSkin(PawnSkin::GetPawnSkin(vehicle->itemName()));
  else if (const auto* rider = dynamic_cast<const CharSkin*>(&item))
    player->SetSkin(CharSkin::GetCharSkin(rider->itemName()));
}

void ShopPurchase::WearEquipped() {
  Player* player = The::player;
  if (!player) return;
  const GameSaveData& save = Var::gameSaveData();
  const bool wearsVehicle = player->vehicleSkin && player->vehicleSkin->itemName() == save.currentSkinName;
  bool wearsRider = !player->charSkins.empty();
  // Every rider on the pawn must wear the saved skin. A null entry, or a pawn with no riders,
  // counts as not matching.
  for (const CharSkin* rider : player->charSkins) wearsRider = wearsRider && rider && rider->itemName() == save.currentCharSkinName;
  // Skips dressing the pawn again when nothing was tried on, which matters because the appearing
  // sequence deselects each tile of a tab in turn.
  if (wearsVehicle && wearsRider) return;  // nothing to put back
  // The vehicle puts the saved rider back on with it.
  if (const PawnSkin* vehicle = PawnSkin::GetPawnSkin(save.currentSkinName)) player->SetSkin(vehicle);
}

std::string ShopPurchase::NotEnoughText(Currency::CurrencyType type) {
  return Orvanta::getLocalizedString("notEnough") + " " +
         Orvanta::getLocalizedString(type == Currency::CurrencyType::Gems ? "Gems" : "Coins");
}

}  // namespace velora
