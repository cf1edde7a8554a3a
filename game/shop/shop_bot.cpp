/*
 * Plays the shop for the bot, one tap per call. Target works as a small state machine: from the
 * main menu it opens the shop once per due level, then goes through the vehicle and rider tabs,
 * buying while something is affordable, and at last taps back. Its progress lives in the file's
 * variables between calls, so Reset is needed before a fresh run. Returning false means no tap
 * now, either because the shop wants nothing or because it is waiting for the screen to settle.
 */
#include "game/shop/shop_bot.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_scroll_view.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/economy/economy_bot.hpp"
#include "game/economy/wallet.hpp"
#include "game/racing/bot/bot.hpp"
#include "game/screens/menu_screen.hpp"
#include "game/shop/shop_item.hpp"
#include "game/shop/shop_screen.hpp"
#include "game/shop/shop_tab.hpp"
#include "game/shop/shop_tab_button.hpp"
#include "game/ui/game_ui.hpp"
#include "game/ui/main_menu.hpp"

namespace velora {
namespace {

int visitedLevel = -1;  // the overall level of the last visit
int tabsDone = 0;       // tabs looked through in this visit: vehicles, then riders
const ShopItem* tapped = nullptr;  // the tile whose buy button was tapped last

bool Pressable(const UiButton* button) {
  return button && button->gameObject().activeInHierarchy() && UiSystem::Reachable(*button);
}

// Fails on an empty rectangle, so a button not laid out yet gets no tap.
bool Centre(const UiButton& button, Vec2& pixels) {
  const RectTransform* rect = button.gameObject().GetComponent<RectTransform>();
  const Canvas* canvas = button.gameObject().GetComponentInParent<Canvas>();
  if (!rect || !canvas || rect->rect().empty()) return false;
  pixels = canvas->CanvasToScreen(rect->rect().center());
  return true;
}

// The cheapest tile of the tab whose price the wallet covers, or none.
ShopItem* Cheapest(const ShopTab& tab) {
  ShopItem* best = nullptr;
  for (ShopItem* tile : tab.generatedItems) {
    // A tile whose buy button is switched off is not for sale to the bot.
    if (!tile->skin || !tile->skin->item || !tile->buyButton || !tile->buyButton->gameObject().activeSelf()) continue;
    const InventoryItem& item = *tile->skin->item;
    if (!Wallet::CanAfford(item.currencyType, item.price)) continue;
    // Prices are compared as bare numbers whatever the currency, so 50 gems come before 100 coins.
    // On a tie the earlier tile stays.
    if (!best || item.price < best->skin->item->price) best = tile;
  }
  return best;
}

// Scrolls the tab so the tile stands inside its view (a finger's drag would).
void ScrollInto(ShopTab& tab, const ShopItem& tile) {
  if (!tab.scrollRect || !tab.itemHolder || !tile.rectTransform) return;
  // Leaves 20 units above the tile: one anchored at y -900 puts the holder at 900 - 20 = 880.
  tab.itemHolder->anchoredPosition.y = -tile.rectTransform->anchoredPosition.y - 20.0f;
  tab.scrollRect->ScrollBy(0.0f);
}

bool InView(const ShopTab& tab, const ShopItem& tile) {
  const RectTransform* view = tab.gameObject().GetComponent<RectTransform>();
  const RectTransform* button = tile.buyButton ? tile.buyButton->gameObject().GetComponent<RectTransform>() : nullptr;
  if (!view || !button) return false;
  const UiRect v = view->rect();
  const UiRect b = button->rect();
  // The button's whole height has to fit. In a view from 0 to 1000, a button at 950 with height 80
  // ends at 1030 and is out.
  return b.y >= v.y && b.y + b.height <= v.y + v.height;
}

bool TapTab(const ShopScreen& shop, ShopContent::CategoryType category, Vec2& pixels) {
  for (const ShopTabButton* b : shop.shopTabButtons)
    if (b->category == category && Pressable(b->button)) return Centre(*b->button, pixels);
  return false;
}

}  // namespace

ShopBot::Counts& ShopBot::counts() {
  static Counts c;
  return c;
}

// Leaves the `visits` switch and an installed tap target as they are.
void ShopBot::Reset() {
  visitedLevel = -1;
  tabsDone = 0;
  tapped = nullptr;
  counts() = Counts{};
}

// Call it once: each call wraps the target set before, so a second one would ask the shop twice.
void ShopBot::Install() {
  Bot::TapTarget others = Bot::tapTarget;
  Bot::tapTarget = [others](Vec2& pixels) { return Target(pixels) || (others && others(pixels)); };
}

bool ShopBot::Target(Vec2& pixels) {
  GameLogic* logic = The::gameLogic;
  GameUI* ui = The::gameUI;
  if (!logic || !ui || !visits || !EconomyBot::shops) return false;
  const int level = Var::gameSaveData().levelPack.overallLevel;
  const GameLogic::GameState state = logic->CurrentGameState();

  if (state == GameLogic::GameState::MainMenu) {
    // With a spacing of 3, levels 0, 3 and 6 are due. The visited level keeps the bot from going
    // straight back in after it returns to the menu.
    if (level % VISIT_EVERY != 0 || visitedLevel == level || !ui->mainMenu || !Pressable(ui->mainMenu->shopButton))
      return false;
    if (!Centre(*ui->mainMenu->shopButton, pixels)) return false;
    visitedLevel = level;
    tabsDone = 0;
    ++counts().visits;
    return true;
  }
  if (state != GameLogic::GameState::Shop) {
    // Forgotten outside the shop, so a tile from an earlier visit is never asked again.
    tapped = nullptr;
    return false;
  }
  ShopScreen* shop = MenuScreen::FindMenuScreen<ShopScreen>();
  if (!shop || !shop->isOpen() || !shop->currentTab) return false;
  // The last tap's purchase counts once the tile shows the item owned.
  if (tapped && tapped->IsItemUnlocked()) ++counts().purchases;
  // Cleared right after the check, so one purchase is counted once.
  tapped = nullptr;

  const ShopContent::CategoryType order[] = {ShopContent::CategoryType::Vehicle, ShopContent::CategoryType::CharSkin};
  // A tab is done only when nothing in it is affordable. The loop then goes on to the next tab,
  // which usually ends this call with a tap on that tab's button.
  while (tabsDone < 2) {
    const ShopContent::CategoryType wanted = order[tabsDone];
    if (shop->currentTab->categoryType != wanted) return TapTab(*shop, wanted, pixels);
    ShopTab& tab = *shop->currentTab;
    // Wait for the tiles to have appeared.
    for (const ShopItem* tile : tab.generatedItems)
      if (!tile->gameObject().activeSelf()) return false;
    if (ShopItem* tile = Cheapest(tab)) {
      if (!InView(tab, *tile)) {
        ScrollInto(tab, *tile);
        return false;  // laid out anew next frame
      }
      if (!Pressable(tile->buyButton) || !Centre(*tile->buyButton, pixels)) return false;
      // tabsDone stays as it is, so the next call searches the same tab again with what the wallet
      // has left.
      tapped = tile;
      return true;
    }
    ++tabsDone;
  }
  // Reached with both tabs done, and again at each call until the state is no longer Shop.
  return Pressable(shop->backButton) && Centre(*shop->backButton, pixels);
}

}  // namespace velora
