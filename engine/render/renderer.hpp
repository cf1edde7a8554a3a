#pragma once
// The forward renderer: each frame it walks the scene for everything the main camera sees
// (mesh renderers, static batches, particle systems, trails), culls it against the view volume
// (widened by the world-curvature bend), sorts opaque near to far and transparent far to near
// after it, and hands the draw commands to a RenderDevice. Only the device touches the GPU.
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/render_device.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/render_stats.hpp"

namespace velora {

class Camera;
class Engine;
class GameObject;
class Material;
class MeshRenderer;
class Scene;
struct ModelShot;

// A rectangle of the screen in pixels, from its lower-left corner.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class Renderer {
 public:
  explicit Renderer(RenderDevice& device);

  // Renders every frame after the late updates, at the size in pixels `screenSize` answers
  // then (the platform's screen size).
  using ScreenSize = std::function<Vec2()>;
  void Install(Engine& engine, ScreenSize screenSize);

  // One frame of `scene` seen by `camera` (only the clear when there is none) on a screen of
  // that many pixels; the 3D view is drawn at the render scale of it.
  void Render(Scene& scene, Camera* camera, int screenWidth, int screenHeight);

  // A picture of `scene` through `camera` in an off-screen target of width x height (all of
  // its pixels, whatever the render scale), with `additional` (when given) drawn over it; the
  // screen's frame is not touched. False when the device has no off-screen targets (headless)
  // or nothing could be read.
  bool RenderToImage(Scene& scene, Camera& camera, Camera* additional, int width, int height, Image& out);
  ~Renderer();

  // The 3D view's pixels per screen pixel along each side, in [MIN_RENDER_SCALE, 1]: fewer
  // pixels to fill on a phone's dense screen, while the UI keeps the screen's own. The view is
  // never drawn less than `minimumHeight` pixels tall (0: no such floor), so a screen that is
  // small already keeps all of its pixels.
  static constexpr float MIN_RENDER_SCALE = RenderSettings::MIN_RENDER_SCALE;
  void SetRenderScale(float scale, int minimumHeight = 0);
  float renderScale() const { return renderScale_; }
  // The scale a screen that many pixels tall gets.
  static float EffectiveScale(int screenHeight, float scale, int minimumHeight);
  // The 3D view's size for a screen at a render scale (each side rounded, at least one pixel).
  static Vec2 ScaledSize(int screenWidth, int screenHeight, float scale);

  // The mesh renderers under `root` (their layer does not matter) drawn alone into `viewport`
  // over what is on screen, cut to `scissor`: framed and turned by `shot`, lit, unfogged. The
  // UI calls it for a model widget between the panels below it and those above; its draws
  // count in stats() of the frame.
  void RenderModel(const GameObject& root, const ModelShot& shot, const PixelRect& viewport, const PixelRect& scissor);
  // The commands of the last RenderModel, in the order they were drawn.
  const std::vector<DrawCommand>& lastModelDraws() const { return lastModelDraws_; }

  const RenderStats& stats() const { return stats_; }
  // The last frame's commands in the order they were drawn.
  const std::vector<DrawCommand>& drawList() const { return drawList_; }
  const FrameUniforms& frameUniforms() const { return frame_; }
  RenderDevice& device() { return device_; }

 private:
  struct View;
  void SetUpFrame(Scene& scene, const Camera* camera, int screenWidth, int screenHeight);
  void DrawFrame(Scene& scene, Camera* camera, int screenWidth, int screenHeight, bool overlay);
  // Adds a command when `worldBounds` is in view; returns whether it was.
  bool Submit(const View& view, DrawCommand command, const Material& material, const Bounds& worldBounds);
  void CollectMeshRenderers(Scene& scene, const View& view);
  void CollectStaticBatches(Scene& scene, const View& view);
  void CollectParticles(Scene& scene, const View& view);
  void CollectTrails(Scene& scene, const View& view);
  std::shared_ptr<Mesh> NextDynamicMesh();

  RenderDevice& device_;
  FrameUniforms frame_;
  RenderStats stats_;
  std::vector<DrawCommand> drawList_;
  std::vector<std::shared_ptr<Mesh>> dynamicMeshes_;  // reused from frame to frame
  size_t dynamicMeshesUsed_ = 0;
  std::vector<MeshRenderer*> modelRenderers_;  // scratch of RenderModel, kept for its capacity
  std::vector<DrawCommand> lastModelDraws_;
  float renderScale_ = 1.0f;
  int minimumRenderHeight_ = 0;
};

}  // namespace velora
