#include "engine/render/model_shot.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace velora {
namespace {

// The camera's reach to the points that must fit: how far back it must stand, and the nearest
// and farthest depth of those points then.
struct Reach {
  float distance = 0.0f;
  float nearOffset = 0.0f;  // the largest pull toward the camera (depth = distance - this)
  float farOffset = 0.0f;   // the largest push away from it
};

// Offsets from the centre the camera looks at; with `sweep` each corner stands for the
// circle it draws about the vertical as the model turns.
Reach FitPoints(const Bounds& bounds, const Mat4& turn, bool sweep, const Vec3& forward, const Vec3& up,
                const Vec3& right, float tanX, float tanY) {
  const Vec3 centre = bounds.center();
  const Vec3 half = 0.5f * bounds.size();
  Reach reach;
  auto consider = [&](const Vec3& offset) {
    const float x = std::abs(glm::dot(offset, right));
    const float y = std::abs(glm::dot(offset, up));
    const float z = glm::dot(offset, forward);
    reach.distance = std::max(reach.distance, std::max(x / tanX, y / tanY) - z);
    reach.nearOffset = std::max(reach.nearOffset, -z);
    reach.farOffset = std::max(reach.farOffset, z);
  };
  if (sweep) {
    // Every side of the box comes round: the top and bottom circles its corners draw.
    constexpr int STEPS = 32;
    const float radius = std::sqrt(half.x * half.x + half.z * half.z);
    for (int i = 0; i < STEPS; ++i) {
      const float a = 2.0f * math::PI * static_cast<float>(i) / STEPS;
      const Vec3 around(radius * std::cos(a), 0.0f, radius * std::sin(a));
      consider(around + Vec3(0.0f, half.y, 0.0f));
      consider(around - Vec3(0.0f, half.y, 0.0f));
    }
  } else {
    for (int i = 0; i < 8; ++i) {
      const Vec3 corner((i & 1) ? bounds.max.x : bounds.min.x, (i & 2) ? bounds.max.y : bounds.min.y,
                        (i & 4) ? bounds.max.z : bounds.min.z);
      consider(Vec3(turn * Vec4(corner, 1.0f)) - centre);
    }
  }
  return reach;
}

}  // namespace

ModelShot::Framing ModelShot::Frame(const Bounds& bounds, float aspect) const {
  Framing f;
  const Vec3 centre = bounds.center();
  const float radius = std::max(0.5f * glm::length(bounds.size()), 1e-3f);
  const float safeAspect = std::max(aspect, 1e-3f);
  const float halfVertical = 0.5f * math::Clamp(fieldOfView, 1.0f, 170.0f) * math::DEG2RAD;
  const float halfHorizontal = std::atan(std::tan(halfVertical) * safeAspect);
  const float share = math::Clamp(fill, 0.05f, 2.0f);
  const Quat look = math::Euler(Vec3(pitch, 0.0f, 0.0f));
  f.forward = look * Vec3(0, 0, 1);
  f.up = look * Vec3(0, 1, 0);
  f.right = look * Vec3(1, 0, 0);
  f.turn = glm::translate(Mat4(1.0f), centre) * glm::rotate(Mat4(1.0f), turn * math::DEG2RAD, Vec3(0, 1, 0)) *
           glm::translate(Mat4(1.0f), -centre);
  float nearPlane = 0.0f;
  float farPlane = 0.0f;
  if (fit == Fit::Sphere) {
    // The sphere spans `fill` of the narrower half-angle: its tangent cone's half-angle.
    const float halfAngle = std::atan(std::tan(std::min(halfVertical, halfHorizontal)) * share);
    f.distance = radius / std::sin(halfAngle);
    nearPlane = std::max(f.distance - radius * 1.5f, f.distance * 0.05f);
    farPlane = f.distance + radius * 1.5f;
  } else {
    const Reach reach = FitPoints(bounds, f.turn, fit == Fit::Turning, f.forward, f.up, f.right,
                                  std::tan(halfHorizontal) * share, std::tan(halfVertical) * share);
    // Never so close that a part comes to the lens.
    f.distance = std::max(reach.distance, reach.nearOffset + radius * 0.1f);
    nearPlane = std::max(0.5f * (f.distance - reach.nearOffset), f.distance * 0.01f);
    farPlane = f.distance + reach.farOffset + radius * 0.5f;
  }
  f.eye = centre - f.forward * f.distance;
  f.view = glm::lookAt(f.eye, centre, f.up);
  // The projection mirrors x like every camera of the world (a left-handed view).
  const Mat4 mirrorX = glm::scale(Mat4(1.0f), Vec3(-1.0f, 1.0f, 1.0f));
  f.projection = mirrorX * glm::perspective(2.0f * halfVertical, safeAspect, nearPlane, farPlane);
  f.lightDirection = glm::normalize(look * lightDirection);
  return f;
}

}  // namespace velora
