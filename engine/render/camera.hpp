#pragma once
// A perspective camera at its object's transform, looking along +z. The world is laid out with
// +x right, +y up, +z forward (a left-handed view), so the projection mirrors x: triangles wound
// clockwise as seen by the camera face it.
#include "engine/core/instance_list.hpp"
#include "engine/core/math.hpp"
#include "engine/render/render_layers.hpp"
#include "engine/scene/component.hpp"

namespace velora {

// Every live camera is in InstanceList<Camera>, which main() walks instead of the scene.
class Camera : public ComponentOf<Camera>, public InstanceList<Camera> {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Vec4 backgroundColor{0.2f, 0.3f, 0.5f, 1.0f};
  float aspect = 540.0f / 960.0f;  // width / height, set by the platform each frame
  // On a screen narrower than this aspect (width / height; 0: none) the vertical field of view
  // widens so that the horizontal one stays what it is at this aspect: a taller phone then
  // shows more above and below instead of losing the sides.
  float narrowestFramedAspect = 0.0f;
  // Layers (RenderLayers) whose objects this camera draws: by default all but the UI's models.
  uint32_t cullingMask = RenderLayers::WORLD;

  // The vertical field of view the projection uses, in degrees: fieldOfView, widened on a
  // screen narrower than narrowestFramedAspect.
  float VerticalFieldOfView() const;

  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;
  // Viewport coordinates: (0,0) bottom-left, (1,1) top-right, z = distance in front.
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  // Where the renderer draws `world`: moved by the world's curvature bend (the global shader
  // values) the way the scenery shaders move every vertex.
  Vec3 CurvedWorldPoint(const Vec3& world) const;
  // Screen pixels per world unit for a flat thing facing the camera `depth` in front of it, on
  // a screen `screenHeight` pixels high.
  float PixelsPerUnitAt(float depth, float screenHeight) const;

  static Camera* main();  // the first enabled camera tagged "MainCamera", else any enabled one
};

}  // namespace velora
