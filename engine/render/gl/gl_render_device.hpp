#pragma once
// The OpenGL ES 3.0 device (also WebGL2): one lit/unlit scenery program with fog and the
// world-curvature bend, one sky program, vertex buffers cached per mesh. Needs the context
// current on this thread for its whole life.
#include <memory>
#include <string>

#include "engine/render/render_device.hpp"

namespace velora {

class GlRenderDevice : public RenderDevice {
 public:
  GlRenderDevice();
  ~GlRenderDevice() override;
  GlRenderDevice(const GlRenderDevice&) = delete;
  GlRenderDevice& operator=(const GlRenderDevice&) = delete;

  // False when the shaders did not build; error() says why.
  bool ok() const;
  const std::string& error() const;

  void BeginFrame(const FrameUniforms& frame) override;
  void Draw(const DrawCommand& command) override;
  void EndFrame() override;
  bool ReadPixels(Image& out) override;
  bool BeginOffscreen(int width, int height) override;
  bool EndOffscreen(Image& out) override;

  size_t cachedMeshCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace velora
