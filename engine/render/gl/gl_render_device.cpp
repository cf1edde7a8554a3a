#include "engine/render/gl/gl_render_device.hpp"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/gl/gl_program.hpp"
#include "engine/render/gl/gl_shaders.hpp"
#include "engine/render/mesh_buffer_cache.hpp"

namespace velora {
namespace {

// Vertices go to the GPU packed where they can, as the meshes' GPU copies are most of the
// renderer's memory: the position as floats, the normal as four signed bytes and the colour as
// four unsigned bytes, both normalised, 20 bytes a vertex instead of 40 (a byte's step in a
// colour is the screen's own, and light from a normal rounded to 1/127 moves a colour by less
// than that). A mesh with a colour outside 0..1 keeps floats, which bytes would clip.
enum class VertexLayout { Packed, Floats };
constexpr GLsizei PACKED_STRIDE = 3 * sizeof(float) + 4 + 4;
constexpr GLsizei FLOATS_STRIDE = 10 * sizeof(float);  // position 3, normal 3, colour 4

Vec3 NormalOf(const Mesh& mesh, size_t i) { return i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0); }
Vec4 ColorOf(const Mesh& mesh, size_t i) { return i < mesh.colors.size() ? mesh.colors[i] : Vec4(1.0f); }

VertexLayout LayoutFor(const Mesh& mesh) {
  for (const Vec4& c : mesh.colors)
    for (int k = 0; k < 4; ++k)
      if (!(c[k] >= 0.0f && c[k] <= 1.0f)) return VertexLayout::Floats;
  return VertexLayout::Packed;
}

int8_t Snorm8(float value) { return static_cast<int8_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 127.0f)); }
uint8_t Unorm8(float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

void Interleave(const Mesh& mesh, VertexLayout layout, std::vector<uint8_t>& out) {
  const size_t stride = layout == VertexLayout::Packed ? PACKED_STRIDE : FLOATS_STRIDE;
  out.resize(mesh.positions.size() * stride);
  uint8_t* v = out.data();
  for (size_t i = 0; i < mesh.positions.size(); ++i, v += stride) {
    const Vec3 n = NormalOf(mesh, i);
    const Vec4 c = ColorOf(mesh, i);
    std::memcpy(v, &mesh.positions[i][0], 3 * sizeof(float));
    if (layout == VertexLayout::Packed) {
      const int8_t normal[4] = {Snorm8(n.x), Snorm8(n.y), Snorm8(n.z), 0};
      const uint8_t color[4] = {Unorm8(c.x), Unorm8(c.y), Unorm8(c.z), Unorm8(c.w)};
      std::memcpy(v + 12, normal, 4);
      std::memcpy(v + 16, color, 4);
    } else {
      std::memcpy(v + 12, &n[0], 3 * sizeof(float));
      std::memcpy(v + 24, &c[0], 4 * sizeof(float));
    }
  }
}


struct MeshBuffers {
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
  GLenum indexType = GL_UNSIGNED_INT;
};

// The attributes for the buffer bound to GL_ARRAY_BUFFER, in the vertex array bound.
void DescribeVertices(VertexLayout layout) {
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  if (layout == VertexLayout::Packed) {
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, PACKED_STRIDE, reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 4, GL_BYTE, GL_TRUE, PACKED_STRIDE, reinterpret_cast<void*>(12));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, PACKED_STRIDE, reinterpret_cast<void*>(16));
  } else {
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, FLOATS_STRIDE, reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, FLOATS_STRIDE, reinterpret_cast<void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, FLOATS_STRIDE, reinterpret_cast<void*>(6 * sizeof(float)));
  }
}

MeshBuffers MakeBuffers() {
  MeshBuffers b;
  glGenVertexArrays(1, &b.vao);
  glGenBuffers(1, &b.vbo);
  glGenBuffers(1, &b.ibo);
  glBindVertexArray(b.vao);
  glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
  return b;
}

// Indices go as 16 bits where the vertices allow, else 32.
size_t IndexSize(const MeshBuffers& b) { return b.indexType == GL_UNSIGNED_SHORT ? sizeof(uint16_t) : sizeof(uint32_t); }

