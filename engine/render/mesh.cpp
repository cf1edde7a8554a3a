#include "engine/render/mesh.hpp"

#include <algorithm>
#include <atomic>

namespace velora {
namespace {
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
  positions.swap(p);
  normals.swap(n);
  colors.swap(c);
  indices.swap(flatIndices);
  RecalculateBounds();
}

void Mesh::Append(const Mesh& other, const Mat4& m, const Vec4& tint) {
  const uint32_t base = static_cast<uint32_t>(positions.size());
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
  if (colors.size() < positions.size()) colors.resize(positions.size(), Vec4(1.0f));
  if (normals.size() < positions.size()) normals.resize(positions.size(), Vec3(0, 1, 0));
  for (size_t i = 0; i < other.positions.size(); ++i) {
    positions.push_back(Vec3(m * Vec4(other.positions[i], 1.0f)));
    normals.push_back(math::Normalized(normalMatrix * (i < other.normals.size() ? other.normals[i] : Vec3(0, 1, 0))));
    colors.push_back((i < other.colors.size() ? other.colors[i] : Vec4(1.0f)) * tint);
  }
  // A mirroring matrix turns the triangles inside out; winding them the other way round keeps
  // their front faces outside, as the source renderer showed them.
  const bool mirrors = glm::determinant(glm::mat3(m)) < 0.0f;
  for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    indices.push_back(base + other.indices[i]);
    indices.push_back(base + other.indices[i + (mirrors ? 2 : 1)]);
    indices.push_back(base + other.indices[i + (mirrors ? 1 : 2)]);
  }
  // Grow the bounds by the new vertices only: batching appends thousands of parts.
  if (base == 0 && !positions.empty()) bounds.min = bounds.max = positions.front();
  for (size_t i = base; i < positions.size(); ++i) bounds.Encapsulate(positions[i]);
}

}  // namespace velora
