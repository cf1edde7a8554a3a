#include "engine/render/gl/gl_render_device.hpp"

#include <GLES3/gl3.h>

#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/gl/gl_program.hpp"
#include "engine/render/gl/gl_shaders.hpp"
#include "engine/render/mesh_buffer_cache.hpp"

namespace velora {
namespace {

constexpr GLsizei VERTEX_FLOATS = 10;  // position 3, normal 3, colour 4

void Interleave(const Mesh& mesh, std::vector<float>& out) {
  out.resize(mesh.positions.size() * VERTEX_FLOATS);
  float* v = out.data();
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const Vec3 p = mesh.positions[i];
    const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
    const Vec4 c = i < mesh.colors.size() ? mesh.colors[i] : Vec4(1.0f);
    const float values[VERTEX_FLOATS] = {p.x, p.y, p.z, n.x, n.y, n.z, c.x, c.y, c.z, c.w};
    for (float f : values) *v++ = f;
  }
}

struct MeshBuffers {
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
};

void DescribeVertices() {
  const GLsizei stride = VERTEX_FLOATS * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
}

MeshBuffers MakeBuffers() {
  MeshBuffers b;
  glGenVertexArrays(1, &b.vao);
  glGenBuffers(1, &b.vbo);
  glGenBuffers(1, &b.ibo);
  glBindVertexArray(b.vao);
  glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
  DescribeVertices();
  return b;
}

void Fill(const MeshBuffers& b, const Mesh& mesh, std::vector<float>& scratch, GLenum usage) {
  Interleave(mesh, scratch);
  glBindVertexArray(b.vao);
  glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(), usage);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), usage);
}

void Release(MeshBuffers& b) {
  glDeleteVertexArrays(1, &b.vao);
  glDeleteBuffers(1, &b.vbo);
  glDeleteBuffers(1, &b.ibo);
}

}  // namespace

struct GlRenderDevice::Impl {
  std::string error;
  GLuint scenery = 0;
  GLuint sky = 0;
  GLuint skyVao = 0;
  MeshBuffers stream;  // dynamic meshes are refilled here every draw
  MeshBufferCache<MeshBuffers> cache;
  std::vector<float> scratch;
  FrameUniforms frame;  // the screen's frame (not an overlay pass): its size is the screen's
  bool fogEnabled = false;  // of the pass under way

  struct SceneryUniforms {
    GLint model, normalMatrix, viewProjection, cameraPosition, cameraForward, cameraUp, cameraRight, curvature;
    GLint color, lit, lightDirection, lightColor, ambient, fogMode, fogRange, skyFading, fogColor;
    GLint skyTop, skyHorizon, skyBottom, skyTextured, skyTexture;
  } u{};
  struct SkyUniforms {
    GLint inverseViewProjection, cameraPosition, skyTop, skyHorizon, skyBottom, skyTextured, skyTexture;
  } s{};
  GLuint skyTexture = 0;
  uint32_t skyTextureId = 0;  // the Texture whose pixels skyTexture holds; 0: none yet

  // Binds the frame's sky picture to unit 0, uploading it when it is another one than last
  // frame's. False when there is none to sample.
  bool BindSkyTexture(const TexturePtr& texture);

  // Cached state, so runs of similar draws do not repeat GL calls.
  int blend = -1;
  int depthWrite = -1;
  int cullBack = -1;
  int mirrored = 0;  // glFrontFace(GL_CW) as set up
};

GlRenderDevice::GlRenderDevice() : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  d.scenery = LinkGlProgram(gl_shaders::SCENERY_VERTEX, gl_shaders::SCENERY_FRAGMENT, d.error);
  d.sky = LinkGlProgram(gl_shaders::SKY_VERTEX, gl_shaders::SKY_FRAGMENT, d.error);
  if (!d.scenery || !d.sky) {
    Log::Error("GlRenderDevice: shaders did not build: " + d.error);
    return;
  }
  auto at = [&](const char* name) { return glGetUniformLocation(d.scenery, name); };
  d.u = {at("uModel"),        at("uNormalMatrix"), at("uViewProjection"), at("uCameraPosition"),
         at("uCameraForward"), at("uCameraUp"),    at("uCameraRight"),    at("uCurvature"),
         at("uColor"),        at("uLit"),          at("uLightDirection"), at("uLightColor"),
         at("uAmbient"),      at("uFogMode"),      at("uFogRange"),       at("uSkyFading"),
         at("uFogColor"),     at("uSkyTop"),       at("uSkyHorizon"),     at("uSkyBottom"),
         at("uSkyTextured"),  at("uSkyTexture")};
  auto sky = [&](const char* name) { return glGetUniformLocation(d.sky, name); };
  d.s = {sky("uInverseViewProjection"), sky("uCameraPosition"), sky("uSkyTop"), sky("uSkyHorizon"),
         sky("uSkyBottom"), sky("uSkyTextured"), sky("uSkyTexture")};
  // Both programs sample the sky from texture unit 0.
  glUseProgram(d.scenery);
  glUniform1i(d.u.skyTexture, 0);
  glUseProgram(d.sky);
  glUniform1i(d.s.skyTexture, 0);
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
  d.cache.Clear(Release);
  if (d.stream.vao) Release(d.stream);
  if (d.skyVao) glDeleteVertexArrays(1, &d.skyVao);
  if (d.skyTexture) glDeleteTextures(1, &d.skyTexture);
  if (d.scenery) glDeleteProgram(d.scenery);
  if (d.sky) glDeleteProgram(d.sky);
}

bool GlRenderDevice::ok() const { return impl_->scenery && impl_->sky; }
const std::string& GlRenderDevice::error() const { return impl_->error; }
size_t GlRenderDevice::cachedMeshCount() const { return impl_->cache.size(); }

