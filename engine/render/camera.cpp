#include "engine/render/camera.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/material.hpp"
#include "engine/render/shader_globals.hpp"
#include "engine/scene/scene.hpp"

namespace velora {

Mat4 Camera::ViewMatrix() const {
  const Vec3 eye = transform().position();
  const Quat r = transform().rotation();
  // Our cameras look along +z; lookAt builds a view looking along -z, so aim it at eye + forward.
  return glm::lookAt(eye, eye + r * Vec3(0, 0, 1), r * Vec3(0, 1, 0));
}

float Camera::VerticalFieldOfView() const {
  if (narrowestFramedAspect <= 0.0f || aspect <= 0.0f || aspect >= narrowestFramedAspect) return fieldOfView;
  // Same horizontal half-width at unit depth as at the framed aspect: tan(v'/2)·a = tan(v/2)·A.
  const float halfTan = std::tan(0.5f * fieldOfView * math::DEG2RAD) * narrowestFramedAspect / aspect;
  return 2.0f * std::atan(halfTan) * math::RAD2DEG;
}

Mat4 Camera::ProjectionMatrix() const {
  const Mat4 mirrorX = glm::scale(Mat4(1.0f), Vec3(-1.0f, 1.0f, 1.0f));
  return mirrorX * glm::perspective(VerticalFieldOfView() * math::DEG2RAD, aspect, nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  const Vec4 clip = ProjectionMatrix() * ViewMatrix() * Vec4(world, 1.0f);
  const float depth = glm::dot(world - transform().position(), transform().forward());
  if (std::abs(clip.w) < 1e-6f) return Vec3(0.5f, 0.5f, depth);
  return Vec3(clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, depth);
}

Vec3 Camera::CurvedWorldPoint(const Vec3& world) const {
  const float down = Material::GetGlobalFloat(ShaderGlobals::WORLD_CURVATURE, 0.0f);
  const float sideways = Material::GetGlobalFloat(ShaderGlobals::WORLD_CURVATURE_SIDEWAYS, 0.0f);
  const Transform& t = transform();
  const float d = glm::dot(world - t.position(), t.forward());
  return world + (t.right() * sideways - t.up() * down) * (d * d);
}

float Camera::PixelsPerUnitAt(float depth, float screenHeight) const {
  const float halfHeight = std::tan(0.5f * VerticalFieldOfView() * math::DEG2RAD) * std::max(depth, nearClipPlane);
  return 0.5f * screenHeight / halfHeight;
}

Camera* Camera::main() {
  // Asked many times a frame: the few cameras are walked, not the scene's objects. "First"
  // is in the order of the scene's objects, as a search of the scene meets them.
  const Scene& scene = Scene::Active();
  Camera* tagged = nullptr;
  Camera* any = nullptr;
  const auto earlier = [](const Camera& c, const Camera* than) {
    return !than || c.gameObject().sceneOrder() < than->gameObject().sceneOrder();
  };
  InstanceList<Camera>::ForEachInstance([&](Camera& c) {
    if (!c.attached() || !c.isActiveAndEnabled()) return;
    const GameObject& object = c.gameObject();
    if (&object.scene() != &scene || object.isDestroyed()) return;
    if (earlier(c, any)) any = &c;
    if (object.tag == "MainCamera" && earlier(c, tagged)) tagged = &c;
  });
  return tagged ? tagged : any;
}

}  // namespace velora
