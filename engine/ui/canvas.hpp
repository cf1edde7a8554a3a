#pragma once
// The root of a UI tree. Everything under it is laid out in canvas units: the screen scaled
// so that the reference resolution (a portrait phone by default) fits, by a blend of the
// width and height ratios. Canvases draw in ascending sortingOrder, later ones on top.
#include "engine/scene/component.hpp"
#include "engine/ui/ui_rect.hpp"

namespace velora {

class Canvas : public ComponentOf<Canvas> {
 public:
  static constexpr float REFERENCE_WIDTH = 1080.0f;
  static constexpr float REFERENCE_HEIGHT = 1920.0f;

  Vec2 referenceResolution{REFERENCE_WIDTH, REFERENCE_HEIGHT};
  // 0 scales by the width ratio, 1 by the height ratio, between them a geometric blend.
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  // Pixels per canvas unit for a screen of `screenPixels`.
  float ScaleFor(const Vec2& screenPixels) const;
  // Lays out every active RectTransform under the canvas for that screen.
  void Layout(const Vec2& screenPixels);

  // As of the last layout.
  float scaleFactor() const { return scale_; }
  Vec2 size() const { return size_; }  // canvas units
  Vec2 screenSize() const { return screen_; }
  // Pointer pixels (origin top-left) to canvas units (origin bottom-left), and back.
  Vec2 ScreenToCanvas(const Vec2& pixels) const;
  Vec2 CanvasToScreen(const Vec2& point) const;

 private:
  float scale_ = 1.0f;
  Vec2 size_{REFERENCE_WIDTH, REFERENCE_HEIGHT};
  Vec2 screen_{REFERENCE_WIDTH, REFERENCE_HEIGHT};
};

}  // namespace velora
