#pragma once
// The shop: tabs of vehicles, riders and emotes, each a list of tiles grouped under collection
// titles, four to a row. Selecting a tile puts the item on the player's pawn, which the game
// camera frames beside the list with the tab's own framing (the try-on); the rider tab starts
// with the free-currency offer, whose face rotates over openings. Opened by the game state
// Shop (the main menu's bag button) and left by going back to MainMenu.
#include <vector>

#include "game/core/game_logic.hpp"
#include "game/screens/menu_screen.hpp"
#include "game/shop/shop_content.hpp"
#include "game/shop/shop_offer_rules.hpp"

namespace velora {

class GemOfferShopElement;
class RectTransform;
class ShopItem;
class ShopTab;
class ShopTabButton;
class UiButton;
struct CameraOrientation;

class ShopScreen : public ComponentOf<ShopScreen, MenuScreen> {
 public:
  using CategoryType = ShopContent::CategoryType;
  using ShopOfferType = ShopOfferRules::ShopOfferType;
  static constexpr const char* NAME = "ShopScreen";

  std::vector<ShopTabButton*> shopTabButtons;
  std::vector<ShopTab*> shopTabs;
  std::vector<GemOfferShopElement*> gemOffers;
  RectTransform* itemViewRect = nullptr;
  ShopTab* currentTab = nullptr;
  ShopItem* lastSelectedShopItem = nullptr;
  GameLogic::GameState backState = GameLogic::GameState::MainMenu;
  SequenceHandle itemsAppearing;
  UiButton* backButton = nullptr;

  // The open shop's current tab framing, for the game camera; none when the shop is closed.
  static const CameraOrientation* CurrentTabOrientation();

  void Open(bool useAnimation, bool setPreviousMenu) override;
  void Close(bool useAnimation) override;
  void Back(bool waitForAnimation) override;
  void BackButton();
  void SetCategory(CategoryType category);
  void SetOffer();
  void DeselectLastShopItem();
  // Each tab lays out its list once (the screen's creation; the builder calls it again once
  // the tabs are there, which does nothing for a tab already laid out).
  void InitializeTabs();
  ShopTab* TabOf(CategoryType category) const;

  // The tiles' calls: one tile at most is selected.
  void TileSelected(ShopItem* tile, bool force);
  void TileDeselected(ShopItem* tile);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void RefreshTabButtons();
};

}  // namespace velora
