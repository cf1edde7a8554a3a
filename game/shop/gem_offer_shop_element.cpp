/*
 * Fills the shop's free-currency tile and runs its rewarded ad. SetupByType picks the face and
 * asks for an ad; a press on the button starts the ad flow, whose hooks pay the reward or skip it
 * and then ask for the next ad. The offer type stored by SetupByType decides what is paid later.
 */
#include "game/shop/gem_offer_shop_element.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_atlas.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/screens/watch_ad_button.hpp"
#include "game/economy/currency_ui.hpp"
#include "game/economy/wallet.hpp"
#include "game/screens/game_ui_links.hpp"
#include "game/services/orvanta.hpp"

namespace velora {

// Only the offer type and the top are taken over here. The copy's own UI pointers start null and
// have to be bound to its own objects, and it gets a fresh ad flow.
GemOfferShopElement::GemOfferShopElement(const GemOfferShopElement& other)
    : ComponentOf<GemOfferShopElement, ShopElement>(other), shopOfferType(other.shopOfferType), topY(other.topY) {}

void GemOfferShopElement::SetupByType(ShopOfferType offerType) {
  shopOfferType = offerType;
  const bool comingSoon = offerType == ShopOfferType::ComingSoon;
  if (comingSoonContent) comingSoonContent->SetActive(comingSoon);
  if (currencyContent) currencyContent->SetActive(!comingSoon);
  if (rectTransform) {
    // Centred in the room the list keeps for the tallest face.
    const float tallest = ShopOfferRules::Height(ShopOfferType::ComingSoon);
    rectTransform->sizeDelta.y = ShopOfferRules::Height(offerType);
    // Half the spare height goes above the face. With topY -10, a tallest face of 300 and this one
    // 200, y becomes -10 - 50 = -60.
    rectTransform->anchoredPosition.y = topY - 0.5f * (tallest - rectTransform->sizeDelta.y);
  }
  if (comingSoon) return;
  const bool coins = offerType == ShopOfferType::Coins;
  if (currencyTitleText) currencyTitleText->text = Orvanta::getLocalizedString(coins ? "freeCoins" : "freeGems");
  if (currencyValueText) currencyValueText->text = ShopOfferRules::ValueText(offerType);
  // The pouch of the currency on offer.
  const char* icon = coins ? "coin" : "gem";
  if (currencyChestIcon) currencyChestIcon->sprite = UiAtlas::Shared().Icon(icon);
  if (currencyIcon) currencyIcon->sprite = UiAtlas::Shared().Icon(icon);
  CheckAd(true);
}

void GemOfferShopElement::GetGemsButton() {
  GameUILinks::Current().ClickFeedback();
  RewardedAdFlow::Hooks hooks;
  // The hooks keep `this`, so the element has to stay alive until the ad has ended.
  hooks.setButtonsInteractable = [this](bool interactable) {
    if (watchAdButton) watchAdButton->interactable = interactable;
  };
  // In every case the button asks again for an ad, after its wait.
  hooks.grant = [this] {
    GiveGems();
    CheckAd(false);
  };
  hooks.declined = [this] { CheckAd(false); };
  adFlow_->Show(AD_PLACE, std::move(hooks));
}

void GemOfferShopElement::GiveGems() {
  // Both lookups come before the blocker goes up, so a throw from either leaves the UI usable.
  const int amount = ShopOfferRules::Amount(shopOfferType);
  const Currency::CurrencyType type = ShopOfferRules::CurrencyOf(shopOfferType);
  GameUILinks::Current().ShowInteractivityBlocker(ShopOfferRules::BlockSeconds(amount), "", 0.0f);
  // Paid and saved now; the counters show each unit as its icon lands.
  if (CurrencyUI* display = CurrencyUI::Current())
    display->PlayCurrencyAnimation(type, amount, gemChestTransform, false, -20.0f, true);
  else
    Wallet::Pay(type, amount, false);
}

void GemOfferShopElement::CheckAd(bool onEnable) {
  if (!watchAdButton) return;
  // While an ad plays or the button is hidden, no new ad is asked for.
  if (adFlow_->playing() || !watchAdButton->gameObject().activeInHierarchy())
    watchAdButton->Hold();  // one switched off checks as it is shown
  else
    watchAdButton->CheckAd(onEnable);
}

}  // namespace velora
