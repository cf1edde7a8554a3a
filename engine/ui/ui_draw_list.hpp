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
};

struct UiDrawBatch {
  const UiTexture* texture = nullptr;
  uint32_t indexStart = 0;
  uint32_t indexCount = 0;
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
  void AddQuad(const UiTexture& texture, const UiRect& rect, const UiRect& uv, const Vec4& color, const UiRect& clip);
  void Clear();

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<UiDrawBatch>& batches() const { return batches_; }
  size_t quadCount() const { return vertices_.size() / 4; }

 private:
  std::vector<UiVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<UiDrawBatch> batches_;
  float scale_ = 1.0f;
  float screenHeight_ = 0.0f;
};

}  // namespace velora
