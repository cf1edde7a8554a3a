/*
 * Holds a value in 0..1 and shows it through anchors; both setters end in Place, so handle and
 * fill follow it.
 */
#include "engine/ui/ui_slider.hpp"

#include <algorithm>

#include "engine/ui/rect_transform.hpp"

namespace velora {

void UiSlider::SetValue(float value) {
  const float before = value_;
  SetValueWithoutNotify(value);
  // Compared after clamping: dragging on from 1.0 to 1.3 notifies no one.
  if (value_ != before && onValueChanged) onValueChanged(value_);
}

void UiSlider::SetValueWithoutNotify(float value) {
  value_ = std::clamp(value, 0.0f, 1.0f);
  Place();
}

void UiSlider::EndDrag() {
  if (onEndDrag) onEndDrag(value_);
}

void UiSlider::Place() const {
  if (handle) {
    handle->anchorMin.x = value_;
    handle->anchorMax.x = value_;
  }
  if (fill) fill->anchorMax.x = value_;
}

}  // namespace velora
