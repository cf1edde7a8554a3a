#include "game/scene/shop_scene.hpp"

#include "engine/ui/rect_transform.hpp"
#include "game/screens/ui_root_parts.hpp"
#include "game/shop/shop_offer_rules.hpp"
#include "game/shop/shop_screen.hpp"
#include "game/shop/shop_widgets.hpp"

namespace velora {

void ShopScene::AddSetupSteps() {
  UiRootParts::Add("shop screen", UI_ORDER, [](RectTransform& root) { ShopWidgets::Screen(root); });
}

void ShopScene::ResetRunState() { ShopOfferRules::Reset(); }

}  // namespace velora
