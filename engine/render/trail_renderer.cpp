/*
 * Records where the object has been as time-stamped points and turns them into a camera-facing
 * strip of triangles. LateUpdate feeds Sample, which expires old points and adds new ones;
 * BuildMesh reads the same list, oldest first, without changing it. Both need times from the same
 * clock, since a point's age is the difference.
 */
#include "engine/render/trail_renderer.hpp"

#include "engine/core/time.hpp"
#include "engine/scene/transform.hpp"

namespace velora {

TrailRenderer::TrailRenderer(const TrailRenderer& other)
    : ComponentOf<TrailRenderer>(other),
      time(other.time),
      startWidth(other.startWidth),
      endWidth(other.endWidth),
      startColor(other.startColor),
      endColor(other.endColor),
      minVertexDistance(other.minVertexDistance),
      emitting(other.emitting),
      material(other.material) {}

void TrailRenderer::OnEnable() { Clear(); }

void TrailRenderer::LateUpdate() { Sample(transform().position(), Time::time()); }

void TrailRenderer::Sample(const Vec3& position, double now) {
  while (!points_.empty() && points_.front().time < now - static_cast<double>(time)) points_.pop_front();
  if (!emitting) return;
  if (points_.empty() || glm::distance(points_.back().position, position) >= minVertexDistance)
    points_.push_back({position, now});
}

bool TrailRenderer::BuildMesh(Mesh& out, const Vec3& cameraPosition, double now) const {
  out.positions.clear();
  out.normals.clear();
  out.colors.clear();
  out.indices.clear();
  if (points_.size() < 2 || time <= 0.0f) {
    out.bounds = {};
    return false;
  }
  const size_t n = points_.size();
  for (size_t i = 0; i < n; ++i) {
    const Vec3 p = points_[i].position;
    // Spans both neighbours, so the ribbon bends evenly; an end point stands in for its own
    // missing neighbour.
    const Vec3 tangent = points_[i + 1 < n ? i + 1 : i].position - points_[i > 0 ? i - 1 : i].position;
    // With `time` 5, a point 1 second old has age 0.2, and the default widths 1 and 0 give it a
    // halfWidth of 0.4.
    const float age = math::Clamp01(static_cast<float>(now - points_[i].time) / time);
    const float halfWidth = 0.5f * math::LerpUnclamped(startWidth, endWidth, age);
    Vec3 side = glm::cross(tangent, cameraPosition - p);
    const float length = glm::length(side);
    // The cross product vanishes when the ribbon runs straight at the camera; a fixed x offset
    // then avoids dividing by zero.
    side = length > 1e-6f ? side / length * halfWidth : Vec3(halfWidth, 0.0f, 0.0f);
    const Vec4 color = glm::mix(startColor, endColor, age);
    const Vec3 normal = math::Normalized(cameraPosition - p);
    out.positions.push_back(p - side);
    out.positions.push_back(p + side);
    for (int k = 0; k < 2; ++k) {
      out.normals.push_back(normal);
      out.colors.push_back(color);
    }
    if (i > 0) {
      const uint32_t a = static_cast<uint32_t>(2 * (i - 1));
      for (uint32_t k : {0u, 1u, 3u, 0u, 3u, 2u}) out.indices.push_back(a + k);
    }
  }
  out.RecalculateBounds();
  return true;
}

}  // namespace velora
