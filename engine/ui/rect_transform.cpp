#include "engine/ui/rect_transform.hpp"

#include "engine/scene/game_object.hpp"

namespace velora {

UiRect RectTransform::Resolve(const UiRect& parent, float parentScale) const {
  const Vec2 lo = parent.min() + anchorMin * parent.size();
  const Vec2 hi = parent.min() + anchorMax * parent.size();
  // Anchored spans are fractions of the (already scaled) parent; fixed sizes and offsets are in
  // the parent's own units and scale with it.
  const Vec2 size = (hi - lo) + sizeDelta * parentScale;
  // The anchor point the pivot is measured from: the pivot's fraction of the anchored area.
  const Vec2 anchorPoint = lo + (hi - lo) * pivot;
  const Vec2 pivotPosition = anchorPoint + anchoredPosition * parentScale;
  const Vec2 scaled = size * scale;
  const Vec2 origin = pivotPosition - pivot * scaled;
  return UiRect{origin.x, origin.y, scaled.x, scaled.y};
}

RectTransform& RectTransform::Stretch(float inset) {
  anchorMin = Vec2(0.0f);
  anchorMax = Vec2(1.0f);
  pivot = Vec2(0.5f);
  anchoredPosition = Vec2(0.0f);
  sizeDelta = Vec2(-2.0f * inset);
  return *this;
}

RectTransform& RectTransform::Pin(const Vec2& anchor, const Vec2& size, const Vec2& offset) {
  anchorMin = anchorMax = pivot = anchor;
  sizeDelta = size;
  anchoredPosition = offset;
  return *this;
}

RectTransform* RectTransform::parentRect() const {
  const Transform* parent = transform().parent();
  return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

}  // namespace velora
