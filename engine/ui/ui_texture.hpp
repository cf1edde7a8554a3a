#pragma once
// A picture the UI draws from: RGBA pixels, top row first. The draw device uploads it once
// per `version` (bump it after changing the pixels) and keys its GPU copy by `id`.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/ui_rect.hpp"

namespace velora {

class UiTexture {
 public:
  UiTexture(int width, int height);
  // One opaque white pixel: what plain coloured images sample.
  static const std::shared_ptr<UiTexture>& White();

  int width() const { return width_; }
  int height() const { return height_; }
  uint32_t id() const { return id_; }
  uint32_t version() const { return version_; }
  std::vector<uint8_t>& pixels() { return pixels_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  void Touch() { ++version_; }
  // Texels from the left edge whose alpha is a glyph's signed distance (Font), not coverage:
  // the draw device turns them into a smooth edge one screen pixel wide.
  int distanceFieldColumns = 0;

 private:
  int width_;
  int height_;
  uint32_t id_;
  uint32_t version_ = 1;
  std::vector<uint8_t> pixels_;
};

// A region of a texture: uv in 0..1, origin bottom-left (v up, as the canvas). A sliced image
// keeps `border` (left, bottom, right, top, in texture pixels) at `pixelsPerUnit` texture
// pixels per canvas unit and stretches only the middle: rounded corners stay round at any size.
struct UiSprite {
  std::shared_ptr<UiTexture> texture;
  UiRect uv{0.0f, 0.0f, 1.0f, 1.0f};
  Vec4 border{0.0f};
  float pixelsPerUnit = 1.0f;
};

}  // namespace velora
