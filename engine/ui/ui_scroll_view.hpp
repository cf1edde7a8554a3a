#pragma once
// A vertical scroll view: its own rect is the viewport, which clips everything under it;
// dragging the pointer moves `content` up and down within the range where the content still
// covers the viewport. A press that becomes a drag clicks nothing.
#include "engine/scene/component.hpp"
#include "engine/core/math.hpp"

namespace velora {

class RectTransform;

class UiScrollView : public ComponentOf<UiScrollView> {
 public:
  RectTransform* content = nullptr;

  // How far the content can move up from its top position (0 when it fits).
  float ScrollRange() const;
  // 1 at the top, 0 at the bottom (Unity's convention); 1 when the content fits.
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  // Moves the content by `canvasUnits` (positive: up, showing what is below), clamped.
  void ScrollBy(float canvasUnits);

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  float Offset() const;
};

}  // namespace velora
