#pragma once
// A horizontal slider: a press on its rect puts the value where the finger is along it, and
// the value follows the finger while it is held, wherever it goes. `onValueChanged` hears
// every change, `onEndDrag` the value once the finger lets go (where a screen saves it).
#include <functional>

#include "engine/ui/ui_selectable.hpp"

namespace velora {

class RectTransform;

class UiSlider : public ComponentOf<UiSlider, UiSelectable> {
 public:
  // The handle moved along the slider's width (its anchors follow the value), and the fill
  // image whose width shows it; either may be unset.
  RectTransform* handle = nullptr;
  RectTransform* fill = nullptr;
  std::function<void(float)> onValueChanged;
  std::function<void(float)> onEndDrag;

  float value() const { return value_; }
  // Clamped to 0..1; calls onValueChanged when the value moved.
  void SetValue(float value);
  // The same without telling anyone (a screen showing the stored value).
  void SetValueWithoutNotify(float value);
  // The UI system: the finger at `fraction` of the slider's width (any number; clamped).
  void DragTo(float fraction) { SetValue(fraction); }
  void EndDrag();

 private:
  void Place() const;
  float value_ = 0.0f;
};

}  // namespace velora
