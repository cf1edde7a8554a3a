/*
 * Passes a click on to onClick, if one is set.
 */
#include "engine/ui/ui_button.hpp"

namespace velora {

void UiButton::OnPointerClick() {
  if (onClick) onClick();
}

}  // namespace velora
