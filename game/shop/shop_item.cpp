/*
 * Runs one shop tile, from its display model to its buttons. Setup stores the skin and puts a live
 * copy of the item under the preview; Refresh works out the ownership state, and SetGraphicsType
 * turns that state into visible parts, colours and tint. A tap goes through ToggleSelected, which
 * swaps the graphics and then informs the tab and the player's pawn. Spending, saving and try-ons
 * are left to ShopPurchase, after which the tab redraws its tiles, since equipping one item
 * changes how another must look. Setup has to come before Refresh, which does nothing without an
 * item.
 */
#include "game/shop/shop_item.hpp"

#include <algorithm>

#include "engine/anim/animator.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_animator.hpp"
#include "engine/ui/ui_atlas.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_model_view.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/the.hpp"
#include "game/racing/player.hpp"
#include "game/racing/rider_parameters.hpp"
#include "game/racing/skins/char_skin.hpp"
#include "game/racing/skins/pawn_skin.hpp"
#include "game/screens/game_ui_links.hpp"
#include "game/screens/screen_widgets.hpp"
#include "game/services/orvanta.hpp"
#include "game/shop/shop_purchase.hpp"
#include "game/shop/shop_tab.hpp"
#include "game/track/resource_manager.hpp"
#include "game/util/audio.hpp"

