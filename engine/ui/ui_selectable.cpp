#include "engine/ui/ui_selectable.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/ui/ui_graphic.hpp"
#include "engine/ui/ui_system.hpp"

namespace velora {

void UiSelectable::RefreshTint(bool reachable, bool pressed) {
  UiGraphic* target = targetGraphic ? targetGraphic : gameObject().GetComponent<UiGraphic>();
  if (!target) return;
  target->tint = !reachable ? disabledColor : pressed ? pressedColor : normalColor;
}

// A press held on a widget that goes away must not click it later.
void UiSelectable::OnDisable() {
  if (UiSystem* system = UiSystem::Current()) system->Forget(this);
}
void UiSelectable::OnDestroy() {
  if (UiSystem* system = UiSystem::Current()) system->Forget(this);
}

}  // namespace velora
