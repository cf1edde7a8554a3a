/*
 * Builds simple shapes as lists of coloured quads, each wound to face a given direction. The
 * builders hand AddQuad corners in order round the edge plus a facing vector, so they need not
 * care about winding. Finish then splits the quads into separate flat-shaded triangles, which also
 * fills in normals and bounds, and freezes the result as a shared const mesh.
 */
#include "engine/render/mesh_primitives.hpp"

#include <cmath>

namespace velora {
namespace {
// Adds the quad a-b-c-d (in order round its edge) wound to face `facing`.
void AddQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec3& facing, const Vec4& color) {
  // A cross product pointing away from the facing means the order is reversed; exchanging b and d
  // flips it and keeps the a-c diagonal.
  if (glm::dot(glm::cross(b - a, c - a), facing) < 0.0f) std::swap(b, d);
  const uint32_t base = static_cast<uint32_t>(m.positions.size());
  for (const Vec3& p : {a, b, c, d}) {
    m.positions.push_back(p);
    m.colors.push_back(color);
  }
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// Moves the contents out of `m`, so the caller must not use it afterwards.
MeshPtr Finish(Mesh& m) {
  m.MakeFlatShaded();
  return std::make_shared<const Mesh>(std::move(m));
}
}  // namespace

MeshPtr MeshPrimitives::Box(const Vec3& size, const Vec4& color) {
  Mesh m;
  m.name = "Box";
  const Vec3 h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      Vec3 n(0.0f);
      n[axis] = sign;
      // The other two axes in cyclic order: for axis 1 (y), u is 2 (z) and v is 0 (x).
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      auto corner = [&](float su, float sv) {
        Vec3 p(0.0f);
        p[axis] = sign * h[axis];
        p[u] = su * h[u];
        p[v] = sv * h[v];
        return p;
      };
      AddQuad(m, corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), n, color);
    }
  }
  return Finish(m);
}

MeshPtr MeshPrimitives::Plane(float width, float length, int cells, const Vec4& color, const Vec4& altColor) {
  Mesh m;
  m.name = "Plane";
  cells = cells < 1 ? 1 : cells;
  const float cw = width / static_cast<float>(cells), cl = length / static_cast<float>(cells);
  for (int i = 0; i < cells; ++i)
    for (int j = 0; j < cells; ++j) {
      // Width 10 in 5 cells gives squares 2 wide, starting at x = -5, -3, -1, 1 and 3.
      const float x0 = -width * 0.5f + cw * static_cast<float>(i), z0 = -length * 0.5f + cl * static_cast<float>(j);
      AddQuad(m, Vec3(x0, 0, z0), Vec3(x0 + cw, 0, z0), Vec3(x0 + cw, 0, z0 + cl), Vec3(x0, 0, z0 + cl), Vec3(0, 1, 0),
              (i + j) % 2 == 0 ? color : altColor);
    }
  return Finish(m);
}

MeshPtr MeshPrimitives::Pipe(float radius, float length, float arcDegrees, int segments, int rings,
                             const Vec4& color, const Vec4& altColor) {
  Mesh m;
  m.name = "Pipe";
  segments = segments < 1 ? 1 : segments;
  rings = rings < 1 ? 1 : rings;
  const Vec3 axisCenter(0.0f, radius, 0.0f);
  auto point = [&](int s, float z) {
    // Runs from minus half the arc to plus half. With 180 degrees and 4 segments, s = 0 is -90
    // degrees, s = 2 is the lowest point at y = 0, and s = 4 is +90.
    const float angle = (-0.5f + static_cast<float>(s) / static_cast<float>(segments)) * arcDegrees * math::DEG2RAD;
    return Vec3(radius * std::sin(angle), radius - radius * std::cos(angle), z);
  };
  for (int r = 0; r < rings; ++r) {
    const float z0 = length * static_cast<float>(r) / static_cast<float>(rings);
    const float z1 = length * static_cast<float>(r + 1) / static_cast<float>(rings);
    for (int s = 0; s < segments; ++s) {
      const Vec3 a = point(s, z0), b = point(s + 1, z0), c = point(s + 1, z1), d = point(s, z1);
      // From the quad's middle (halfway between opposite corners) to the pipe's axis at the same
      // z, so the visible side is the inside.
      const Vec3 inward = Vec3(axisCenter.x, axisCenter.y, (z0 + z1) * 0.5f) - (a + c) * 0.5f;
      AddQuad(m, a, b, c, d, inward, (r + s) % 2 == 0 ? color : altColor);
    }
  }
  return Finish(m);
}

}  // namespace velora
