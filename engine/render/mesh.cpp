/*
 * Edits triangle geometry held in parallel arrays that share one vertex index, and keeps the
 * bounds in step with it. MakeFlatShaded rebuilds the arrays with three vertices per triangle,
 * while Append bakes a transformed copy of another mesh onto the end. Code that writes positions
 * directly has to call RecalculateBounds itself; both of these methods already leave the bounds
 * updated.
 */
#include "engine/render/mesh.hpp"

#include <cmath>

#include <algorithm>
#include <atomic>

namespace velora {
namespace {
// Starts at 1 and counts up without synchronisation, so meshes must not be constructed on several
// threads at once.
uint64_t NextMeshId() {
  static uint64_t next = 1;
  return next++;
}
}  // namespace

void Bounds::Encapsulate(const Vec3& p) {
  min = glm::min(min, p);
  max = glm::max(max, p);
}

Mesh::Mesh() : id_(NextMeshId()) {}

void Mesh::RecalculateBounds() {
  if (positions.empty()) {
    bounds = {};
    return;
  }
  // Starts from a real vertex; starting from the zero default would pull the origin into the
  // bounds.
  bounds.min = bounds.max = positions.front();
  for (const Vec3& p : positions) bounds.Encapsulate(p);
}

void Mesh::MakeFlatShaded() {
  std::vector<Vec3> p;
  std::vector<Vec3> n;
  std::vector<Vec4> c;
  p.reserve(indices.size());
  n.reserve(indices.size());
  c.reserve(indices.size());
  std::vector<uint32_t> flatIndices;
  flatIndices.reserve(indices.size());
  // The condition stops before an incomplete last triangle, so one or two leftover indices are
  // dropped.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vec3 a = positions[indices[i]], b = positions[indices[i + 1]], d = positions[indices[i + 2]];
    const Vec3 normal = math::Normalized(glm::cross(b - a, d - a));
    for (int k = 0; k < 3; ++k) {
      const uint32_t src = indices[i + static_cast<size_t>(k)];
      flatIndices.push_back(static_cast<uint32_t>(p.size()));
      p.push_back(positions[src]);
      n.push_back(normal);
      c.push_back(colors.empty() ? Vec4(1.0f) : colors[src]);
    }
  }
  // Swapped in only after the loop, which still reads the old positions and colours through the
  // old indices.
  positions.swap(p);
  normals.swap(n);
  colors.swap(c);
  indices.swap(flatIndices);
  RecalculateBounds();
}

void Mesh::Append(const Mesh& other, const Mat4& m, const Vec4& tint, Bounds* appended) {
  // Taken before the arrays grow: it is both the first new vertex's position and the offset added
  // to the other mesh's indices.
  const uint32_t base = static_cast<uint32_t>(positions.size());
  const glm::mat3 linear(m);
  // A rotation (the usual case for batched scenery) keeps normals unit length; only a scaled
  // or sheared part needs the inverse transpose and a renormalisation per vertex.
  const float tolerance = 1e-4f;
  // The product is the identity when the columns are unit length and perpendicular. A pure mirror
  // passes this test as well, which is why the winding is decided separately from the determinant.
  const glm::mat3 gram = glm::transpose(linear) * linear;
  bool rotation = true;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) rotation = rotation && std::abs(gram[c][r] - (c == r ? 1.0f : 0.0f)) < tolerance;
  const glm::mat3 normalMatrix = rotation ? linear : glm::transpose(glm::inverse(linear));
  const bool untinted = tint == Vec4(1.0f);
  // Fills gaps left by earlier vertices without colours or normals, so the new entries line up
  // with their positions.
  if (colors.size() < positions.size()) colors.resize(positions.size(), Vec4(1.0f));
  if (normals.size() < positions.size()) normals.resize(positions.size(), Vec3(0, 1, 0));
  const size_t count = other.positions.size();
  positions.resize(base + count);
  normals.resize(base + count);
  colors.resize(base + count);
  Vec3* const p = positions.data() + base;
  Vec3* const n = normals.data() + base;
  Vec4* const c = colors.data() + base;
  const Vec3 translation(m[3]);
  const bool hasNormals = other.normals.size() >= count;
  const bool hasColors = other.colors.size() >= count;
  for (size_t i = 0; i < count; ++i) {
    p[i] = linear * other.positions[i] + translation;
    const Vec3 normal = normalMatrix * (hasNormals || i < other.normals.size() ? other.normals[i] : Vec3(0, 1, 0));
    n[i] = rotation ? normal : math::Normalized(normal);
    const Vec4 color = hasColors || i < other.colors.size() ? other.colors[i] : Vec4(1.0f);
    c[i] = untinted ? color : color * tint;
  }
  // A mirroring matrix turns the triangles inside out; winding them the other way round keeps
  // their front faces outside, as the source renderer showed them.
  const bool mirrors = glm::determinant(linear) < 0.0f;
  const size_t firstIndex = indices.size();
  const size_t triangles = other.indices.size() / 3;
  indices.resize(firstIndex + triangles * 3);
  uint32_t* const out = indices.data() + firstIndex;
  for (size_t t = 0; t < triangles; ++t) {
    const uint32_t* in = other.indices.data() + t * 3;
    out[t * 3] = base + in[0];
    // With base 10, the triangle 0, 1, 2 becomes 10, 11, 12, or 10, 12, 11 when mirrored.
    out[t * 3 + 1] = base + in[mirrors ? 2 : 1];
    out[t * 3 + 2] = base + in[mirrors ? 1 : 2];
  }
  if (count == 0) {
    if (appended) *appended = Bounds{};
    return;
  }
  // Grow the bounds by the new vertices only: batching appends thousands of parts.
  Vec3 lo = p[0], hi = p[0];
  for (size_t i = 1; i < count; ++i) {
    lo = glm::min(lo, p[i]);
    hi = glm::max(hi, p[i]);
  }
  if (appended) {
    appended->min = lo;
    appended->max = hi;
  }
  // A mesh that had no vertices takes the new box as it is; merging would drag in its old bounds,
  // zero by default.
  if (base == 0) {
    bounds.min = lo;
    bounds.max = hi;
  } else {
    bounds.min = glm::min(bounds.min, lo);
    bounds.max = glm::max(bounds.max, hi);
  }
}

}  // namespace velora
