#pragma once
// A tab button of the shop: it switches the shop to its category, shows whether its tab is the
// current one, and, while its tab is not available yet (locked), pops a "coming soon" badge.
#include <vector>

#include "engine/scene/component.hpp"
#include "game/shop/shop_content.hpp"

namespace velora {

class GameObject;
class ShopScreen;
class UiAnimator;
class UiButton;
class UiImage;

class ShopTabButton : public ComponentOf<ShopTabButton> {
 public:
  static const int POP_TRIGGER;

  bool locked = false;
  ShopContent::CategoryType category = ShopContent::CategoryType::Vehicle;
  GameObject* activeContent = nullptr;
  GameObject* inactiveContent = nullptr;
  std::vector<GameObject*> notificationImages;
  std::vector<UiImage*> icons;
  UiAnimator* comingSoonAnimator = nullptr;
  ShopScreen* shopScreen = nullptr;
  UiButton* button = nullptr;

  void PressButton();
  void Refresh();
  // The category's icon in the atlas ("kart", "rider", "emote").
  static const char* IconOf(ShopContent::CategoryType category);

 protected:
  void Start() override;
};

}  // namespace velora
