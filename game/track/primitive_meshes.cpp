/*
 * Builds six low-poly shapes in code and hands each out as one shared mesh. The builders list
 * corner points, and `OutwardFace` and `OutwardQuad` settle the winding from a point inside the
 * shape, so a builder need not care about corner direction. Triangles are only appended to the
 * mesh, and `Finish` must come last, as it names the mesh and flat-shades what has been gathered.
 * The public functions keep the result of their builder in a local static.
 */
#include "game/track/primitive_meshes.hpp"

#include <cmath>
#include <memory>

namespace velora {

namespace {
// Appends three new vertices for each triangle, even where corners coincide with earlier ones, so
// neighbouring faces share no vertex. The up normal only keeps `normals` as long as `positions`
// until `Finish` shades the mesh.
void Face(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c) {
  const uint32_t base = static_cast<uint32_t>(mesh.positions.size());
  mesh.positions.insert(mesh.positions.end(), {a, b, c});
  mesh.normals.insert(mesh.normals.end(), 3, Vec3(0, 1, 0));
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
}
// A triangle wound so that its face points away from `inside`.
void OutwardFace(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 inside) {
  // The box's bottom and top are listed in the same order, so both give n = (0, -1, 0). The
  // bottom's centre lies 0.5 below the inside point, dot = 0.5, and stays; the top's lies 0.5
  // above, dot = -0.5, so b and c are swapped and it faces up.
  const Vec3 n = glm::cross(b - a, c - a);
  if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f) std::swap(b, c);
  Face(mesh, a, b, c);
}
// Split along the a-c diagonal, so the corners must run around the edge in order, in either
// direction.
void OutwardQuad(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 inside) {
  OutwardFace(mesh, a, b, c, inside);
  OutwardFace(mesh, a, c, d, inside);
}
MeshPtr Finish(std::shared_ptr<Mesh> mesh, const char* name) {
  mesh->name = name;
  mesh->MakeFlatShaded();
  return mesh;
}

MeshPtr BuildBox() {
  auto m = std::make_shared<Mesh>();
  const Vec3 c(0.0f, 0.5f, 0.0f);
  const float h = 0.5f;
  const Vec3 v[8] = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, {-h, 1, -h}, {h, 1, -h}, {h, 1, h}, {-h, 1, h}};
  const int q[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 2, 6, 5}};
  for (const auto& f : q) OutwardQuad(*m, v[f[0]], v[f[1]], v[f[2]], v[f[3]], c);
  return Finish(m, "Box");
}

MeshPtr BuildWedge() {
  auto m = std::make_shared<Mesh>();
  // Must lie strictly inside: the slope is the plane y = z, and a point on it such as (0, 0.5,
  // 0.5) would give a zero dot product and leave the slope's winding undecided.
  const Vec3 c(0.0f, 0.3f, 0.6f);
  const Vec3 a(-0.5f, 0, 0), b(0.5f, 0, 0), d(0.5f, 0, 1), e(-0.5f, 0, 1), f(0.5f, 1, 1), g(-0.5f, 1, 1);
  OutwardQuad(*m, a, b, d, e, c);  // base
  OutwardQuad(*m, a, b, f, g, c);  // slope
  OutwardQuad(*m, e, d, f, g, c);  // back
  OutwardFace(*m, b, d, f, c);
  OutwardFace(*m, a, e, g, c);
  return Finish(m, "Wedge");
}

MeshPtr BuildRevolved(bool cone) {
  auto m = std::make_shared<Mesh>();
  const int sides = 8;
  // On the axis and inside either solid; the cone's sits lower because its bulk is near the base.
  const Vec3 c(0.0f, cone ? 0.25f : 0.5f, 0.0f);
  for (int i = 0; i < sides; ++i) {
    const float a0 = 2.0f * math::PI * static_cast<float>(i) / sides, a1 = 2.0f * math::PI * static_cast<float>(i + 1) / sides;
    const Vec3 p0(0.5f * std::cos(a0), 0, 0.5f * std::sin(a0)), p1(0.5f * std::cos(a1), 0, 0.5f * std::sin(a1));
    OutwardFace(*m, Vec3(0, 0, 0), p0, p1, c);
    if (cone) {
      OutwardFace(*m, p0, p1, Vec3(0, 1, 0), c);
    } else {
      OutwardQuad(*m, p0, p1, p1 + Vec3(0, 1, 0), p0 + Vec3(0, 1, 0), c);
      OutwardFace(*m, Vec3(0, 1, 0), p0 + Vec3(0, 1, 0), p1 + Vec3(0, 1, 0), c);
    }
  }
  return Finish(m, cone ? "Cone" : "Cylinder");
}

