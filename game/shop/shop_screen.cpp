/*
 * Runs the shop screen: it opens on the rider tab, switches tabs and keeps at most one tile
 * selected across them. Open hides the race displays and resets the tabs before SetCategory picks
 * one and starts its appearing sequence; Close undoes this and clears the current tab. Tiles
 * report through their tab to TileSelected and TileDeselected, which maintain
 * lastSelectedShopItem. The file-level openShop pointer lets the static CurrentTabOrientation find
 * the screen without a reference to it.
 */
#include "game/shop/shop_screen.hpp"

#include <stdexcept>

#include "engine/scene/game_object.hpp"
#include "game/core/the.hpp"
#include "game/screens/currency_display_view.hpp"
#include "game/screens/game_ui_links.hpp"
#include "game/services/orvanta.hpp"
#include "game/shop/gem_offer_shop_element.hpp"
#include "game/shop/shop_item.hpp"
#include "game/shop/shop_tab.hpp"
#include "game/shop/shop_tab_button.hpp"
#include "game/ui/game_ui.hpp"
#include "game/ui/hud_ui.hpp"
#include "game/world/environment_progression_hud_ui.hpp"
#include "game/world/game_camera.hpp"

namespace velora {
namespace {
// Set by Open and cleared by Close and OnDestroy, so it does not keep pointing at a destroyed
// screen.
ShopScreen* openShop = nullptr;

bool progressWasShown = false;

// The race's displays give way to the shop and come back as they were.
void ShowHud(bool shown) {
  GameUI* ui = The::gameUI;
  if (!ui) return;
  if (ui->hud) ui->hud->gameObject().SetActive(shown);
  EnvironmentProgressionHudUI* progress = ui->environmentProgressionHud;
  if (!progress) return;
  if (!shown) {
    // Remembered before hiding, so that closing the shop does not bring up a progress display that
    // was already hidden.
    progressWasShown = progress->visible();
    progress->Hide();
  } else if (progressWasShown) {
    progress->Show();
  }
}
}  // namespace

const CameraOrientation* ShopScreen::CurrentTabOrientation() {
  return openShop && openShop->currentTab ? &openShop->currentTab->cameraOrientation : nullptr;
}

void ShopScreen::Awake() {
  MenuScreen::Awake();
  InitializeTabs();
}

void ShopScreen::InitializeTabs() {
  for (ShopTabButton* button : shopTabButtons) button->shopScreen = this;
  for (ShopTab* tab : shopTabs) {
    // Checking the owner as well as the flag means that a tab marked initialized under another
    // screen is laid out again for this one.
    if (tab->shopScreen == this && tab->initialized) continue;
    tab->shopScreen = this;
    tab->InitializeItems();
    tab->initialized = true;
    tab->Close();
  }
}

void ShopScreen::OnDestroy() {
  if (openShop == this) openShop = nullptr;
  MenuScreen::OnDestroy();
}

void ShopScreen::Open(bool useAnimation, bool setPreviousMenu) {
  MenuScreen::Open(useAnimation, setPreviousMenu);
  openShop = this;
  backState = GameLogic::GameState::MainMenu;
  ShowHud(false);
  GameUILinks& ui = GameUILinks::Current();
  ui.UnhideCurrency(true);
  if (The::gameUI && The::gameUI->currency) The::gameUI->currency->ShowGems();
  for (ShopTab* tab : shopTabs) tab->Close();
  // Cleared so that SetCategory does not return early when the rider tab was the last one shown.
  currentTab = nullptr;
  SetCategory(CategoryType::CharSkin);
  SetOffer();
}

void ShopScreen::SetCategory(CategoryType category) {
  if (currentTab && currentTab->categoryType == category) return;
  // Done while the old tab is still current and active, so the tile can play its idle trigger and
  // the pawn gets its saved skins back before the new tab opens.
  DeselectLastShopItem();
  if (currentTab) currentTab->Close();
  StopSequence(itemsAppearing);
  currentTab = TabOf(category);
  if (!currentTab) throw std::logic_error(std::string("the shop has no tab of category ") + ShopContent::CategoryName(category));
  currentTab->Open();
  // A tab with hand-placed content has no generated elements to bring in, so no sequence is
  // started for it.
  if (currentTab->generateItems) itemsAppearing = currentTab->StartSequence(currentTab->ItemsAppearingSequence());
  RefreshTabButtons();
  // Comes after currentTab is set, since CurrentTabOrientation reads the framing from it.
  if (The::camera) The::camera->GameStateChanged(GameLogic::GameState::Shop);
}

ShopTab* ShopScreen::TabOf(CategoryType category) const {
  for (ShopTab* tab : shopTabs)
    if (tab->categoryType == category) return tab;
  return nullptr;
}

void ShopScreen::RefreshTabButtons() {
  for (ShopTabButton* button : shopTabButtons) button->Refresh();
}

void ShopScreen::Close(bool useAnimation) {
  if (!open || !gameObject().activeInHierarchy()) return;
  MenuScreen::Close(useAnimation);
  DeselectLastShopItem();
  if (currentTab)
    for (ShopElement* element : currentTab->generatedElements) element->Disappear();
  // The sequence was started on the tab, so it is stopped there, and this has to happen before
  // currentTab is cleared.
  if (currentTab) currentTab->StopSequence(itemsAppearing);
  ShowHud(true);
  currentTab = nullptr;
  if (openShop == this) openShop = nullptr;
}

void ShopScreen::Back(bool waitForAnimation) {
  GameLogic* logic = The::gameLogic;
  if (logic && logic->CurrentGameState() != backState) {
    // The state change opens the main menu, which closes the shop.
    logic->SetCurrentGameState(backState);
    return;
  }
  // Opened without its game state: back the way every screen goes, never a dead key.
  MenuScreen::Back(waitForAnimation);
}

void ShopScreen::BackButton() {
  Orvanta::showInterstitial("ad_interstitial_shop_closed");
  GameUILinks::Current().ClickFeedback();
  Back(false);
}

void ShopScreen::SetOffer() {
  // Advanced once per opening, outside the loop, so that all offers show the same face and the
  // rotation moves one step however many there are.
  const ShopOfferType type = ShopOfferRules::Advance(Orvanta::gameConfig().shopOfferChangeFrequency);
  for (GemOfferShopElement* offer : gemOffers) offer->SetupByType(type);
}

void ShopScreen::DeselectLastShopItem() {
  if (!lastSelectedShopItem) return;
  ShopItem* tile = lastSelectedShopItem;
  // Cleared before the toggle, because the tile calls back into TileDeselected while it is being
  // deselected.
  lastSelectedShopItem = nullptr;
  tile->ToggleSelected(false, false);
}

void ShopScreen::TileSelected(ShopItem* tile, bool force) {
  // Selecting the same tile again skips this block, so a forced reselect does not deselect the
  // tile first. For another tile, the old one is deselected completely before the new one is
  // recorded.
  if (lastSelectedShopItem && lastSelectedShopItem != tile) {
    ShopItem* previous = lastSelectedShopItem;
    lastSelectedShopItem = nullptr;
    previous->ToggleSelected(false, force);
  }
  lastSelectedShopItem = tile;
}

void ShopScreen::TileDeselected(ShopItem* tile) {
  // A tile that is not the recorded one changes nothing here, so the forced deselects of the
  // appearing sequence cannot drop another tile's selection.
  if (lastSelectedShopItem == tile) lastSelectedShopItem = nullptr;
}

}  // namespace velora
