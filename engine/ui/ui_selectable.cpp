#include "engine/ui/ui_selectable.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_graphic.hpp"
#include "engine/ui/ui_system.hpp"

namespace velora {

void UiSelectable::RefreshTint(bool reachable, bool pressed) {
  UiGraphic* target = targetGraphic ? targetGraphic : gameObject().GetComponent<UiGraphic>();
  if (!target) return;
  target->tint = !reachable ? disabledColor : pressed ? pressedColor : normalColor;
}

void UiSelectable::AnimatePress(bool pressed, float dt) {
  if (pressedScale == 1.0f && pressScale_ == 1.0f) return;
  RectTransform* rect = gameObject().GetComponent<RectTransform>();
  if (!rect) return;
  const float target = pressed ? pressedScale : 1.0f;
  // Down at once under the thumb; back up within releaseSeconds, easing out.
  if (pressed || releaseSeconds <= 0.0f) {
    pressScale_ = target;
  } else {
    const float rate = 4.0f / releaseSeconds;
    pressScale_ += (target - pressScale_) * std::min(1.0f, rate * dt);
    if (std::abs(target - pressScale_) < 0.002f) pressScale_ = target;
  }
  rect->scale = pressScale_;
}

// A press held on a widget that goes away must not click it later.
void UiSelectable::OnDisable() {
  if (UiSystem* system = UiSystem::Current()) system->Forget(this);
}
void UiSelectable::OnDestroy() {
  if (UiSystem* system = UiSystem::Current()) system->Forget(this);
}

}  // namespace velora