void Fill(MeshBuffers& b, const Mesh& mesh, std::vector<uint8_t>& scratch, std::vector<uint16_t>& shortIndices,
          GLenum usage) {
  const VertexLayout layout = LayoutFor(mesh);
  Interleave(mesh, layout, scratch);
  glBindVertexArray(b.vao);
  glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size()), scratch.data(), usage);
  DescribeVertices(layout);
  if (mesh.positions.size() <= 65536) {
    shortIndices.resize(mesh.indices.size());
    for (size_t i = 0; i < mesh.indices.size(); ++i) shortIndices[i] = static_cast<uint16_t>(mesh.indices[i]);
    b.indexType = GL_UNSIGNED_SHORT;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shortIndices.size() * sizeof(uint16_t)),
                 shortIndices.data(), usage);
  } else {
    b.indexType = GL_UNSIGNED_INT;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), usage);
  }
}

void Release(MeshBuffers& b) {
  glDeleteVertexArrays(1, &b.vao);
  glDeleteBuffers(1, &b.vbo);
  glDeleteBuffers(1, &b.ibo);
}

struct SceneryUniforms {
  GLint model, normalMatrix, viewProjection, cameraPosition, cameraForward, cameraUp, cameraRight, curvature;
  GLint color, lit, lightDirection, lightColor, ambient, fogMode, fogRange, skyFading, fogColor;
  GLint skyTop, skyHorizon, skyBottom, skyTextured, skyTexture;
};

// One build of the scenery program and where its uniforms are (-1: not in this build, which GL
// ignores when set).
struct SceneryProgram {
  GLuint id = 0;
  SceneryUniforms u{};
};

GLuint LinkWithDefines(const char* vertex, const char* fragment, const char* defines, std::string& error) {
  const std::string head = std::string("#version 300 es\n") + defines;
  return LinkGlProgram((head + vertex).c_str(), (head + fragment).c_str(), error);
}

SceneryProgram BuildScenery(bool fog, std::string& error) {
  SceneryProgram p;
  p.id = LinkWithDefines(gl_shaders::SCENERY_VERTEX, gl_shaders::SCENERY_FRAGMENT, fog ? "#define FOG 1\n" : "#define FOG 0\n",
                         error);
  if (!p.id) return p;
  auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
  p.u = {at("uModel"),        at("uNormalMatrix"), at("uViewProjection"), at("uCameraPosition"),
         at("uCameraForward"), at("uCameraUp"),    at("uCameraRight"),    at("uCurvature"),
         at("uColor"),        at("uLit"),          at("uLightDirection"), at("uLightColor"),
         at("uAmbient"),      at("uFogMode"),      at("uFogRange"),       at("uSkyFading"),
         at("uFogColor"),     at("uSkyTop"),       at("uSkyHorizon"),     at("uSkyBottom"),
         at("uSkyTextured"),  at("uSkyTexture")};
  glUseProgram(p.id);
  glUniform1i(p.u.skyTexture, 0);  // the sky picture is on texture unit 0
  return p;
}

}  // namespace

struct GlRenderDevice::Impl {
  std::string error;
  SceneryProgram clear;   // for draws the fog does not reach
  SceneryProgram fogged;  // for the others
  const SceneryProgram* current = nullptr;  // bound now
  GLuint sky = 0;
  GLuint upscale = 0;
  GLuint skyVao = 0;  // no vertex data: the sky and the upscale make their own triangle
  MeshBuffers stream;  // dynamic meshes are refilled here every draw
  MeshBufferCache<MeshBuffers> cache;
  std::vector<uint8_t> scratch;
  std::vector<uint16_t> shortIndices;
  FrameUniforms frame;  // the screen's frame (not an overlay pass): its size is the screen's
  bool fogEnabled = false;  // of the pass under way

  struct SkyUniforms {
    GLint inverseViewProjection, cameraPosition, skyTop, skyHorizon, skyBottom, skyTextured, skyTexture;
  } s{};
  // The 3D view's own target when it is drawn below the screen's size: a picture to stretch
  // over the screen (a scaled blit is a slow path on some drivers, Mesa's on the CPU among
  // them, where a textured triangle is not) and a depth buffer.
  struct Target {
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  } target;
  bool offscreen = false;  // this frame draws into `target`
  // Binds a target of that size, making it (again) where the size changed.
  void BindTarget(int width, int height);
  void ReleaseTarget();
  GLuint skyTexture = 0;
  uint32_t skyTextureId = 0;  // the Texture whose pixels skyTexture holds; 0: none yet

