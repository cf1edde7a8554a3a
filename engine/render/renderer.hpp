#pragma once
// The forward renderer: each frame it walks the scene for everything the main camera sees
// (mesh renderers, static batches, particle systems, trails), culls it against the view volume
// (widened by the world-curvature bend), sorts opaque near to far and transparent far to near
// after it, and hands the draw commands to a RenderDevice. Only the device touches the GPU.
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/render_device.hpp"
#include "engine/render/render_stats.hpp"

namespace velora {

class Camera;
class Engine;
class Material;
class Scene;

class Renderer {
 public:
  explicit Renderer(RenderDevice& device);

  // Renders every frame after the late updates, at the size in pixels `screenSize` answers
  // then (the platform's screen size).
  using ScreenSize = std::function<Vec2()>;
  void Install(Engine& engine, ScreenSize screenSize);

  // One frame of `scene` seen by `camera` (only the clear when there is none).
  void Render(Scene& scene, Camera* camera, int viewportWidth, int viewportHeight);

  const RenderStats& stats() const { return stats_; }
  // The last frame's commands in the order they were drawn.
  const std::vector<DrawCommand>& drawList() const { return drawList_; }
  const FrameUniforms& frameUniforms() const { return frame_; }
  RenderDevice& device() { return device_; }

 private:
  struct View;
  void SetUpFrame(Scene& scene, const Camera* camera, int width, int height);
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
};

}  // namespace velora
