#pragma once
// A ribbon left behind a moving object: a point is dropped each time the object has moved
// `minVertexDistance` from the last one, points live for `time` seconds of game time, and the ribbon narrows from `startWidth` at the object to `endWidth` at its
// oldest point while its colour runs from `startColor` to `endColor`.
#include <deque>

#include "engine/core/math.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class TrailRenderer : public ComponentOf<TrailRenderer> {
 public:
  TrailRenderer() = default;
  TrailRenderer(const TrailRenderer& other);  // settings only; the copy starts without points

  float time = 5.0f;
  float startWidth = 1.0f;
  float endWidth = 0.0f;
  Vec4 startColor{1.0f};
  Vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float minVertexDistance = 0.1f;
  bool emitting = true;
  MaterialPtr material;  // "Particle" shader, transparent; a white alpha-blended default when unset

  void Clear() { points_.clear(); }
  // Points of the ribbon, oldest first.
  int positionCount() const { return static_cast<int>(points_.size()); }
  Vec3 GetPosition(int index) const { return points_[static_cast<size_t>(index)].position; }

  // Drops points older than `time` and, while emitting, adds `position` once it is
  // `minVertexDistance` from the newest point. LateUpdate calls it with the object's position.
  void Sample(const Vec3& position, double now);

  // Rebuilds `out` as a camera-facing ribbon in world space; false when there is nothing to draw.
  bool BuildMesh(Mesh& out, const Vec3& cameraPosition, double now) const;

 protected:
  void OnEnable() override;  // starts afresh, so a pooled object does not streak across the map
  void LateUpdate() override;

 private:
  struct Point {
    Vec3 position;
    double time;
  };
  std::deque<Point> points_;
};

}  // namespace velora