  // The picture target of BeginOffscreen while one is drawn to: the multisampled framebuffer
  // and its colour and depth buffers. Every frame begun meanwhile goes into it.
  struct Capture {
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
  } capture;
  void ReleaseCapture();

  // Binds the frame's sky picture to unit 0, uploading it when it is another one than last
  // frame's. False when there is none to sample.
  bool BindSkyTexture(const TexturePtr& texture);
  // The sky on every pixel the scene left at the far plane; the scenery program stays bound.
  void DrawSky();
  void Use(const SceneryProgram& program) {
    if (current == &program) return;
    glUseProgram(program.id);
    current = &program;
  }
  bool skyPending = false;
  int skyTextured = 0;
  Mat4 inverseViewProjection{1.0f};

  // Cached state, so runs of similar draws do not repeat GL calls.
  int blend = -1;
  int depthWrite = -1;
  int cullBack = -1;
  int mirrored = 0;  // glFrontFace(GL_CW) as set up
};

GlRenderDevice::GlRenderDevice() : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  d.clear = BuildScenery(false, d.error);
  d.fogged = BuildScenery(true, d.error);
  d.sky = LinkWithDefines(gl_shaders::SKY_VERTEX, gl_shaders::SKY_FRAGMENT, "", d.error);
  d.upscale = LinkWithDefines(gl_shaders::UPSCALE_VERTEX, gl_shaders::UPSCALE_FRAGMENT, "", d.error);
  if (!d.clear.id || !d.fogged.id || !d.sky || !d.upscale) {
    Log::Error("GlRenderDevice: shaders did not build: " + d.error);
    return;
  }
  auto sky = [&](const char* name) { return glGetUniformLocation(d.sky, name); };
  d.s = {sky("uInverseViewProjection"), sky("uCameraPosition"), sky("uSkyTop"), sky("uSkyHorizon"),
         sky("uSkyBottom"), sky("uSkyTextured"), sky("uSkyTexture")};
  glUseProgram(d.sky);
  glUniform1i(d.s.skyTexture, 0);
  glUseProgram(d.upscale);
  glUniform1i(glGetUniformLocation(d.upscale, "uFrame"), 0);
  glUseProgram(0);
  Texture::EnablePrefetching(true);
  glGenVertexArrays(1, &d.skyVao);
  d.stream = MakeBuffers();
  glBindVertexArray(0);
  // The world's projection mirrors x, so clockwise-as-seen triangles face the camera.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glDepthFunc(GL_LEQUAL);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

GlRenderDevice::~GlRenderDevice() {
  Impl& d = *impl_;
  d.ReleaseCapture();
  d.cache.Clear(Release);
  if (d.stream.vao) Release(d.stream);
  if (d.skyVao) glDeleteVertexArrays(1, &d.skyVao);
  if (d.skyTexture) glDeleteTextures(1, &d.skyTexture);
  Texture::SetHeldByDevice(0);
  d.ReleaseTarget();
  if (d.clear.id) glDeleteProgram(d.clear.id);
  if (d.fogged.id) glDeleteProgram(d.fogged.id);
  if (d.sky) glDeleteProgram(d.sky);
  if (d.upscale) glDeleteProgram(d.upscale);
}

bool GlRenderDevice::ok() const { return impl_->clear.id && impl_->fogged.id && impl_->sky && impl_->upscale; }
const std::string& GlRenderDevice::error() const { return impl_->error; }
size_t GlRenderDevice::cachedMeshCount() const { return impl_->cache.size(); }