void GlRenderDevice::BeginFrame(const FrameUniforms& frame) {
  Impl& d = *impl_;
  // What the UI's pass changed since the last draw: nothing cached survives it.
  d.blend = d.cullBack = d.depthWrite = -1;
  if (d.mirrored) glFrontFace(GL_CW);
  d.mirrored = 0;
  glViewport(frame.viewportX, frame.viewportY, frame.viewportWidth, frame.viewportHeight);
  glDepthMask(GL_TRUE);
  d.depthWrite = 1;
  if (frame.overlay) {
    // Over the UI: the colour stays, only this rect's depth starts afresh.
    glEnable(GL_SCISSOR_TEST);
    glScissor(frame.scissorX, frame.scissorY, frame.scissorWidth, frame.scissorHeight);
    glClear(GL_DEPTH_BUFFER_BIT);
  } else {
    d.frame = frame;
    glClearColor(frame.clearColor.x, frame.clearColor.y, frame.clearColor.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (!ok()) return;

  const Mat4 viewProjection = frame.projection * frame.view;
  const int skyTextured = frame.drawSky && !frame.overlay && d.BindSkyTexture(frame.skyTexture) ? 1 : 0;
  if (frame.drawSky && !frame.overlay) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    d.blend = d.cullBack = -1;
    glUseProgram(d.sky);
    glUniformMatrix4fv(d.s.inverseViewProjection, 1, GL_FALSE, &glm::inverse(viewProjection)[0][0]);
    glUniform3fv(d.s.cameraPosition, 1, &frame.cameraPosition[0]);
    glUniform4fv(d.s.skyTop, 1, &frame.sky.top[0]);
    glUniform4fv(d.s.skyHorizon, 1, &frame.sky.horizon[0]);
    glUniform4fv(d.s.skyBottom, 1, &frame.sky.bottom[0]);
    glUniform1i(d.s.skyTextured, skyTextured);
    glBindVertexArray(d.skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);

  glUseProgram(d.scenery);
  glUniformMatrix4fv(d.u.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
  glUniform3fv(d.u.cameraPosition, 1, &frame.cameraPosition[0]);
  glUniform3fv(d.u.cameraForward, 1, &frame.cameraForward[0]);
  glUniform3fv(d.u.cameraUp, 1, &frame.cameraUp[0]);
  glUniform3fv(d.u.cameraRight, 1, &frame.cameraRight[0]);
  const Vec3 light = glm::normalize(frame.lightDirection);
  glUniform3fv(d.u.lightDirection, 1, &light[0]);
  glUniform4fv(d.u.lightColor, 1, &frame.lightColor[0]);
  glUniform4fv(d.u.ambient, 1, &frame.ambientColor[0]);
  d.fogEnabled = frame.fogEnabled;
  glUniform2f(d.u.fogRange, frame.fogStart, frame.fogEnd);
  glUniform1i(d.u.skyFading, frame.skyFading && frame.drawSky ? 1 : 0);
  glUniform4fv(d.u.fogColor, 1, &frame.fogColor[0]);
  glUniform4fv(d.u.skyTop, 1, &frame.sky.top[0]);
  glUniform4fv(d.u.skyHorizon, 1, &frame.sky.horizon[0]);
  glUniform4fv(d.u.skyBottom, 1, &frame.sky.bottom[0]);
  glUniform1i(d.u.skyTextured, skyTextured);
}

bool GlRenderDevice::Impl::BindSkyTexture(const TexturePtr& texture) {
  if (!texture) return false;
  if (texture->id() != skyTextureId) {
    skyTextureId = texture->id();
    const Image image = texture->ReadPixels();
    if (image.empty()) {
      if (skyTexture) glDeleteTextures(1, &skyTexture);
      skyTexture = 0;
      return false;
    }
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

void GlRenderDevice::Draw(const DrawCommand& c) {
  Impl& d = *impl_;
  if (!ok() || !c.mesh || c.indexCount == 0) return;

  const MeshBuffers* buffers = nullptr;
  if (c.dynamic) {
    Fill(d.stream, *c.mesh, d.scratch, GL_STREAM_DRAW);
    buffers = &d.stream;
  } else {
    buffers = &d.cache.Get(c.mesh, [&d](const Mesh& mesh) {
      MeshBuffers b = MakeBuffers();
      Fill(b, mesh, d.scratch, GL_STATIC_DRAW);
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

  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(c.model)));
  glUniformMatrix4fv(d.u.model, 1, GL_FALSE, &c.model[0][0]);
  glUniformMatrix3fv(d.u.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
  glUniform2fv(d.u.curvature, 1, &c.curvature[0]);
  glUniform4fv(d.u.color, 1, &c.color[0]);
  glUniform1i(d.u.lit, c.shader == DrawCommand::Shader::Lit ? 1 : 0);
  int fogMode = 0;
  if (c.fog && d.fogEnabled) fogMode = c.blend == DrawCommand::Blend::Additive ? 2 : 1;
  glUniform1i(d.u.fogMode, fogMode);

  glBindVertexArray(buffers->vao);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<uintptr_t>(c.indexStart) * sizeof(uint32_t)));
}

void GlRenderDevice::EndFrame() {
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  impl_->cache.Collect(Release);
}

bool GlRenderDevice::ReadPixels(Image& out) {
  const FrameUniforms& f = impl_->frame;
  out = Image(f.viewportWidth, f.viewportHeight);
  while (glGetError() != GL_NO_ERROR) {
  }  // an earlier fault must not be taken for this read's
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  if (glGetError() != GL_NO_ERROR) return false;
  out.FlipVertically();  // GL rows run bottom to top
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the screen is opaque
  return true;
}

}  // namespace velora
