/*
 * Adds the shop's two UI parts to the UI root and installs the bot's visits, with a separate reset
 * for a new run.
 */
#include "game/scene/shop_scene.hpp"

#include "engine/ui/rect_transform.hpp"
#include "game/screens/ui_root_parts.hpp"
#include "game/shop/shop_bot.hpp"
#include "game/shop/shop_offer_rules.hpp"
#include "game/shop/shop_screen.hpp"
#include "game/shop/shop_widgets.hpp"
#include "game/shop/skin_attention_button.hpp"
#include "game/shop/skin_attention_widgets.hpp"

namespace velora {

void ShopScene::AddSetupSteps() {
  UiRootParts::Add("shop screen", UI_ORDER, [](RectTransform& root) { ShopWidgets::Screen(root); });
  UiRootParts::Add("skin attention button", UI_ORDER + 10, [](RectTransform& root) { SkinAttentionWidgets::Build(root); });
  // The bot visits the shop every few levels.
  ShopBot::Install();
}

// The three resets belong together: leaving one out would carry that part's state over from the
// run before.
void ShopScene::ResetRunState() {
  ShopOfferRules::Reset();
  SkinAttentionButton::ResetRunState();
  ShopBot::Reset();
}

}  // namespace velora
