#pragma once
// Base of everything the UI draws. Its rect comes from the RectTransform on the same object;
// the colour is multiplied by the alphas of the canvas groups above it and by the tint a
// button gives its target graphic.
#include "engine/scene/component.hpp"
#include "engine/ui/ui_draw_list.hpp"
#include "engine/ui/ui_family.hpp"

namespace velora {

class UiGraphic : public Component {
 public:
  UiGraphic() { AddFamilyMark(ui_family::GRAPHIC); }

  Vec4 color{1.0f};
  // Takes the pointer: a hit here goes to the nearest button, scroll view or input field
  // above it, and hides whatever lies beneath.
  bool raycastTarget = true;
  // Set by the button that targets this graphic; white when none does.
  Vec4 tint{1.0f};
  // Set by the UI system before each Populate: the scale its rect was laid out with (its own
  // and every one above), so text and outlines grow and shrink with a scaled panel.
  float layoutScale = 1.0f;

  // Adds its quads for `rect`, with `color` already multiplied by the groups' alpha and tint.
  virtual void Populate(UiDrawList& out, const UiRect& rect, const Vec4& color, const UiRect& clip) const = 0;
};

}  // namespace velora