MeshPtr BuildDisc() {
  auto m = std::make_shared<Mesh>();
  const int sides = 10;
  const float t = 0.1f;
  // Each of the ten slices spans 36 degrees and adds four triangles: one on either flat side and
  // two on the rim.
  for (int i = 0; i < sides; ++i) {
    const float a0 = 2.0f * math::PI * static_cast<float>(i) / sides, a1 = 2.0f * math::PI * static_cast<float>(i + 1) / sides;
    const Vec3 p0(0.5f * std::cos(a0), 0.5f * std::sin(a0), 0), p1(0.5f * std::cos(a1), 0.5f * std::sin(a1), 0);
    OutwardFace(*m, Vec3(0, 0, -t), p0 + Vec3(0, 0, -t), p1 + Vec3(0, 0, -t), Vec3(0, 0, 0));
    OutwardFace(*m, Vec3(0, 0, t), p0 + Vec3(0, 0, t), p1 + Vec3(0, 0, t), Vec3(0, 0, 0));
    OutwardQuad(*m, p0 + Vec3(0, 0, -t), p1 + Vec3(0, 0, -t), p1 + Vec3(0, 0, t), p0 + Vec3(0, 0, t), Vec3(0, 0, 0));
  }
  return Finish(m, "Disc");
}

MeshPtr BuildGem() {
  auto m = std::make_shared<Mesh>();
  const Vec3 top(0, 0.5f, 0), bottom(0, -0.5f, 0);
  const Vec3 ring[4] = {{0.5f, 0, 0}, {0, 0, 0.5f}, {-0.5f, 0, 0}, {0, 0, -0.5f}};
  for (int i = 0; i < 4; ++i) {
    // The modulo closes the ring: for i = 3 the edge runs from `ring[3]` back to `ring[0]`.
    OutwardFace(*m, top, ring[i], ring[(i + 1) % 4], Vec3(0.0f));
    OutwardFace(*m, bottom, ring[i], ring[(i + 1) % 4], Vec3(0.0f));
  }
  return Finish(m, "Gem");
}
}  // namespace

MeshPtr PrimitiveMeshes::Box() {
  // A local static is built by the first call, even when several threads arrive together, and
  // later calls return the same mesh.
  static const MeshPtr mesh = BuildBox();
  return mesh;
}
MeshPtr PrimitiveMeshes::Wedge() {
  static const MeshPtr mesh = BuildWedge();
  return mesh;
}
MeshPtr PrimitiveMeshes::Cylinder() {
  static const MeshPtr mesh = BuildRevolved(false);
  return mesh;
}
MeshPtr PrimitiveMeshes::Cone() {
  static const MeshPtr mesh = BuildRevolved(true);
  return mesh;
}
MeshPtr PrimitiveMeshes::Disc() {
  static const MeshPtr mesh = BuildDisc();
  return mesh;
}
MeshPtr PrimitiveMeshes::Gem() {
  static const MeshPtr mesh = BuildGem();
  return mesh;
}

// Names match exactly, case included, and only the shape asked for gets built.
MeshPtr PrimitiveMeshes::ByName(std::string_view name) {
  if (name == "Box") return Box();
  if (name == "Wedge") return Wedge();
  if (name == "Cylinder") return Cylinder();
  if (name == "Cone") return Cone();
  if (name == "Disc") return Disc();
  if (name == "Gem") return Gem();
  return nullptr;
}

}  // namespace velora
