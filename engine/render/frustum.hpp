#pragma once
// The six planes of a camera's view volume, for culling mesh bounds.
#include <array>

#include "engine/core/math.hpp"
#include "engine/render/mesh.hpp"

namespace velora {

class Frustum {
 public:
  // Planes taken from a view-projection matrix (any handedness or mirroring).
  static Frustum FromMatrix(const Mat4& viewProjection);

  // False only when the box lies wholly outside one plane (a conservative test).
  bool Intersects(const Bounds& worldBox) const;

 private:
  std::array<Vec4, 6> planes_{};  // inside where dot(xyz, p) + w >= 0
};

// The axis-aligned box holding `local` after the transform `m`.
Bounds TransformBounds(const Bounds& local, const Mat4& m);

}  // namespace velora
