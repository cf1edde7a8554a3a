#pragma once
// Builds the shop in the game's one look: the screen with its back button, tab buttons and
// list panel, each tab's scrolled list, and the list's elements (tiles, collection titles,
// empty slots, the free-currency offer). Sizes are reference-canvas units; the list's from
// content/shop/shop.json.
#include <string>

namespace velora {

class GemOfferShopElement;
class RectTransform;
class ShopElement;
class ShopItem;
class ShopScreen;

struct ShopWidgets {
  // The whole screen under the UI root (its object named "ShopScreen").
  static ShopScreen& Screen(RectTransform& uiRoot);

  static ShopItem& Tile(RectTransform& holder, const std::string& name);
  static ShopElement& Title(RectTransform& holder, const std::string& name, const std::string& text);
  static ShopElement& EmptySlot(RectTransform& holder);
  static GemOfferShopElement& GemOffer(RectTransform& holder);

  // Where the list panel's top stands, as a share of the screen's height: the try-on view
  // is above it.
  static constexpr float PANEL_TOP = 0.56f;
};

}  // namespace velora
