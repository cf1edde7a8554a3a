#pragma once
// Base of the widgets the pointer presses (buttons, input fields): interactable or not, and
// the tint it gives its target graphic in each state.
#include "engine/scene/component.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/ui_family.hpp"

namespace velora {

class UiGraphic;

class UiSelectable : public Component {
 public:
  UiSelectable() { AddFamilyMark(ui_family::SELECTABLE); }

  bool interactable = true;
  // Tinted by state; the graphic on the same object when not set.
  UiGraphic* targetGraphic = nullptr;
  Vec4 normalColor{1.0f};
  Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Press feedback: while held the object's RectTransform shrinks to `pressedScale` (1: not
  // at all) and springs back over `releaseSeconds` once let go.
  float pressedScale = 1.0f;
  float releaseSeconds = 0.12f;

  // Called by the UI system. `reachable`: interactable here and in every canvas group above.
  virtual void OnPointerClick() {}
  void RefreshTint(bool reachable, bool pressed);
  // Moves the press scale on by `dt` real seconds.
  void AnimatePress(bool pressed, float dt);
  float pressScale() const { return pressScale_; }

 private:
  float pressScale_ = 1.0f;

 protected:
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace velora
