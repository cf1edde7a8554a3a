/*
 * Reads six planes from a matrix, tests boxes against them, and carries boxes through transforms.
 */
#include "engine/render/frustum.hpp"

#include <cmath>

namespace velora {

Frustum Frustum::FromMatrix(const Mat4& m) {
  // Rows of the matrix (glm is column-major: m[column][row]).
  auto row = [&m](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  Frustum f;
  // A point is in view where -w <= x <= w in clip space: x + w >= 0 gives r3 + r0, w - x >= 0
  // gives r3 - r0, and likewise for y and z.
  f.planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (Vec4& p : f.planes_) {
    const float length = glm::length(Vec3(p));
    if (length > 0.0f) p /= length;
  }
  return f;
}

bool Frustum::Intersects(const Bounds& box) const {
  for (const Vec4& p : planes_) {
    // The box corner furthest along the plane normal.
    const Vec3 far(p.x >= 0.0f ? box.max.x : box.min.x, p.y >= 0.0f ? box.max.y : box.min.y,
                   p.z >= 0.0f ? box.max.z : box.min.z);
    if (glm::dot(Vec3(p), far) + p.w < 0.0f) return false;
  }
  return true;
}

Bounds TransformBounds(const Bounds& local, const Mat4& m) {
  const Vec3 center = Vec3(m * Vec4(local.center(), 1.0f));
  const Vec3 half = local.size() * 0.5f;
  Vec3 extent(0.0f);
  // Absolute values let each axis only widen the box: a quarter turn about z takes half sizes (2,
  // 1, 0) to (1, 2, 0).
  for (int axis = 0; axis < 3; ++axis)
    extent += glm::abs(Vec3(m[axis])) * half[axis];
  return Bounds{center - extent, center + extent};
}

}  // namespace velora
