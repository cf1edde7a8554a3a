/*
 * Opens the shop, or the main menu's skin offer, on a chosen view without player input. Install
 * checks the view name and adds a frame hook, which does the rest over later frames through a step
 * counter: 0 waits for the main menu, 1 marks the opening, and past SCROLL_FRAMES the hook does
 * nothing more. Only the "locked" view has work left after the opening frame.
 */
#include "shop_preview.hpp"

#include <cstdio>

#include "engine/core/time.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_scroll_view.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/screens/menu_screen.hpp"
#include "game/services/orvanta.hpp"
#include "game/shop/shop_item.hpp"
#include "game/shop/shop_screen.hpp"
#include "game/shop/shop_tab.hpp"
#include "game/shop/shop_tab_button.hpp"
#include "game/shop/skin_attention_button.hpp"
#include "game/ui/game_ui.hpp"
#include "game/ui/main_menu.hpp"

namespace velora {
namespace {

// Counts frames spent in the MainMenu state. The count isn't reset if the state changes in
// between.
constexpr int MENU_FRAMES = 20;    // the menu settles before the shop opens
constexpr int SCROLL_FRAMES = 10;  // the tab's list is laid out before it is scrolled

void PressTab(ShopScreen& shop, ShopContent::CategoryType category) {
  for (ShopTabButton* button : shop.shopTabButtons)
    if (button->category == category) button->PressButton();
}

// Scrolls the tab so that `tile` stands at the top of its view.
void ScrollTo(ShopTab& tab, const ShopItem& tile) {
  if (!tab.scrollRect || !tab.itemHolder) return;
  // The holder moves opposite to the tile's offset, less 20 units: a tile at y -300 puts the
  // holder at 280.
  tab.itemHolder->anchoredPosition.y = -tile.rectTransform->anchoredPosition.y - 20.0f;
  tab.scrollRect->ScrollBy(0.0f);  // clamped to the range
}

}  // namespace

// On an unknown view, fills error, adds no hook and returns false. openedAt is written later, from
// the hook, so it must outlive the hook.
bool ShopPreview::Install(Engine& engine, const std::string& view, double& openedAt, std::string& error) {
  if (view != "riders" && view != "vehicles" && view != "emotes" && view != "locked" && view != "tryon" &&
      view != "offer") {
    error = "--shop takes riders, vehicles, emotes, locked, tryon or offer, not \"" + view + "\"";
    return false;
  }
  engine.AddFrameHook([view, &openedAt, menuFrames = 0, step = 0]() mutable {
    if (step > SCROLL_FRAMES || !The::gameLogic || !The::gameUI || !The::gameUI->mainMenu) return;
    if (step == 0) {
      // The state test comes first, so menuFrames grows only in the main menu; the 20th such frame
      // goes on.
      if (The::gameLogic->CurrentGameState() != GameLogic::GameState::MainMenu || ++menuFrames < MENU_FRAMES) return;
      step = 1;
      openedAt = Time::unscaledTime();
      if (view == "offer") {
        // An offer at this visit for sure: the menu opens again with the chance at 1.
        Orvanta::gameConfig().menuAttentionButtonShowChance = 1.0f;
        SkinAttentionButton::ResetRunState();
        MenuScreen::CloseAll(true, false);
        MenuScreen::Open(The::gameUI->mainMenu, false);
        const auto& offer = SkinAttentionButton::attentionItem;
        std::printf("velora: skin offer %s\n", !offer ? "none" : offer->gemPouch ? "gem pouch" : offer->name.c_str());
        // Puts step at 11, so the guard at the top of the hook ends every later frame.
        step = SCROLL_FRAMES + 1;
        return;
      }
      The::gameUI->mainMenu->ShopButton();
      ShopScreen* shop = MenuScreen::FindMenuScreen<ShopScreen>();
      if (!shop) return;
      // "riders" presses no tab and stays on the one the shop opens with.
      if (view == "emotes") PressTab(*shop, ShopContent::CategoryType::Emote);
      if (view == "vehicles" || view == "locked" || view == "tryon") PressTab(*shop, ShopContent::CategoryType::Vehicle);
      if (view == "tryon" && shop->currentTab)
        for (ShopItem* tile : shop->currentTab->generatedItems)
          if (tile->skin && tile->skin->name == "Kart") tile->Click();
      return;
    }
    // The list is laid out once its tab is shown: scroll it then.
    if (++step <= SCROLL_FRAMES || view != "locked") return;
    ShopScreen* shop = MenuScreen::FindMenuScreen<ShopScreen>();
    ShopTab* tab = shop ? shop->currentTab : nullptr;
    if (!tab) return;
    // Takes the first tile whose progress graphics are showing as the locked one; if there is
    // none, nothing is printed or scrolled.
    for (ShopItem* tile : tab->generatedItems)
      if (tile->progressGraphics && tile->progressGraphics->activeSelf()) {
        std::printf("velora: locked tile %s\n", tile->skin ? tile->skin->name.c_str() : "");
        ScrollTo(*tab, *tile);
        break;
      }
  });
  return true;
}

}  // namespace velora
