#pragma once
// The free-currency offer at the top of the shop's rider tab: free gems or free coins for a
// rewarded ad, or a coming-soon panel, as the shop's offer rotation decides at each opening.
// The reward is paid only when the ad was watched to the end.
#include "game/economy/rewarded_ad_flow.hpp"
#include "game/shop/shop_element.hpp"
#include "game/shop/shop_offer_rules.hpp"

namespace velora {

class GameObject;
class RectTransform;
class UiButton;
class WatchAdButton;
class UiImage;
class UiText;

class GemOfferShopElement : public ComponentOf<GemOfferShopElement, ShopElement> {
 public:
  using ShopOfferType = ShopOfferRules::ShopOfferType;
  static constexpr const char* AD_PLACE = "ad_rewarded_shop_gem_offer";

  GameObject* currencyContent = nullptr;
  GameObject* comingSoonContent = nullptr;
  UiImage* currencyChestIcon = nullptr;
  UiImage* currencyIcon = nullptr;
  UiText* currencyValueText = nullptr;
  UiText* currencyTitleText = nullptr;
  RectTransform* gemChestTransform = nullptr;  // where the flying currency starts
  WatchAdButton* watchAdButton = nullptr;
  ShopOfferType shopOfferType = ShopOfferType::Gems;
  float topY = 0.0f;  // the top of the room the list keeps for it

  GemOfferShopElement() = default;
  GemOfferShopElement(const GemOfferShopElement& other);

  void SetupByType(ShopOfferType offerType);
  void GetGemsButton();
  // Pays the face's amount (saved at once) and flies it into the counter, the UI blocked
  // meanwhile. Throws std::out_of_range on the coming-soon face.
  void GiveGems();
  // The watch-ad button is pressable exactly while an ad is there to watch: it asks at once
  // with `onEnable`, else after its wait (once an ad has closed).
  void CheckAd(bool onEnable);

  const RewardedAdFlow& adFlow() const { return *adFlow_; }

 private:
  std::unique_ptr<RewardedAdFlow> adFlow_ = std::make_unique<RewardedAdFlow>();
};

}  // namespace velora
