#include "engine/render/model_shot.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace velora {

ModelShot::Framing ModelShot::Frame(const Bounds& bounds, float aspect) const {
  Framing f;
  const Vec3 centre = bounds.center();
  const float radius = std::max(0.5f * glm::length(bounds.size()), 1e-3f);
  const float safeAspect = std::max(aspect, 1e-3f);
  const float halfVertical = 0.5f * math::Clamp(fieldOfView, 1.0f, 170.0f) * math::DEG2RAD;
  const float halfHorizontal = std::atan(std::tan(halfVertical) * safeAspect);
  // The sphere spans `fill` of the narrower half-angle: its tangent cone's half-angle.
  const float halfAngle = std::atan(std::tan(std::min(halfVertical, halfHorizontal)) * math::Clamp(fill, 0.05f, 2.0f));
  f.distance = radius / std::sin(halfAngle);

  const Quat look = math::Euler(Vec3(pitch, 0.0f, 0.0f));
  f.forward = look * Vec3(0, 0, 1);
  f.up = look * Vec3(0, 1, 0);
  f.right = look * Vec3(1, 0, 0);
  f.eye = centre - f.forward * f.distance;
  f.view = glm::lookAt(f.eye, centre, f.up);
  // The projection mirrors x like every camera of the world (a left-handed view).
  const Mat4 mirrorX = glm::scale(Mat4(1.0f), Vec3(-1.0f, 1.0f, 1.0f));
  const float nearPlane = std::max(f.distance - radius * 1.5f, f.distance * 0.05f);
  f.projection = mirrorX * glm::perspective(2.0f * halfVertical, safeAspect, nearPlane, f.distance + radius * 1.5f);
  f.turn = glm::translate(Mat4(1.0f), centre) * glm::rotate(Mat4(1.0f), turn * math::DEG2RAD, Vec3(0, 1, 0)) *
           glm::translate(Mat4(1.0f), -centre);
  f.lightDirection = glm::normalize(look * lightDirection);
  return f;
}

}  // namespace velora
