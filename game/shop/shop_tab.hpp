#pragma once
// One tab of the shop (vehicles, riders, emotes): its scrolled list of collection titles and
// tiles, four to a row, built once when the shop is made, and the camera framing the game
// camera takes while it is shown. The emote tab lists nothing: it shows riders cheering.
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "game/shop/shop_content.hpp"
#include "game/shop/ui_skin.hpp"

namespace velora {

class GameObject;
class RectTransform;
class ShopElement;
class ShopItem;
class ShopScreen;
class UiScrollView;

class ShopTab : public ComponentOf<ShopTab> {
 public:
  using CategoryType = ShopContent::CategoryType;

  CameraOrientation cameraOrientation;
  CategoryType categoryType = CategoryType::Vehicle;
  RectTransform* itemHolder = nullptr;  // the scrolled content
  UiScrollView* scrollRect = nullptr;
  bool generateItems = true;
  bool initialized = false;  // InitializeItems has run
  ShopScreen* shopScreen = nullptr;
  std::vector<ShopElement*> generatedElements;  // creation order
  std::vector<ShopItem*> generatedItems;
  std::vector<ShopElement*> generatedEmptySlots;
  std::vector<ShopElement*> generatedTitles;
  Vec2 offset{0.0f};
  Vec2 gapOffset{40.0f, 20.0f};
  // The emote tab's riders and their models' views (they cheer whenever the tab opens).
  RectTransform* meshSpaceHolder = nullptr;
  std::vector<GameObject*> emoteRiders;

  bool IsItemUnlocked(const UISkin& item) const;
  // Every item of the tab's category whose collection the tab lists, in registry order; an
  // item of another collection is left out and logged.
  std::vector<UISkin> GetSkinsCollection() const;
  const std::vector<std::string>& GetCollectionNames() const;
  void InitializeItems();
  void Close();
  void Open();

  // The tiles' calls to their tab.
  void SelectedTile(ShopItem* tile, bool force);
  void DeselectedTile(ShopItem* tile);
  void RefreshItems();
  void BackToMenu();
  // The appearing of the tab's elements one after the other (each tab switch).
  Sequence ItemsAppearingSequence();

  // Tile backgrounds: in use, buyable, available; selected buyable, selected available.
  static const Vec4* BackgroundColors();
  static constexpr float APPEAR_STEP_SECONDS = 0.02f;

 private:
  void PrepareEmoteRiders();
};

}  // namespace velora
