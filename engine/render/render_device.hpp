#pragma once
// What the renderer asks of a graphics backend. The renderer does the scene walk, culling,
// batching and sorting on the CPU and hands the device finished draw commands, so everything
// but the GL calls runs (and is tested) without a context.
#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/render/image.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/texture.hpp"

namespace velora {

// Sky gradient by elevation: bottom below the horizon, horizon to top above it.
struct SkyGradient {
  Vec4 top{0.5f, 0.5f, 0.5f, 1.0f};
  Vec4 horizon{0.0f, 0.0f, 0.0f, 1.0f};
  Vec4 bottom{0.0f, 0.0f, 0.0f, 1.0f};
};

// Values shared by every draw of one frame.
struct FrameUniforms {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 cameraPosition{0.0f};
  Vec3 cameraForward{0.0f, 0.0f, 1.0f};
  Vec3 cameraUp{0.0f, 1.0f, 0.0f};
  Vec3 cameraRight{1.0f, 0.0f, 0.0f};
  Vec3 lightDirection{0.0f, -1.0f, 0.0f};  // the way the light travels
  Vec4 lightColor{1.0f};
  Vec4 ambientColor{0.4f, 0.4f, 0.45f, 1.0f};
  bool fogEnabled = false;
  float fogStart = 0.0f;
  float fogEnd = 0.0f;
  // Fog fades into the sky colour behind the fragment instead of one flat fog colour.
  bool skyFading = false;
  Vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  bool drawSky = false;
  SkyGradient sky;
  // Laid over the gradient by its alpha, in the sky and in fog that fades into the sky; or none.
  TexturePtr skyTexture;
  Vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
  // Pixels the 3D view is drawn at; where they are fewer than the screen's (a render scale
  // below 1), the device draws off screen and stretches the picture over the screen, and what
  // comes after it (the UI) draws at the screen's own size.
  int viewportWidth = 1;
  int viewportHeight = 1;
  // Lower-left corner of the viewport, pixels from the screen's lower-left.
  int viewportX = 0;
  int viewportY = 0;
  // A pass over what is already on screen (a model inside the UI): only the depth inside the
  // scissor rect is cleared, no sky, and the screen keeps its size for ReadPixels.
  bool overlay = false;
  int scissorX = 0;
  int scissorY = 0;
  int scissorWidth = 0;
  int scissorHeight = 0;
  int screenWidth = 1;
  int screenHeight = 1;
  bool scaled() const { return viewportWidth != screenWidth || viewportHeight != screenHeight; }
};

struct DrawCommand {
  enum class Shader : uint8_t { Lit, Unlit, Particle };
  enum class Blend : uint8_t { Opaque, Alpha, Additive };

  MeshPtr mesh;
  // Rebuilt every frame (particles, trails): streamed, never cached on the GPU.
  bool dynamic = false;
  uint32_t indexStart = 0;
  uint32_t indexCount = 0;
  Mat4 model{1.0f};
  Vec4 color{1.0f};
  Shader shader = Shader::Lit;
  Blend blend = Blend::Opaque;
  bool depthWrite = true;
  bool cullBack = true;
  // The model matrix turns the mesh inside out (negative determinant, a mirrored object): its
  // triangles are wound the other way round on screen, so the device flips which side it culls.
  bool mirrored = false;
  bool fog = true;  // the material takes fog
  // Some of the draw is as far as the fog's start: the renderer clears it for draws wholly
  // nearer, which the device then draws without the fog's work per pixel.
  bool fogReaches = true;
  // Downward bend and sideways bend per squared unit of distance along the camera's forward.
  Vec2 curvature{0.0f};
  int renderQueue = 2000;
  float sortDistance = 0.0f;  // camera to bounds centre
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  // Clears the frame (and draws the sky when asked).
  virtual void BeginFrame(const FrameUniforms& frame) = 0;
  virtual void Draw(const DrawCommand& command) = 0;
  virtual void EndFrame() = 0;
  // The finished back buffer (the screen's size, UI included) as top-down RGBA, before it is
  // presented. False when the device has no pixels (no window).
  virtual bool ReadPixels(Image& out) = 0;

  // An off-screen colour target of width x height with a 24-bit depth buffer and 4x
  // anti-aliasing: the frames drawn until EndOffscreen go into it instead of the screen.
  // False (nothing changed) where the device has no such targets or cannot make this one.
  virtual bool BeginOffscreen(int /*width*/, int /*height*/) { return false; }
  // Resolves the target, reads it top-down into `out`, discards it and draws to the screen
  // again. False when nothing could be read.
  virtual bool EndOffscreen(Image& /*out*/) { return false; }
};

}  // namespace velora
