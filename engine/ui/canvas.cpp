#include "engine/ui/canvas.hpp"

#include <cmath>

#include "engine/scene/game_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace velora {
namespace {
void LayoutChildren(const Transform& parent, const UiRect& parentRect) {
  for (Transform* child : parent.children()) {
    GameObject& object = child->gameObject();
    if (!object.activeSelf()) continue;
    RectTransform* rt = object.GetComponent<RectTransform>();
    UiRect rect = parentRect;
    if (rt) {
      rect = rt->Resolve(parentRect);
      rt->SetLaidOutRect(rect);
    }
    LayoutChildren(*child, rect);
  }
}
}  // namespace

float Canvas::ScaleFor(const Vec2& screenPixels) const {
  const float w = std::max(1.0f, screenPixels.x) / std::max(1.0f, referenceResolution.x);
  const float h = std::max(1.0f, screenPixels.y) / std::max(1.0f, referenceResolution.y);
  const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(std::log2(w) * (1.0f - t) + std::log2(h) * t);
}

void Canvas::Layout(const Vec2& screenPixels) {
  screen_ = glm::max(screenPixels, Vec2(1.0f));
  scale_ = ScaleFor(screen_);
  size_ = screen_ / scale_;
  const UiRect root{0.0f, 0.0f, size_.x, size_.y};
  if (RectTransform* rt = gameObject().GetComponent<RectTransform>()) rt->SetLaidOutRect(root);
  LayoutChildren(transform(), root);
}

Vec2 Canvas::ScreenToCanvas(const Vec2& pixels) const {
  return Vec2(pixels.x / scale_, (screen_.y - pixels.y) / scale_);
}

Vec2 Canvas::CanvasToScreen(const Vec2& point) const { return Vec2(point.x * scale_, screen_.y - point.y * scale_); }

}  // namespace velora