namespace velora {
namespace {

// Takes a pointer to a member of Sounds, so callers name the clip group without touching
// The::resources; with no resources loaded the call is silent.
void PlaySound(const AudioGroup* Sounds::*group) {
  if (The::resources) Audio::PlayClip(The::resources->sounds.*group);
}

// Display copies stand far below the level and take no part in its physics.
constexpr float MODEL_DEPTH = -5000.0f;

void MakeDisplayOnly(GameObject& copy) {
  for (Collider* c : copy.GetComponentsInChildren<Collider>(true)) c->SetEnabled(false);
}

}  // namespace

const int ShopItem::IDLE_TRIGGER = Animator::StringToHash("Idle");
const int ShopItem::SELECT_TRIGGER = Animator::StringToHash("Select");
const int ShopItem::POP_TRIGGER = Animator::StringToHash("Pop");

void PriceUI::Refresh() {
  // The icon is optional: the text is set first, and a price line without an icon stops after it.
  if (!item || !price) return;
  const ShopTileRules::Price p = ShopTileRules::PriceFor(*item);
  price->text = p.text;
  if (!icon) return;
  const bool shown = p.currency || p.lock;
  icon->gameObject().SetActive(shown);
  // Currency is tested before lock, so it wins if both flags are set. With neither, the icon
  // object is switched off and keeps its old sprite.
  if (p.currency) icon->sprite = UiAtlas::Shared().Icon(p.currencyType == Currency::CurrencyType::Gems ? "gem" : "coin");
  else if (p.lock) icon->sprite = UiAtlas::Shared().Icon("lock");
}

bool ShopItem::IsItemUnlocked() const { return skin && skin->item && ShopTileRules::Owned(*skin->item); }

bool ShopItem::IsItemCurrentlyEquipped() const { return skin && skin->item && ShopTileRules::Equipped(*skin->item); }

void ShopItem::Setup(const UISkin& newSkin) {
  skin = newSkin;
  for (PriceUI& p : prices) p.item = newSkin.item;
  // Without a preview or an item no copy is made and model stays null, which turns SetTeamSkin and
  // SetMeshVisibility into no-ops. The price lines have their item by then.
  if (!previewImage || !newSkin.item) return;
  // The tile shows the item's own model, turning.
  Scene& scene = gameObject().scene();
  GameObject& copy = scene.Instantiate(newSkin.item->gameObject());
  copy.SetActive(true);
  copy.transform().SetLocalPosition(Vec3(0.0f, MODEL_DEPTH, 0.0f));
  copy.transform().SetLocalEulerAngles(newSkin.item->levelCompleteScreenOrientation.rotation);
  MakeDisplayOnly(copy);
  previewImage->Adopt(copy);
  // Set a second time so that the depth holds whatever Adopt did to the copy's transform.
  copy.transform().SetLocalPosition(Vec3(0.0f, MODEL_DEPTH, 0.0f));
  model = &copy;
  if (auto* vehicle = copy.GetComponent<PawnSkin>()) vehicle->Setup(nullptr);
  SetTeamSkin(The::player ? The::player->teamSkin : nullptr);
}

void ShopItem::SetTeamSkin(const TeamSkin* teamSkin) {
  if (!model) return;
  // Fetched from the display copy and not from skin->item, so the team colours and UI setup land
  // on the copy and leave the shared template alone.
  InventoryItem* item = model->GetComponent<InventoryItem>();
  if (!item) return;
  if (auto* rider = model->GetComponent<CharSkin>()) {
    rider->Setup(nullptr);
    // Standing and cheering on its tile rather than sitting on nothing.
    rider->SetAnimatorInteger(RiderParameters::EMOTE_ID, 2);
    rider->SetAnimatorTrigger(RiderParameters::WIN);
  }
  item->SetTeamSkin(teamSkin);
  item->SetupForUI(InventoryItem::UI_RENDER_QUEUE);
}

void ShopItem::SetMeshVisibility(float visibility) {
  if (!model) return;
  std::vector<const Material*> done;
  for (MeshRenderer* r : model->GetComponentsInChildren<MeshRenderer>(true)) {
    if (!r->hasOwnMaterial()) continue;
    Material& m = r->material();
    // Several renderers may return the same material; comparing addresses makes sure each one is
    // written once.
    if (std::find(done.begin(), done.end(), &m) != done.end()) continue;
    done.push_back(&m);
    m.SetFloat(InventoryItem::VISIBILITY_FLOAT, visibility);
  }
}

void ShopItem::Click() {
  GameUILinks::Current().ClickFeedback();
  ToggleSelected(!selected, false);
}

void ShopItem::ToggleSelected(bool toggle, bool force) {
  // Without force, a repeated state does nothing. With force the whole change runs again, which
  // the tab's appearing sequence uses to put unselected tiles into their idle look as well.
  if (selected == toggle && !force) return;
  selected = toggle;
  Show(selectedGraphics, selected);
  Show(normalGraphics, !selected);
  if (selected)
    Select(force);
  else
    Deselect();
}

void ShopItem::Select(bool force) {
  // Must come before TryOn below. The screen deselects the previous tile inside this call, and
  // that tile's Deselect puts the saved skins back on the pawn; done after the try-on, it would
  // take the new item off again.
  if (parentTab) parentTab->SelectedTile(this, force);
  transform().SetAsLastSibling();  // drawn over its neighbours
  if (animator) animator->animator().SetTrigger(SELECT_TRIGGER);
  PlaySound(&Sounds::shopSelect);
  if (skin && skin->item) ShopPurchase::TryOn(*skin->item);
}

void ShopItem::Deselect() {
  if (parentTab) parentTab->DeselectedTile(this);
  if (animator) animator->animator().SetTrigger(IDLE_TRIGGER);
  // Ends the try-on. If the item was bought or equipped meanwhile, the saved names already point
  // to it and it stays on.
  ShopPurchase::WearEquipped();
}

void ShopItem::EquipButton() {
  GameUILinks::Current().ClickFeedback();
  PlaySound(&Sounds::shopEquip);
  ApplyBoughtItem();
}

void ShopItem::PlayButton() {
  Orvanta::showInterstitial("ad_interstitial_shop_play");
  GameUILinks::Current().ClickFeedback();
  if (parentTab) parentTab->BackToMenu();
}

void ShopItem::BuyButton() {
  GameUILinks::Current().ClickFeedback();
  if (!skin || !skin->item) return;
  const InventoryItem& item = *skin->item;
  // By the time Buy returns Bought, the item is paid for, owned, worn and saved, so just the
  // display is left. Refresh covers a tile without a tab; RefreshItems also redraws the tile of
  // the item worn before.
  if (ShopPurchase::Buy(item) == ShopPurchase::Result::Bought) {
    PlaySound(&Sounds::shopBuy);
    Refresh();
    if (parentTab) parentTab->RefreshItems();
    return;
  }
  // Refused: nothing was spent.
  if (notEnoughCoinsText) notEnoughCoinsText->text = ShopPurchase::NotEnoughText(item.currencyType);
  if (notEnoughCoinsAnimator) {
    notEnoughCoinsAnimator->gameObject().SetActive(true);
    notEnoughCoinsAnimator->animator().SetTrigger(POP_TRIGGER);
  }
  PlaySound(&Sounds::notEnoughCoins);
}

void ShopItem::UnlockForAdButton() {
  GameUILinks::Current().ClickFeedback();
  if (!skin || !skin->item) return;
  // The flow belongs to this tile, so its state is kept apart from that of other tiles. The first
  // callback locks or frees the four buttons, the second runs after the unlock is saved, and the
  // third redraws the tile when the ad is declined.
  ShopPurchase::UnlockForAd(
      *skin->item, adFlow_.flow, [this](bool interactable) { SetButtonsInteractable(interactable); },
      [this] {
        SetButtonsInteractable(true);
        Refresh();
        if (parentTab) parentTab->RefreshItems();
      },
      [this] { Refresh(); });
}

void ShopItem::UnlockSkin() {
  if (!skin || !skin->item) return;
  ShopPurchase::UnlockSkin(*skin->item);
  Refresh();
  if (parentTab) parentTab->RefreshItems();
}

void ShopItem::ApplyBoughtItem() {
  if (!skin || !skin->item) return;
  ShopPurchase::ApplyBoughtItem(*skin->item);
  if (parentTab) parentTab->RefreshItems();
}

void ShopItem::Refresh() {
  if (!skin || !skin->item) return;
  SetTeamSkin(The::player ? The::player->teamSkin : nullptr);
  const bool owned = IsItemUnlocked();
  SetGraphicsType(ShopTileRules::Graphics(owned, IsItemCurrentlyEquipped()));
  // Price lines are shown for the Buyable state alone, so an owned tile leaves its old text in
  // place, hidden.
  if (!owned)
    for (PriceUI& p : prices) p.Refresh();
}

void ShopItem::SetGraphicsType(GraphicsType graphicsType) {
  currentGraphicsType = graphicsType;
  // The state is split back into two flags for FaceFor: anything but Buyable counts as owned, None
  // included. A tile without an item gets the default face.
  const ShopTileRules::Face face = skin && skin->item ? ShopTileRules::FaceFor(*skin->item, graphicsType != GraphicsType::Buyable, graphicsType == GraphicsType::Equipped)
                                                      : ShopTileRules::Face{};
  const bool buyable = graphicsType == GraphicsType::Buyable;
  Show(equippedGraphics, graphicsType == GraphicsType::Equipped);
  Show(unequippedGraphics, graphicsType == GraphicsType::Unequipped);
  Show(priceGraphics, buyable);
  if (normalBackgroundImage) {
    const Vec4* colors = ShopTab::BackgroundColors();
    // The index follows the order of ShopTab::BackgroundColors: 0 equipped, 1 buyable, 2 any other
    // state. The selected background uses 3 and 4 in the same way.
    normalBackgroundImage->color = graphicsType == GraphicsType::Equipped ? colors[0] : buyable ? colors[1] : colors[2];
  }
  if (selectedBackgroundImage) {
    const Vec4* colors = ShopTab::BackgroundColors();
    selectedBackgroundImage->color = buyable ? colors[3] : colors[4];
  }
  Show(selectedBackgroundEffect, !buyable);
  Show(buyButton, face.buyButton);
  Show(unlockForAdButton, face.unlockForAdButton);
  Show(progressGraphics, face.progressGraphics);
  Show(equipButton, face.equipButton);
  Show(playButton, face.playButton);
  if (previewImage) {
    const float tint = buyable ? BUYABLE_TINT : 1.0f;
    previewImage->shot.tint = Vec4(tint, tint, tint, 1.0f);
  }
}

void ShopItem::SetButtonsInteractable(bool interactable) {
  // Null buttons are skipped, as a tile need not have all four.
  for (UiButton* b : {equipButton, buyButton, unlockForAdButton, playButton})
    if (b) b->interactable = interactable;
}

}  // namespace velora
