#include "shop_preview.hpp"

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
#include "game/ui/game_ui.hpp"
#include "game/ui/main_menu.hpp"

namespace velora {
namespace {

constexpr int MENU_FRAMES = 20;  // the menu settles before the shop opens

void PressTab(ShopScreen& shop, ShopContent::CategoryType category) {
  for (ShopTabButton* button : shop.shopTabButtons)
    if (button->category == category) button->PressButton();
}

// Scrolls the tab so that `tile` stands at the top of its view.
void ScrollTo(ShopTab& tab, const ShopItem& tile) {
  if (!tab.scrollRect || !tab.itemHolder) return;
  tab.itemHolder->anchoredPosition.y = -tile.rectTransform->anchoredPosition.y - 20.0f;
  tab.scrollRect->ScrollBy(0.0f);  // clamped to the range
}

}  // namespace

bool ShopPreview::Install(Engine& engine, const std::string& view, std::string& error) {
  if (view != "riders" && view != "vehicles" && view != "emotes" && view != "locked" && view != "tryon") {
    error = "--shop takes riders, vehicles, emotes, locked or tryon, not \"" + view + "\"";
    return false;
  }
  engine.AddFrameHook([view, menuFrames = 0, done = false]() mutable {
    if (done || !The::gameLogic || !The::gameUI || !The::gameUI->mainMenu) return;
    if (The::gameLogic->CurrentGameState() != GameLogic::GameState::MainMenu || ++menuFrames < MENU_FRAMES) return;
    done = true;
    The::gameUI->mainMenu->ShopButton();
    ShopScreen* shop = MenuScreen::FindMenuScreen<ShopScreen>();
    if (!shop) return;
    if (view == "riders") return;
    if (view == "emotes") {
      PressTab(*shop, ShopContent::CategoryType::Emote);
      return;
    }
    PressTab(*shop, ShopContent::CategoryType::Vehicle);
    ShopTab* tab = shop->currentTab;
    if (!tab) return;
    if (view == "locked") {
      for (ShopItem* tile : tab->generatedItems)
        if (tile->currentGraphicsType == ShopItem::GraphicsType::Buyable && tile->progressGraphics &&
            tile->progressGraphics->activeSelf()) {
          ScrollTo(*tab, *tile);
          break;
        }
    } else if (view == "tryon") {
      for (ShopItem* tile : tab->generatedItems)
        if (tile->skin && tile->skin->name == "Kart") tile->Click();
    }
  });
  return true;
}

}  // namespace velora
