/*
 * Clamps a texture's size to at least one texel a side, so its pixel buffer, zeroed to transparent
 * black, is never empty, and builds the one shared white texel.
 */
#include "engine/ui/ui_texture.hpp"

#include "engine/core/run_id.hpp"

namespace velora {

UiTexture::UiTexture(int width, int height)
    : width_(width < 1 ? 1 : width), height_(height < 1 ? 1 : height), id_(NextRunId<UiTexture>()),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {}

const std::shared_ptr<UiTexture>& UiTexture::White() {
  static const std::shared_ptr<UiTexture> white = [] {
    auto t = std::make_shared<UiTexture>(1, 1);
    t->pixels().assign(4, 255);
    return t;
  }();
  return white;
}

}  // namespace velora
