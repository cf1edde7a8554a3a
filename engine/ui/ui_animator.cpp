#include "engine/ui/ui_animator.hpp"

#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_graphic.hpp"

namespace velora {

UiAnimator::UiAnimator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

UiAnimator::UiAnimator(const UiAnimator& other) : ComponentOf<UiAnimator>(other), unscaledTime(other.unscaledTime) {
  SetController(other.controller_);
}

void UiAnimator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  animator_.SetController(controller_.get());
}

bool UiAnimator::HasState(int stateId) const {
  if (!controller_) return false;
  for (const AnimatorController::State& state : controller_->states())
    if (state.id == stateId) return true;
  return false;
}

void UiAnimator::OnEnable() { ApplyPose(); }

void UiAnimator::Update() { Advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void UiAnimator::Advance(float dt) {
  if (!controller_) return;
  animator_.Update(dt);
  ApplyPose();
}

void UiAnimator::ApplyPose() {
  if (!controller_) return;
  const AnimationPose pose = animator_.CurrentPose();
  RectTransform* rect = gameObject().GetComponent<RectTransform>();
  if (rect && pose.scale) rect->scale = pose.scale->x;
  if (rect && pose.position) {
    const Vec2 offset(pose.position->x, pose.position->y);
    rect->anchoredPosition += offset - offset_;
    offset_ = offset;
  }
  if (pose.color) {
    if (CanvasGroup* group = gameObject().GetComponent<CanvasGroup>()) {
      group->alpha = pose.color->w;
    } else if (UiGraphic* graphic = gameObject().GetComponent<UiGraphic>()) {
      graphic->color = *pose.color;
    }
  }
}

}  // namespace velora
