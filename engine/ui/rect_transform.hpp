#pragma once
// Where a UI object sits inside its parent's rect. The anchors are fractions of the parent rect
// (0,0 bottom-left, 1,1 top-right); equal anchors pin a point, spread anchors stretch. The
// pivot is the fraction of the object's own rect that sits at the anchored position.
//   rect = anchored area of the parent, grown by sizeDelta, placed so that the pivot lies at
//   the anchor point plus anchoredPosition.
// The canvas lays the tree out every UI frame; rect() is the result in canvas units.
#include "engine/scene/component.hpp"
#include "engine/ui/ui_family.hpp"
#include "engine/ui/ui_rect.hpp"

namespace velora {

class RectTransform : public ComponentOf<RectTransform> {
 public:
  RectTransform() { AddFamilyMark(ui_family::RECT); }

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};
  // Uniform scale about the pivot, for pop-up and pulse animations; children scale with it:
  // their sizes, offsets and text shrink or grow with every scale above them.
  float scale = 1.0f;

  // The rect this transform gives inside `parent`, laid out with `parentScale` (the product of
  // the scales above it): sizes and offsets in its parent's units grow by that much.
  UiRect Resolve(const UiRect& parent, float parentScale = 1.0f) const;
  // The last layout's rect in canvas units, and its scale (this one's times those above).
  const UiRect& rect() const { return rect_; }
  float laidOutScale() const { return laidOutScale_; }
  void SetLaidOutRect(const UiRect& rect, float laidOutScale = 1.0f) {
    rect_ = rect;
    laidOutScale_ = laidOutScale;
  }

  // Fills the parent, inset by `inset` on every side.
  RectTransform& Stretch(float inset = 0.0f);
  // Pins to one point of the parent (anchor and pivot both `anchor`) with this size and offset.
  RectTransform& Pin(const Vec2& anchor, const Vec2& size, const Vec2& offset = Vec2(0.0f));

  RectTransform* parentRect() const;

 private:
  UiRect rect_;
  float laidOutScale_ = 1.0f;
};

}  // namespace velora
