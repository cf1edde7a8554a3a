/*
 * Scrolls by writing the content's anchoredPosition.y, which is itself the scroll offset, held
 * between 0 and ScrollRange(). The UI system calls ScrollBy during a drag; afterwards Update
 * glides on with the velocity EndDrag left.
 */
#include "engine/ui/ui_scroll_view.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace velora {

// The content is taken to hang from the viewport's top: anchoredPosition.y 0 shows its top.
float UiScrollView::ScrollRange() const {
  const RectTransform* viewport = gameObject().GetComponent<RectTransform>();
  if (!content || !viewport) return 0.0f;
  return std::max(0.0f, content->rect().height - viewport->rect().height);
}

float UiScrollView::Offset() const { return content ? content->anchoredPosition.y : 0.0f; }

float UiScrollView::verticalNormalizedPosition() const {
  const float range = ScrollRange();
  // With a range of 200, an offset of 50 gives 1 - 0.25 = 0.75. The early 1 also avoids dividing
  // by zero.
  return range <= 0.0f ? 1.0f : 1.0f - std::clamp(Offset() / range, 0.0f, 1.0f);
}

void UiScrollView::SetVerticalNormalizedPosition(float value) {
  if (!content) return;
  content->anchoredPosition.y = (1.0f - std::clamp(value, 0.0f, 1.0f)) * ScrollRange();
}

void UiScrollView::ScrollBy(float canvasUnits) {
  if (!content) return;
  content->anchoredPosition.y = std::clamp(content->anchoredPosition.y + canvasUnits, 0.0f, ScrollRange());
}

void UiScrollView::Update() { Glide(Time::unscaledDeltaTime()); }

void UiScrollView::Glide(float dt) {
  if (dragging_ || velocity_ == 0.0f || !content || dt <= 0.0f) return;
  const float before = content->anchoredPosition.y;
  ScrollBy(velocity_ * dt);
  // The power of dt makes the slowdown independent of frame rate: two half-second steps keep the
  // same share of speed as one full second.
  velocity_ *= std::pow(decelerationRate, dt);
  // Stopped by an end of the range, or slow enough to rest.
  if (content->anchoredPosition.y == before || std::abs(velocity_) < STOP_SPEED) velocity_ = 0.0f;
}

}  // namespace velora

namespace velora {
void UiScrollView::OnDisable() {
  velocity_ = 0.0f;
  dragging_ = false;
  // The system keeps a raw pointer to the view being dragged, so it must drop it here.
  if (UiSystem* system = UiSystem::Current()) system->Forget(this);
}
void UiScrollView::OnDestroy() {
  if (UiSystem* system = UiSystem::Current()) system->Forget(this);
}
}  // namespace velora
