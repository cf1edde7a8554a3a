/*
 * Lays out a UI tree from its root rectangle downwards and converts between pixels and canvas
 * units. Layout first fixes the scale and root rectangle, from the screen or the camera's view,
 * then recursion hands each child its parent's rectangle and scale. The conversions use the values
 * stored by the last layout.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace velora {
namespace {
void LayoutChildren(const Transform& parent, const UiRect& parentRect, float parentScale) {
  for (Transform* child : parent.children()) {
    GameObject& object = child->gameObject();
    // Skips the whole subtree, whose rectangles stay as last laid out.
    if (!object.activeSelf()) continue;
    RectTransform* rt = object.GetComponent<RectTransform>();
    UiRect rect = parentRect;
    float scale = parentScale;
    if (rt) {
      rect = rt->Resolve(parentRect, parentScale);
      scale = parentScale * std::max(rt->scale, 0.0f);
      rt->SetLaidOutRect(rect, scale);
    }
    LayoutChildren(*child, rect, scale);
  }
}
}  // namespace

float Canvas::ScaleFor(const Vec2& screenPixels) const {
  const float w = std::max(1.0f, screenPixels.x) / std::max(1.0f, referenceResolution.x);
  const float h = std::max(1.0f, screenPixels.y) / std::max(1.0f, referenceResolution.y);
  const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending logarithms gives a geometric mean: 1080x2400 against 1080x1920 has ratios 1 and 1.25,
  // so t = 0.5 yields about 1.118.
  return std::exp2(std::log2(w) * (1.0f - t) + std::log2(h) * t);
}

void Canvas::Layout(const Vec2& screenPixels, const Camera* camera) {
  screen_ = glm::max(screenPixels, Vec2(1.0f));
  RectTransform* rt = gameObject().GetComponent<RectTransform>();
  UiRect root;
  if (!worldSpace()) {
    visible_ = true;
    scale_ = ScaleFor(screen_);
    size_ = screen_ / scale_;
    root = UiRect{0.0f, 0.0f, size_.x, size_.y};
  } else {
    const Vec3 point = camera ? camera->WorldToViewportPoint(camera->CurvedWorldPoint(transform().position())) : Vec3(0.0f);
    depth_ = point.z;
    visible_ = camera && point.z > camera->nearClipPlane;
    // Scale, size and child rectangles keep their earlier values here, so check visible() first.
    if (!visible_) return;
    scale_ = std::max(worldScale, 0.0f) * camera->PixelsPerUnitAt(point.z, screen_.y);
    if (maxWorldScaleFactor > 0.0f) scale_ = std::min(scale_, maxWorldScaleFactor);
    if (scale_ <= 0.0f) {
      visible_ = false;
      return;
    }
    size_ = screen_ / scale_;
    const Vec2 extent = rt ? rt->sizeDelta : Vec2(0.0f);
    const Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
    const Vec2 at(point.x * size_.x, point.y * size_.y);
    // Shifts the corner so the pivot lands on the point: at (540, 960), a 200x50 panel with pivot
    // 0.5 starts at (440, 935).
    root = UiRect{at.x - pivot.x * extent.x, at.y - pivot.y * extent.y, extent.x, extent.y};
  }
  if (rt) rt->SetLaidOutRect(root);
  LayoutChildren(transform(), root, 1.0f);
}

Vec2 Canvas::ScreenToCanvas(const Vec2& pixels) const {
  return Vec2(pixels.x / scale_, (screen_.y - pixels.y) / scale_);
}

Vec2 Canvas::CanvasToScreen(const Vec2& point) const { return Vec2(point.x * scale_, screen_.y - point.y * scale_); }

}  // namespace velora
