#pragma once
// What the UI hands the draw device for one frame: quads in screen pixels (origin top-left),
// cut to their clip rects on the CPU, in drawing order, merged into batches of one texture.
#include <cstdint>
#include <vector>

#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_texture.hpp"

namespace velora {

struct UiVertex {
  Vec2 position;  // pixels, origin top-left
  Vec2 uv;        // texture v up
  Vec4 color;
  // A glyph's rim, read from its distance field at a second, lower edge: the rim's colour
  // (alpha 0: none) and that edge's distance value (0..1 like the texture's alpha).
  Vec4 outline{0.0f};
  float outlineEdge = 0.0f;
};

// The rim a quad's distance field draws around its ink (see UiVertex).
struct UiOutline {
  Vec4 color{0.0f};
  float edge = 0.0f;
};

class UiModelView;

struct UiDrawBatch {
  const UiTexture* texture = nullptr;
  uint32_t indexStart = 0;
  uint32_t indexCount = 0;
  int model = -1;  // a model's place in the drawing order: its index in models(), no quads
};

// A 3D model drawn between the quads before it and those after it.
struct UiModelSlot {
  const UiModelView* view = nullptr;
  UiRect pixels;  // the widget's rect, screen pixels from the top-left
  UiRect clip;    // the part of it left by the clip rects above it, same pixels
  float alpha = 1.0f;
};

class UiDrawList {
 public:
  // Maps canvas units to pixels for the quads that follow: pixels = (x·scale, screenH − y·scale).
  void SetCanvas(float scale, float screenHeight) {
    scale_ = scale;
    screenHeight_ = screenHeight;
  }
  // A quad of `rect` (canvas units) showing `uv` of `texture`, cut to `clip`. Nothing is added
  // when the cut leaves nothing or the colour is fully transparent.
  void AddQuad(const UiTexture& texture, const UiRect& rect, const UiRect& uv, const Vec4& color, const UiRect& clip,
               const UiOutline& outline = UiOutline{});
  // A model widget's place (`rect` and `clip` in canvas units): quads added after it go over
  // the model. Nothing is added when the clip leaves nothing or `alpha` is 0.
  void AddModel(const UiModelView& view, const UiRect& rect, float alpha, const UiRect& clip);
  void Clear();

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<UiDrawBatch>& batches() const { return batches_; }
  const std::vector<UiModelSlot>& models() const { return models_; }
  size_t quadCount() const { return vertices_.size() / 4; }

 private:
  std::vector<UiVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<UiDrawBatch> batches_;
  std::vector<UiModelSlot> models_;
  float scale_ = 1.0f;
  float screenHeight_ = 0.0f;
};

}  // namespace velora
