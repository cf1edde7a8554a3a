#pragma once
// Geometry built in code (low-poly, flat shaded). A mesh is immutable once shared: renderers
// hold it through shared_ptr<const Mesh>, so one template's mesh is built once per process.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace velora {

struct Bounds {
  Vec3 min{0.0f};
  Vec3 max{0.0f};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  void Encapsulate(const Vec3& p);
};

struct Mesh {
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;   // one per position
  std::vector<Vec4> colors;    // one per position (vertex colours), may be empty: white
  std::vector<uint32_t> indices;  // triangles
  Bounds bounds;

  Mesh();
  size_t triangleCount() const { return indices.size() / 3; }
  void RecalculateBounds();
  // Splits shared vertices so every triangle gets its own face normal (the flat look).
  void MakeFlatShaded();
  // Appends another mesh transformed by `m` (used to batch static scenery). Under a mirroring
  // `m` the triangles are rewound so that they still face the way they did.
  // `appended`, when given, receives the bounds of the new vertices alone.
  void Append(const Mesh& other, const Mat4& m, const Vec4& tint = Vec4(1.0f), Bounds* appended = nullptr);
  // A process-unique id; renderers key their GPU buffers on it.
  uint64_t id() const { return id_; }

 private:
  uint64_t id_;
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace velora
