/*
 * Turns a press on a shop tab into a category switch on the ShopScreen and shows which tab is
 * current. Start sets the badge, notification images and icons from fields that must be filled in
 * before it runs. PressButton hands the switch to the screen, while Refresh only redraws from the
 * screen's current tab, so it has to be called again after that tab changes.
 */
#include "game/shop/shop_tab_button.hpp"

#include "engine/anim/animator.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/ui_animator.hpp"
#include "engine/ui/ui_atlas.hpp"
#include "engine/ui/ui_image.hpp"
#include "game/screens/game_ui_links.hpp"
#include "game/shop/shop_screen.hpp"
#include "game/shop/shop_tab.hpp"

namespace velora {

const int ShopTabButton::POP_TRIGGER = Animator::StringToHash("Pop");

const char* ShopTabButton::IconOf(ShopContent::CategoryType category) {
  for (const ShopContent::Tab& tab : ShopContent::Get().tabs)
    if (tab.category == category && !tab.icon.empty()) return tab.icon.c_str();
  return "star";
}

void ShopTabButton::Start() {
  if (comingSoonAnimator) comingSoonAnimator->gameObject().SetActive(locked);
  for (GameObject* image : notificationImages)
    if (image) image->SetActive(false);
  for (UiImage* icon : icons)
    if (icon) icon->sprite = UiAtlas::Shared().Icon(IconOf(category));
}

void ShopTabButton::PressButton() {
  if (!shopScreen) return;
  if (shopScreen->currentTab && shopScreen->currentTab->categoryType == category) return;
  GameUILinks::Current().ClickFeedback();
  // A locked tab still gives click feedback and pops its badge, but returns before SetCategory, so
  // the shop stays where it is.
  if (locked) {
    if (comingSoonAnimator) comingSoonAnimator->animator().SetTrigger(POP_TRIGGER);
    return;
  }
  shopScreen->SetCategory(category);
}

void ShopTabButton::Refresh() {
  const bool current = shopScreen && shopScreen->currentTab && shopScreen->currentTab->categoryType == category;
  if (activeContent) activeContent->SetActive(current);
  if (inactiveContent) inactiveContent->SetActive(!current);
}

}  // namespace velora
