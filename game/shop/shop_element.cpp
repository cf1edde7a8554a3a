/*
 * Gives the shop's list elements their show and hide triggers, placement and size. The animator
 * and rectangle are optional: without them the triggers and placement are skipped and the size
 * reads as 0.
 */
#include "game/shop/shop_element.hpp"

#include "engine/anim/animator.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_animator.hpp"

namespace velora {

const int ShopElement::APPEAR_TRIGGER = Animator::StringToHash("Appear");
const int ShopElement::DISAPPEAR_TRIGGER = Animator::StringToHash("Disappear");

void ShopElement::Appear() {
  // Switched on first, so the trigger goes to an active object.
  gameObject().SetActive(true);
  if (animator) animator->animator().SetTrigger(APPEAR_TRIGGER);
}

// Only starts the animation; the object is not switched off here.
void ShopElement::Disappear() {
  if (animator) animator->animator().SetTrigger(DISAPPEAR_TRIGGER);
}

void ShopElement::SetPosition(const Vec2& centerOffset, const Vec2& offset, const Vec2& gapOffset) {
  if (rectTransform) rectTransform->anchoredPosition = centerOffset + offset - gapOffset;
}

float ShopElement::height() const { return rectTransform ? rectTransform->sizeDelta.y : 0.0f; }
float ShopElement::width() const { return rectTransform ? rectTransform->sizeDelta.x : 0.0f; }

}  // namespace velora
