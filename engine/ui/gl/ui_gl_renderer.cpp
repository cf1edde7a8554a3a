/*
 * Turns a UI draw list into OpenGL ES calls, batch by batch in list order, so later batches cover
 * earlier ones. The constructor links the shaders and records the vertex layout; if linking fails,
 * the error text is kept and Draw returns at once. Draw uploads the whole list's geometry, then
 * walks the batches, sending a texture only when its version differs from the one last uploaded.
 * Batches that carry a model go to the caller's callback, after which the UI's GL state is bound
 * again.
 */
#include "engine/ui/gl/ui_gl_renderer.hpp"

#include <GLES3/gl3.h>

#include <unordered_map>

#include "engine/render/gl/gl_program.hpp"
#include "engine/ui/font.hpp"

namespace velora {
namespace {

// Positions are screen pixels from the top left, y down: on a screen 1000 high, y = 250 gives 1 -
// 0.5 = 0.5 in clip space.
const char* VERTEX = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in float aOutlineEdge;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out float vOutlineEdge;
void main() {
  // The picture goes up top row first, so v is turned over here (v runs up in the layout).
  vUv = vec2(aUv.x, 1.0 - aUv.y);
  vColor = aColor;
  vOutline = aOutline;
  vOutlineEdge = aOutlineEdge;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Colours leave with straight alpha, as the SRC_ALPHA blend expects, so the outlined branch
// divides its weighted sum by the total alpha. With fill 0.5 and rim 1, under is 0.5 and alpha 1:
// an even mix of both colours.
const char* FRAGMENT = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in float vOutlineEdge;
uniform sampler2D uTexture;
uniform float uDistanceFieldEnd;  // u below which alpha is a glyph's signed distance
uniform float uEdge;              // that distance on the glyph's outline
out vec4 fragColor;
void main() {
  vec4 texel = texture(uTexture, vUv);
  // A smooth step one screen pixel wide at any scale; the derivative is taken outside the
  // choice, where every fragment of the quad takes it.
  float halfPixel = max(0.5 * fwidth(texel.a), 0.001);
  float ink = smoothstep(uEdge - halfPixel, uEdge + halfPixel, texel.a);
  // A glyph's rim: the same field read at its second edge, the fill laid over it.
  float rim = smoothstep(vOutlineEdge - halfPixel, vOutlineEdge + halfPixel, texel.a) * vOutline.a;
  if (vUv.x < uDistanceFieldEnd && vOutline.a > 0.0) {
    float fill = ink * vColor.a;
    float under = rim * (1.0 - fill);
    float alpha = fill + under;
    fragColor = vec4((vColor.rgb * fill + vOutline.rgb * under) / max(alpha, 0.0001), alpha);
    return;
  }
  float alpha = vUv.x < uDistanceFieldEnd ? ink : texel.a;
  fragColor = vec4(texel.rgb, alpha) * vColor;
}
)";

struct Texture {
  GLuint name = 0;
  uint32_t version = 0;
};

}  // namespace

struct UiGlRenderer::Impl {
  std::string error;
  GLuint program = 0;
  GLint screenLocation = -1;
  GLint distanceFieldEndLocation = -1;
  GLuint vao = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  std::unordered_map<uint32_t, Texture> textures;  // by UiTexture id

  // Uploads on first sight or a version change. The cached path binds nothing, so the caller has
  // to bind the returned name itself.
  GLuint TextureFor(const UiTexture& t) {
    Texture& cached = textures[t.id()];
    if (cached.name != 0 && cached.version == t.version()) return cached.name;
    if (cached.name == 0) glGenTextures(1, &cached.name);
    glBindTexture(GL_TEXTURE_2D, cached.name);
    // Uploaded as it is, top row first, with no turned-over copy of the atlas (the vertex
    // shader turns v over instead).
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
    // No mipmaps are made, and the default minifying filter needs them: without this the texture
    // would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    cached.version = t.version();
    return cached.name;
  }
};

UiGlRenderer::UiGlRenderer() : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  d.program = LinkGlProgram(VERTEX, FRAGMENT, d.error);
  // Returning here leaves the buffer names at 0, which the destructor checks before deleting.
  if (!d.program) {
    d.error = "UI shader: " + d.error;
    return;
  }
  d.screenLocation = glGetUniformLocation(d.program, "uScreen");
  // glUniform acts on the program in use, so it is bound first. Both values set here stay with the
  // program; sampler unit 0 matches the GL_TEXTURE0 chosen in Draw.
  glUseProgram(d.program);
  glUniform1i(glGetUniformLocation(d.program, "uTexture"), 0);
  // Sampled alpha is normalised, so the edge byte becomes 128 / 255, about 0.502.
  glUniform1f(glGetUniformLocation(d.program, "uEdge"), static_cast<float>(Font::EDGE_VALUE) / 255.0f);
  d.distanceFieldEndLocation = glGetUniformLocation(d.program, "uDistanceFieldEnd");

