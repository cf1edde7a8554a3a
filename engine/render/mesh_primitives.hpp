#pragma once
// Simple flat-shaded shapes built in code: boxes, ground planes and open pipes. Faces are wound
// so the renderer's back-face culling keeps the side their normal points to.
#include "engine/render/mesh.hpp"

namespace velora {

class MeshPrimitives {
 public:
  // A box centred on the origin.
  static MeshPtr Box(const Vec3& size, const Vec4& color = Vec4(1.0f));
  // A flat rectangle on y = 0 facing up, centred on the origin, cut into cells x cells
  // squares whose colours alternate between `color` and `altColor` (a readable ground).
  static MeshPtr Plane(float width, float length, int cells, const Vec4& color, const Vec4& altColor);
  // An open pipe along +z from z = 0 to `length`, seen from inside: its cross-section is an arc
  // of `arcDegrees` around the bottom, with the lowest point on y = 0.
  static MeshPtr Pipe(float radius, float length, float arcDegrees, int segments, int rings, const Vec4& color,
                      const Vec4& altColor);
};

}  // namespace velora
