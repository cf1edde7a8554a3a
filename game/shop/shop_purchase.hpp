#pragma once
// Buying, unlocking, equipping and trying on an item, as the shop's tiles and the skin offer
// do it. Every change of ownership or of the worn skin is saved at once; a price the wallet
// no longer covers is refused and changes nothing (never a negative balance).
#include <functional>
#include <string>

#include "game/core/currency.hpp"

namespace velora {

class InventoryItem;
class RewardedAdFlow;

class ShopPurchase {
 public:
  static constexpr const char* AD_PLACE = "ad_rewarded_shop_get_item";

  enum class Result { Bought, NotEnough, NotForSale };

  // A Currency item: takes its price in its currency and unlocks it (owned, worn, saved,
  // reported); NotEnough when the wallet does not cover it, NotForSale for another condition.
  static Result Buy(const InventoryItem& item);
  // Pays nothing: owns it, wears it, reports it to the facade.
  static void UnlockSkin(const InventoryItem& item);
  // The item becomes the worn one of its kind, owned if it was not, saved; the player wears it.
  static void ApplyBoughtItem(const InventoryItem& item);
  // Asks for the rewarded ad and unlocks the item only when it was watched to the end. False
  // when an ad of `flow` is still playing.
  static bool UnlockForAd(const InventoryItem& item, RewardedAdFlow& flow,
                          std::function<void(bool interactable)> setButtonsInteractable,
                          std::function<void()> unlocked, std::function<void()> declined);

  // The player's pawn in the running level wears `item` (a try-on; nothing is saved).
  static void TryOn(const InventoryItem& item);
  // The player's pawn wears the saved skins again.
  static void WearEquipped();

  // "Not enough coins" / "Not enough gems": the localized words.
  static std::string NotEnoughText(Currency::CurrencyType type);
};

}  // namespace velora