  glGenVertexArrays(1, &d.vao);
  glGenBuffers(1, &d.vertexBuffer);
  glGenBuffers(1, &d.indexBuffer);
  // The vertex array remembers the index buffer and attribute pointers, so it is bound before they
  // are set. It does not remember the GL_ARRAY_BUFFER binding, which is why Draw binds that buffer
  // again before filling it.
  glBindVertexArray(d.vao);
  glBindBuffer(GL_ARRAY_BUFFER, d.vertexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.indexBuffer);
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, outline)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, outlineEdge)));
  glBindVertexArray(0);
}

UiGlRenderer::~UiGlRenderer() {
  Impl& d = *impl_;
  for (auto& [id, texture] : d.textures) glDeleteTextures(1, &texture.name);
  if (d.indexBuffer) glDeleteBuffers(1, &d.indexBuffer);
  if (d.vertexBuffer) glDeleteBuffers(1, &d.vertexBuffer);
  if (d.vao) glDeleteVertexArrays(1, &d.vao);
  if (d.program) glDeleteProgram(d.program);
}

bool UiGlRenderer::ok() const { return impl_->program != 0; }
const std::string& UiGlRenderer::error() const { return impl_->error; }

void UiGlRenderer::Draw(const UiDrawList& list, int screenWidth, int screenHeight, const ModelPass& models) {
  Impl& d = *impl_;
  if (!d.program || list.batches().empty()) return;
  // The UI's state, set again after every model pass (the 3D device sets its own).
  const auto bindUiState = [&] {
    glViewport(0, 0, screenWidth, screenHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // The frame's alpha stays opaque, so a captured screen has no see-through holes.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(d.program);
    glUniform2f(d.screenLocation, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    glBindVertexArray(d.vao);
    glBindBuffer(GL_ARRAY_BUFFER, d.vertexBuffer);
    glActiveTexture(GL_TEXTURE0);
  };
  bindUiState();
  // The batches share these two buffers, so they are filled once before the loop. The index data
  // goes to the buffer held by the bound vertex array, so bindUiState has to run first.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(UiVertex)),
               list.vertices().data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices().size() * sizeof(uint32_t)),
               list.indices().data(), GL_STREAM_DRAW);
  for (const UiDrawBatch& batch : list.batches()) {
    if (batch.model >= 0) {
      if (!models) continue;
      // Unbound so that buffer or attribute calls in the model pass cannot alter the UI's vertex
      // array.
      glBindVertexArray(0);
      models(list.models()[static_cast<size_t>(batch.model)]);
      bindUiState();
      continue;
    }
    // Tested before the texture pointer is followed, so an empty batch needs no texture.
    if (batch.indexCount == 0) continue;
    glBindTexture(GL_TEXTURE_2D, d.TextureFor(*batch.texture));
    // The share of the width that holds distance fields: 512 columns of 1024 give 0.5. With 0
    // columns no u lies below the limit, and the whole texture is drawn as a picture.
    glUniform1f(d.distanceFieldEndLocation,
                static_cast<float>(batch.texture->distanceFieldColumns) / static_cast<float>(batch.texture->width()));
    // The start is a byte offset into the index buffer: index 6 lies at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(batch.indexStart) * sizeof(uint32_t)));
  }
  glBindVertexArray(0);
  // What the 3D device set once and expects to find.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace velora
