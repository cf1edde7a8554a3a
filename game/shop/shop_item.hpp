#pragma once
// One tile of a shop tab: the item's model turning in its top part, and by state a price with
// a buy button, a watch-ad button, the lock's condition, an equip button or a play button.
// Tapping the tile selects it: the player's pawn tries the item on, the camera shows it, and
// deselecting puts the worn skin back. Buying, an ad unlock and equipping are saved at once.
#include <optional>
#include <vector>

#include "game/economy/rewarded_ad_flow.hpp"
#include "game/shop/shop_element.hpp"
#include "game/shop/shop_tile_rules.hpp"
#include "game/shop/ui_skin.hpp"

namespace velora {

class GameObject;
class ShopTab;
class UiButton;
class UiImage;
class UiModelView;
struct TeamSkin;

// The price line of a tile: its text and, for a currency price, the currency's icon.
struct PriceUI {
  UiText* price = nullptr;
  UiImage* icon = nullptr;  // the currency's icon, or the lock's
  const InventoryItem* item = nullptr;
  void Refresh();
};

class ShopItem : public ComponentOf<ShopItem, ShopElement> {
 public:
  using GraphicsType = ShopTileRules::GraphicsType;
  static const int IDLE_TRIGGER;
  static const int SELECT_TRIGGER;
  static const int POP_TRIGGER;
  // The dark tint of a preview that is not owned yet.
  static constexpr float BUYABLE_TINT = 0.25f;

  // Scene data.
  GameObject* contents = nullptr;
  UiModelView* previewImage = nullptr;  // the item's model (its picture on the tile)
  UiImage* normalBackgroundImage = nullptr;
  UiImage* selectedBackgroundImage = nullptr;
  GameObject* equippedGraphics = nullptr;
  GameObject* unequippedGraphics = nullptr;
  GameObject* priceGraphics = nullptr;
  GameObject* progressGraphics = nullptr;
  GameObject* selectedBackgroundEffect = nullptr;
  UiButton* equipButton = nullptr;
  UiButton* buyButton = nullptr;
  UiButton* unlockForAdButton = nullptr;
  UiButton* playButton = nullptr;
  std::vector<PriceUI> prices;
  GameObject* selectedGraphics = nullptr;
  GameObject* normalGraphics = nullptr;
  UiText* notEnoughCoinsText = nullptr;
  UiAnimator* notEnoughCoinsAnimator = nullptr;

  bool selected = false;
  std::optional<UISkin> skin;
  ShopTab* parentTab = nullptr;
  GraphicsType currentGraphicsType = GraphicsType::None;
  GameObject* model = nullptr;  // the display copy of the item under previewImage

  bool IsItemUnlocked() const;
  bool IsItemCurrentlyEquipped() const;
  void ApplyBoughtItem();
  virtual void Select(bool force);
  virtual void Deselect();
  void Setup(const UISkin& newSkin);
  void SetTeamSkin(const TeamSkin* teamSkin);

  void Click();
  void ToggleSelected(bool toggle, bool force);
  void EquipButton();
  void PlayButton();
  void BuyButton();
  void UnlockForAdButton();
  void UnlockSkin();
  void Refresh();
  void SetGraphicsType(GraphicsType graphicsType);
  // "_Visibility" of the tile's model (the tab's appearing sequence fades it in).
  void SetMeshVisibility(float visibility);

  const RewardedAdFlow& adFlow() const { return adFlow_.flow; }

 private:
  // A copied tile starts with no ad of its own under way.
  struct OwnAdFlow {
    RewardedAdFlow flow;
    OwnAdFlow() = default;
    OwnAdFlow(const OwnAdFlow&) {}
    OwnAdFlow& operator=(const OwnAdFlow&) { return *this; }
  };
  void SetButtonsInteractable(bool interactable);
  OwnAdFlow adFlow_;
};

}  // namespace velora
