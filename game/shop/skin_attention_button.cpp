/*
 * Carries the menu's skin offer from choice to payout. Setup decides whether an offer starts,
 * stays or ends, and SetButtonData then shows its model with its ad or price content. A press goes
 * by ad or by currency, and both ways meet in UnlockItem, which hands over the reward and clears
 * the offer through Reset. The offer and its visit count are static, shared by all instances; the
 * model, widgets and ad flow belong to one button.
 */
#include "game/shop/skin_attention_button.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/physics/collider.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/ui_animator.hpp"
#include "engine/ui/ui_atlas.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_model_view.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/economy/number_format.hpp"
#include "game/economy/reward_pop_up.hpp"
#include "game/economy/upgrade_button.hpp"
#include "game/economy/wallet.hpp"
#include "game/racing/rider_parameters.hpp"
#include "game/racing/skins/char_skin.hpp"
#include "game/racing/skins/pawn_skin.hpp"
#include "game/racing/skins/skin_catalog.hpp"
#include "game/screens/game_ui_links.hpp"
#include "game/screens/menu_screen.hpp"
#include "game/services/orvanta.hpp"
#include "game/shop/shop_purchase.hpp"
#include "game/shop/shop_tile_rules.hpp"
#include "game/track/resource_manager.hpp"
#include "game/ui/main_menu.hpp"
#include "game/util/audio.hpp"