void GlRenderDevice::BeginFrame(const FrameUniforms& frame) {
  Impl& d = *impl_;
  // What the UI's pass changed since the last draw: nothing cached survives it.
  d.blend = d.cullBack = d.depthWrite = -1;
  if (d.mirrored) glFrontFace(GL_CW);
  d.mirrored = 0;
  // An overlay pass draws on the screen itself, over what the UI put there.
  // A picture being captured takes every pass, at its own full size.
  d.offscreen = !frame.overlay && frame.scaled() && !d.capture.framebuffer;
  if (d.offscreen)
    d.BindTarget(frame.viewportWidth, frame.viewportHeight);
  else
    glBindFramebuffer(GL_FRAMEBUFFER, d.capture.framebuffer);  // 0: the screen
  int viewportWidth = frame.viewportWidth;
  int viewportHeight = frame.viewportHeight;
  if (!frame.overlay && frame.scaled() && !d.offscreen) {
    // No off-screen target to be had: the 3D view at the screen's size.
    viewportWidth = frame.screenWidth;
    viewportHeight = frame.screenHeight;
  }
  glViewport(frame.viewportX, frame.viewportY, viewportWidth, viewportHeight);
  glDepthMask(GL_TRUE);
  d.depthWrite = 1;
  if (frame.overlay) {
    // Over the UI: the colour stays, only this rect's depth starts afresh.
    glEnable(GL_SCISSOR_TEST);
    glScissor(frame.scissorX, frame.scissorY, frame.scissorWidth, frame.scissorHeight);
    glClear(GL_DEPTH_BUFFER_BIT);
  } else {
    d.frame = frame;
    d.frame.viewportWidth = viewportWidth;
    d.frame.viewportHeight = viewportHeight;
    glClearColor(frame.clearColor.x, frame.clearColor.y, frame.clearColor.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (!ok()) return;

  const Mat4 viewProjection = frame.projection * frame.view;
  const bool sky = frame.drawSky && !frame.overlay;
  const int skyTextured = sky && d.BindSkyTexture(frame.skyTexture) ? 1 : 0;
  d.skyTextured = skyTextured;
  // Drawn once the opaque scene stands, behind it by depth: only the pixels it left are shaded.
  d.skyPending = sky;
  d.inverseViewProjection = glm::inverse(viewProjection);
  d.fogEnabled = frame.fogEnabled;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  const Vec3 light = glm::normalize(frame.lightDirection);
  for (const SceneryProgram* program : {&d.clear, &d.fogged}) {
    const SceneryUniforms& u = program->u;
    glUseProgram(program->id);
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform3fv(u.cameraPosition, 1, &frame.cameraPosition[0]);
    glUniform3fv(u.cameraForward, 1, &frame.cameraForward[0]);
    glUniform3fv(u.cameraUp, 1, &frame.cameraUp[0]);
    glUniform3fv(u.cameraRight, 1, &frame.cameraRight[0]);
    glUniform3fv(u.lightDirection, 1, &light[0]);
    glUniform4fv(u.lightColor, 1, &frame.lightColor[0]);
    glUniform4fv(u.ambient, 1, &frame.ambientColor[0]);
    glUniform2f(u.fogRange, frame.fogStart, frame.fogEnd);
    glUniform1i(u.skyFading, frame.skyFading && frame.drawSky ? 1 : 0);
    glUniform4fv(u.fogColor, 1, &frame.fogColor[0]);
    glUniform4fv(u.skyTop, 1, &frame.sky.top[0]);
    glUniform4fv(u.skyHorizon, 1, &frame.sky.horizon[0]);
    glUniform4fv(u.skyBottom, 1, &frame.sky.bottom[0]);
    glUniform1i(u.skyTextured, skyTextured);
  }
  d.current = &d.fogged;
}

bool GlRenderDevice::Impl::BindSkyTexture(const TexturePtr& texture) {
  if (!texture) return false;
  if (texture->id() != skyTextureId) {
    skyTextureId = texture->id();
    const Image image = texture->ReadPixels();
    if (image.empty()) {
      if (skyTexture) glDeleteTextures(1, &skyTexture);
      skyTexture = 0;
      Texture::SetHeldByDevice(0);
      return false;
    }
    Texture::SetHeldByDevice(skyTextureId);
    if (!skyTexture) glGenTextures(1, &skyTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, skyTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go up top row first, so texture row 0 is the picture's top: overhead.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // No mipmaps: the heading wraps from 1 back to 0 on one column of the screen, and a mip
    // chosen across that jump would draw a seam.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  if (!skyTexture) return false;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, skyTexture);
  return true;
}

void GlRenderDevice::Impl::BindTarget(int width, int height) {
  if (target.framebuffer && (target.width != width || target.height != height)) ReleaseTarget();
  if (!target.framebuffer) {
    target.width = width;
    target.height = height;
    glGenFramebuffers(1, &target.framebuffer);
    glGenTextures(1, &target.color);
    glGenRenderbuffers(1, &target.depth);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target.color);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Error("GlRenderDevice: no off-screen target of " + std::to_string(width) + "x" + std::to_string(height) +
                 "; the 3D view is drawn at the screen's size");
      ReleaseTarget();
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  if (!target.framebuffer) offscreen = false;  // drawn straight to the screen instead
}

void GlRenderDevice::Impl::ReleaseTarget() {
  if (target.framebuffer) glDeleteFramebuffers(1, &target.framebuffer);
  if (target.color) glDeleteTextures(1, &target.color);
  if (target.depth) glDeleteRenderbuffers(1, &target.depth);
  target = Target{};
}

void GlRenderDevice::Impl::DrawSky() {
  skyPending = false;
  // At the far plane, tested against the scene's depth and writing none.
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  blend = cullBack = -1;
  depthWrite = 0;
  glUseProgram(sky);
  glUniformMatrix4fv(s.inverseViewProjection, 1, GL_FALSE, &inverseViewProjection[0][0]);
  glUniform3fv(s.cameraPosition, 1, &frame.cameraPosition[0]);
  glUniform4fv(s.skyTop, 1, &frame.sky.top[0]);
  glUniform4fv(s.skyHorizon, 1, &frame.sky.horizon[0]);
  glUniform4fv(s.skyBottom, 1, &frame.sky.bottom[0]);
  glUniform1i(s.skyTextured, skyTextured);
  glBindVertexArray(skyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  if (current) glUseProgram(current->id);
}

void GlRenderDevice::Draw(const DrawCommand& c) {
  Impl& d = *impl_;
  if (!ok() || !c.mesh || c.indexCount == 0) return;
  // Everything that blends comes after the sky, so that it blends with it.
  if (d.skyPending && (c.renderQueue >= 2500 || c.blend != DrawCommand::Blend::Opaque)) d.DrawSky();

  const MeshBuffers* buffers = nullptr;
  if (c.dynamic) {
    Fill(d.stream, *c.mesh, d.scratch, d.shortIndices, GL_STREAM_DRAW);
    buffers = &d.stream;
  } else {
    buffers = &d.cache.Get(c.mesh, [&d](const Mesh& mesh) {
      MeshBuffers b = MakeBuffers();
      Fill(b, mesh, d.scratch, d.shortIndices, GL_STATIC_DRAW);
      return b;
    });
  }

  const int blend = static_cast<int>(c.blend);
  if (blend != d.blend) {
    if (c.blend == DrawCommand::Blend::Opaque) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
      if (c.blend == DrawCommand::Blend::Additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    d.blend = blend;
  }
  if (static_cast<int>(c.depthWrite) != d.depthWrite) {
    glDepthMask(c.depthWrite ? GL_TRUE : GL_FALSE);
    d.depthWrite = c.depthWrite;
  }
  if (static_cast<int>(c.cullBack) != d.cullBack) {
    if (c.cullBack)
      glEnable(GL_CULL_FACE);
    else
      glDisable(GL_CULL_FACE);
    d.cullBack = c.cullBack;
  }
  if (static_cast<int>(c.mirrored) != d.mirrored) {
    // A mirrored model reverses the winding the projection's own mirror left clockwise.
    glFrontFace(c.mirrored ? GL_CCW : GL_CW);
    d.mirrored = c.mirrored;
  }

  int fogMode = 0;
  if (c.fog && c.fogReaches && d.fogEnabled) fogMode = c.blend == DrawCommand::Blend::Additive ? 2 : 1;
  d.Use(fogMode != 0 ? d.fogged : d.clear);
  const SceneryUniforms& u = d.current->u;
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(c.model)));
  glUniformMatrix4fv(u.model, 1, GL_FALSE, &c.model[0][0]);
  glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
  glUniform2fv(u.curvature, 1, &c.curvature[0]);
  glUniform4fv(u.color, 1, &c.color[0]);
  glUniform1i(u.lit, c.shader == DrawCommand::Shader::Lit ? 1 : 0);
  glUniform1i(u.fogMode, fogMode);

  glBindVertexArray(buffers->vao);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), buffers->indexType,
                 reinterpret_cast<void*>(static_cast<uintptr_t>(c.indexStart) * IndexSize(*buffers)));
}

void GlRenderDevice::EndFrame() {
  Impl& d = *impl_;
  if (ok() && d.skyPending) d.DrawSky();
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  if (d.offscreen) {
    // Stretched over the screen, smoothed; the screen's depth is cleared for whatever draws
    // over the 3D view in depth after this.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, d.frame.screenWidth, d.frame.screenHeight);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    d.blend = d.cullBack = -1;
    glUseProgram(d.upscale);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, d.target.color);
    glBindVertexArray(d.skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
    d.current = nullptr;
  }
  d.cache.Collect(Release);
}

bool GlRenderDevice::ReadPixels(Image& out) {
  const FrameUniforms& f = impl_->frame;
  out = Image(f.screenWidth, f.screenHeight);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  while (glGetError() != GL_NO_ERROR) {
  }  // an earlier fault must not be taken for this read's
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  if (glGetError() != GL_NO_ERROR) return false;
  out.FlipVertically();  // GL rows run bottom to top
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the screen is opaque
  return true;
}

void GlRenderDevice::Impl::ReleaseCapture() {
  if (capture.framebuffer) glDeleteFramebuffers(1, &capture.framebuffer);
  if (capture.color) glDeleteRenderbuffers(1, &capture.color);
  if (capture.depth) glDeleteRenderbuffers(1, &capture.depth);
  capture = Capture{};
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlRenderDevice::BeginOffscreen(int width, int height) {
  Impl& d = *impl_;
  d.ReleaseCapture();
  if (width <= 0 || height <= 0) return false;
  GLint maxSize = 0;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  if (width > maxSize || height > maxSize) {
    Log::Error("GlRenderDevice: an off-screen target of " + std::to_string(width) + "x" + std::to_string(height) +
               " is over the device's largest, " + std::to_string(maxSize));
    return false;
  }
  const GLsizei samples = std::min<GLint>(4, maxSamples);
  while (glGetError() != GL_NO_ERROR) {
  }
  Impl::Capture& o = d.capture;
  glGenRenderbuffers(1, &o.color);
  glBindRenderbuffer(GL_RENDERBUFFER, o.color);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &o.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, o.depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &o.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, o.framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, o.color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, o.depth);
  o.width = width;
  o.height = height;
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE || glGetError() != GL_NO_ERROR) {
    Log::Error("GlRenderDevice: the off-screen target did not build");
    d.ReleaseCapture();
    return false;
  }
  return true;
}

bool GlRenderDevice::EndOffscreen(Image& out) {
  Impl& d = *impl_;
  const Impl::Capture o = d.capture;
  if (!o.framebuffer) return false;
  // A multisampled buffer cannot be read: resolve it into a plain one first.
  GLuint resolved = 0;
  GLuint resolvedColor = 0;
  glGenRenderbuffers(1, &resolvedColor);
  glBindRenderbuffer(GL_RENDERBUFFER, resolvedColor);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, o.width, o.height);
  glGenFramebuffers(1, &resolved);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
  glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolvedColor);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, o.framebuffer);
  while (glGetError() != GL_NO_ERROR) {
  }
  glBlitFramebuffer(0, 0, o.width, o.height, 0, 0, o.width, o.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved);
  out = Image(o.width, o.height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, o.width, o.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  const bool read = glGetError() == GL_NO_ERROR;
  glDeleteFramebuffers(1, &resolved);
  glDeleteRenderbuffers(1, &resolvedColor);
  d.ReleaseCapture();
  if (!read) return false;
  out.FlipVertically();
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return true;
}

}  // namespace velora
