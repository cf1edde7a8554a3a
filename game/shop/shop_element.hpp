#pragma once
// An element of a shop list (a tile, a collection title, an empty slot, the offer): a UI
// object anchored at the list's top centre that appears and disappears with its animation.
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class RectTransform;
class UiAnimator;
class UiText;

class ShopElement : public ComponentOf<ShopElement> {
 public:
  static const int APPEAR_TRIGGER;
  static const int DISAPPEAR_TRIGGER;

  RectTransform* rectTransform = nullptr;
  UiText* titleText = nullptr;
  UiAnimator* animator = nullptr;

  // Switches the element on and plays "Appear".
  virtual void Appear();
  virtual void Disappear();
  // Anchored position `centerOffset` + `offset` − `gapOffset`.
  void SetPosition(const Vec2& centerOffset, const Vec2& offset, const Vec2& gapOffset);
  float height() const;
  float width() const;
};

}  // namespace velora
