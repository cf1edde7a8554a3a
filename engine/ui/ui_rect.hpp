#pragma once
// An axis-aligned rectangle in canvas units: origin bottom-left, y up.
#include <algorithm>

#include "engine/core/math.hpp"

namespace velora {

struct UiRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 min() const { return Vec2(x, y); }
  Vec2 max() const { return Vec2(x + width, y + height); }
  Vec2 size() const { return Vec2(width, height); }
  Vec2 center() const { return Vec2(x + width * 0.5f, y + height * 0.5f); }
  bool empty() const { return width <= 0.0f || height <= 0.0f; }
  // Edges included on the low side only, so neighbouring rects never both claim a point.
  bool Contains(const Vec2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

  static UiRect FromMinMax(const Vec2& lo, const Vec2& hi) { return UiRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
  // The overlap (empty, with zero size, when there is none).
  static UiRect Intersect(const UiRect& a, const UiRect& b) {
    const Vec2 lo = glm::max(a.min(), b.min());
    const Vec2 hi = glm::max(lo, glm::min(a.max(), b.max()));
    return FromMinMax(lo, hi);
  }
  bool operator==(const UiRect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

}  // namespace velora