namespace velora {
namespace {
constexpr uint32_t OFFER_SEED = 0xA77E;
const int POP_TRIGGER = Animator::StringToHash("Pop");
}  // namespace

// Copies the component base alone: the widget pointers start null and must be wired again, and
// adFlow_, a unique_ptr that cannot be copied, is made anew.
SkinAttentionButton::SkinAttentionButton(const SkinAttentionButton& other)
    : ComponentOf<SkinAttentionButton>(other) {}

Random& SkinAttentionButton::OfferRandom() {
  // Its own generator: an offer on the menu never changes how a race plays out.
  static Random random(OFFER_SEED);
  return random;
}

// Being static, it has no menu to tell, so it clears the state directly. Reseeding makes a new run
// draw the same numbers again.
void SkinAttentionButton::ResetRunState() {
  attentionItem.reset();
  skinAttentionShowCont = 0;
  OfferRandom().Seed(OFFER_SEED);
}

bool SkinAttentionButton::IsAdAvailable() { return Orvanta::isRewardedAvailable(AD_PLACE); }

// The offer holds a name and looks its template up at each use, so it keeps no pointer that a
// scene reload could leave dangling.
const InventoryItem* SkinAttentionButton::ItemOf(const Offer& offer) {
  if (offer.gemPouch) return nullptr;
  if (offer.characterSkin) return CharSkin::GetCharSkin(offer.name);
  return PawnSkin::GetPawnSkin(offer.name);
}

// An unknown name has no item and counts as a currency offer; UnlockForCurrency then returns
// before anything is spent.
bool SkinAttentionButton::IsAdOffer(const Offer& offer) {
  if (offer.gemPouch) return true;
  const InventoryItem* item = ItemOf(offer);
  return item && item->unlockCondition == InventoryItem::UnlockConditionType::Ad;
}

bool SkinAttentionButton::Owned(const Offer& offer) {
  const InventoryItem* item = ItemOf(offer);
  return item && ShopTileRules::Owned(*item);
}

// Gives each fitting skin a random key and takes the smallest, which is an even pick: keys 0.7,
// 0.2 and 0.5 choose the second. Skins that do not fit draw no number.
SkinAttentionButton::Offer SkinAttentionButton::ChooseItem(bool adAvailable, Random& random) {
  std::vector<std::pair<float, Offer>> candidates;
  const auto consider = [&](const InventoryItem* item, bool character) {
    if (!item || ShopTileRules::Owned(*item)) return;
    const bool fits = adAvailable ? item->IsUnlocked()
                                  : item->unlockCondition == InventoryItem::UnlockConditionType::Currency &&
                                        Wallet::CanAfford(item->currencyType, item->price);
    if (fits) candidates.emplace_back(random.Value(), Offer{false, item->itemName(), character});
  };
  const SkinCatalog& catalog = CurrentSkins::Get();
  for (const PawnSkin* skin : catalog.allSkins) consider(skin, false);
  for (const CharSkin* skin : catalog.allCharSkins) consider(skin, true);
  if (candidates.empty()) return Offer{true, "", false};
  std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return candidates.front().second;
}

// With a stay count of 3, an offer chosen on one visit can be up at counts 1, 2 and 3; the next
// visit finds 3, resets and shows nothing, and the one after may draw a new offer.
bool SkinAttentionButton::Setup() {
  const OrvantaGameConfig& config = Orvanta::gameConfig();
  if (UpgradeButton::upgradeAdShowCount > 0) {
    Reset();
    return false;
  }
  if (attentionItem && Owned(*attentionItem)) {  // bought elsewhere meanwhile
    Reset();
    return false;
  }
  // Drawn even while an offer stands, when the result is ignored because the count is above zero.
  const bool drawn = OfferRandom().Value() < config.menuAttentionButtonShowChance;
  if (!drawn && skinAttentionShowCont <= 0) {
    Reset();
    return false;
  }
  if (skinAttentionShowCont <= 0) {
    attentionItem = ChooseItem(IsAdAvailable(), OfferRandom());
  } else if (skinAttentionShowCont >= config.menuAttentionStayCount) {
    Reset();
    return false;
  }
  // Counted before the ad check, so a pouch held back for want of an ad uses up a visit too, yet
  // stays chosen.
  ++skinAttentionShowCont;
  // The gem pouch is only ever offered for an ad.
  if (attentionItem && (!attentionItem->gemPouch || IsAdAvailable())) {
    SetButtonData();
    return true;
  }
  return false;
}

bool SkinAttentionButton::active() const { return gameObject().activeSelf(); }

void SkinAttentionButton::SetActive(bool shown) { gameObject().SetActive(shown); }

void SkinAttentionButton::SetButtonData() {
  if (!attentionItem) return;
  const InventoryItem* item = ItemOf(*attentionItem);
  ShowModel(item);
  const bool ad = IsAdOffer(*attentionItem);
  if (adContent) adContent->SetActive(ad);
  if (currencyContent) currencyContent->SetActive(!ad);
  // The ad flow can switch the button off through its hook, so a fresh display switches it on
  // again.
  if (button) button->interactable = true;
  if (!ad && item) {
    if (currencyText) currencyText->text = ShortNumber(item->price);
    if (currencyIcon)
      currencyIcon->sprite = UiAtlas::Shared().Icon(item->currencyType == Currency::CurrencyType::Gems ? "gem" : "coin");
  }
}

// Poses a copy and disables its colliders, so the template stays as it was. The previous copy is
// destroyed first, which keeps one model at most per button; a null item leaves none and shows the
// pouch.
void SkinAttentionButton::ShowModel(const InventoryItem* item) {
  if (model_) {
    gameObject().scene().Destroy(model_);
    model_ = nullptr;
  }
  if (pouchImage) pouchImage->gameObject().SetActive(item == nullptr);
  if (!previewImage || !item) return;
  GameObject& copy = gameObject().scene().Instantiate(item->gameObject());
  copy.SetActive(true);
  copy.transform().SetLocalEulerAngles(item->levelCompleteScreenOrientation.rotation);
  for (Collider* c : copy.GetComponentsInChildren<Collider>(true)) c->SetEnabled(false);
  previewImage->Adopt(copy);
  copy.transform().SetLocalPosition(Vec3(0.0f, -5000.0f, 0.0f));  // far below the level
  if (auto* vehicle = copy.GetComponent<PawnSkin>()) vehicle->Setup(nullptr);
  if (auto* rider = copy.GetComponent<CharSkin>()) {
    rider->Setup(nullptr);
    rider->SetAnimatorInteger(RiderParameters::EMOTE_ID, 2);
    rider->SetAnimatorTrigger(RiderParameters::WIN);
  }
  if (auto* shown = copy.GetComponent<InventoryItem>()) shown->SetupForUI(InventoryItem::UI_RENDER_QUEUE);
  model_ = &copy;
}

void SkinAttentionButton::ButtonPressed() {
  if (!attentionItem) return;
  if (IsAdOffer(*attentionItem))
    UnlockForAd();
  else
    UnlockForCurrency();
}

void SkinAttentionButton::UnlockForAd() {
  GameUILinks::Current().ClickFeedback();
  RewardedAdFlow::Hooks hooks;
  // The hooks capture this button, so it must still exist when they run. Declining ends the offer
  // and hides the button, while a refused currency purchase leaves the offer standing.
  hooks.setButtonsInteractable = [this](bool interactable) {
    if (button) button->interactable = interactable;
  };
  hooks.grant = [this] { UnlockItem(); };
  hooks.declined = [this] {
    Reset();
    SetActive(false);
  };
  adFlow_->Show(AD_PLACE, std::move(hooks));
}

void SkinAttentionButton::UnlockForCurrency() {
  GameUILinks::Current().ClickFeedback();
  const InventoryItem* item = attentionItem ? ItemOf(*attentionItem) : nullptr;
  if (!item) return;
  if (!Wallet::TrySpend(item->currencyType, item->price)) {
    // Chosen visits ago, the price may no longer be covered: refused, nothing spent.
    if (notEnoughText) notEnoughText->text = ShopPurchase::NotEnoughText(item->currencyType);
    if (notEnoughAnimator) {
      // Switched on before the trigger, because SkinAttentionWidgets builds this object inactive.
      notEnoughAnimator->gameObject().SetActive(true);
      notEnoughAnimator->animator().SetTrigger(POP_TRIGGER);
    }
    if (The::resources) Audio::PlayClip(The::resources->sounds.notEnoughCoins);
    return;
  }
  UnlockItem();
}

// Both ways of paying end here with the payment already made, so nothing is charged. The offer
// must be read before Reset empties it, which is why Reset comes near the end.
void SkinAttentionButton::UnlockItem() {
  if (!attentionItem) return;
  RewardPopUp::Reward reward;
  if (attentionItem->gemPouch) {
    reward.type = RewardPopUp::RewardType::Currency;
    reward.currencyType = Currency::CurrencyType::Gems;
  } else {
    reward.type = RewardPopUp::RewardType::Item;
    reward.name = attentionItem->name;
    reward.characterSkin = attentionItem->characterSkin;
  }
  if (RewardPopUp* popUp = MenuScreen::FindMenuScreen<RewardPopUp>()) {
    popUp->Setup(reward);  // its claim owns and wears the skin, or pays the gems
  } else if (const InventoryItem* item = ItemOf(*attentionItem)) {
    ShopPurchase::UnlockSkin(*item);  // a build without the pop-up: nothing paid for is lost
  } else {
    Wallet::Pay(Currency::CurrencyType::Gems, Orvanta::gameConfig().menuAttentionButtonGemCount, false);
  }
  skinAttentionShowCont = Orvanta::gameConfig().menuAttentionStayCount;
  Reset();
  SetActive(false);
}

// Clears the offer before telling the menu, so the menu finds none if it looks. Hiding the button
// is left to UnlockItem, the declined hook and Setup's false result.
void SkinAttentionButton::Reset() {
  skinAttentionShowCont = 0;
  attentionItem.reset();
  if (mainMenu) mainMenu->AttentionButtonsActive();
}

}  // namespace velora
