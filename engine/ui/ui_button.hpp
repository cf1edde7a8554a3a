#pragma once
// A button: a press that starts and ends on it, while it and every canvas group above are
// interactable, calls onClick once.
#include <functional>

#include "engine/ui/ui_selectable.hpp"

namespace velora {

class UiButton : public ComponentOf<UiButton, UiSelectable> {
 public:
  std::function<void()> onClick;
  void OnPointerClick() override;
};

}  // namespace velora
