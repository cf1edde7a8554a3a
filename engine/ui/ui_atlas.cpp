/*
 * Fills the sprite half of the shared texture from the top down, shelf by shelf. The constructor
 * places the white block and the rounded mask; icons follow when first requested, are copied in
 * from their pictures and are remembered by name. Space is never given back, so a region's uv
 * stays valid once handed out.
 */
#include "engine/ui/ui_atlas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/render/image.hpp"
#include "engine/storage/storage.hpp"

namespace velora {
namespace {

constexpr int PADDING = 2;  // between packed regions, so filtering never samples a neighbour
constexpr int WHITE_SIZE = 8;

std::string& IconFolderSetting() {
#ifdef VELORA_UI_ICON_DIR
  static std::string folder = VELORA_UI_ICON_DIR;
#else
  static std::string folder;
#endif
  return folder;
}

// The colour is white even at alpha 0, so filtering across a mask's edge mixes coverage without
// darkening it.
void Put(UiTexture& texture, int x, int y, uint8_t alpha) {
  uint8_t* p = &texture.pixels()[(static_cast<size_t>(y) * static_cast<size_t>(texture.width()) + static_cast<size_t>(x)) * 4];
  p[0] = p[1] = p[2] = 255;
  p[3] = alpha;
}

}  // namespace

UiAtlas& UiAtlas::Shared() {
  static UiAtlas atlas;
  return atlas;
}

void UiAtlas::SetIconFolder(std::string folder) { IconFolderSetting() = std::move(folder); }
const std::string& UiAtlas::IconFolder() { return IconFolderSetting(); }

UiAtlas::UiAtlas() : texture_(std::make_shared<UiTexture>(WIDTH, HEIGHT)) {
  int x = 0, y = 0;
  // The result needs no check here: the shelves are still empty, and the block lands at (1026, 2).
  Reserve(WHITE_SIZE, WHITE_SIZE, x, y);
  for (int j = 0; j < WHITE_SIZE; ++j)
    for (int i = 0; i < WHITE_SIZE; ++i) Put(*texture_, x + i, y + j, 255);
  // The middle of the block only: its edges blend with the transparent padding.
  white_.texture = texture_;
  white_.uv = UvOf(x + WHITE_SIZE / 2 - 1, y + WHITE_SIZE / 2 - 1, 2, 2);

  // A square whose corners are quarter circles of MASK_RADIUS, anti-aliased by coverage.
  const int size = 2 * MASK_RADIUS + 4;
  // 132 pixels: two corners of 64 and a flat strip of 4 between them.
  Reserve(size, size, x, y);
  const float r = static_cast<float>(MASK_RADIUS);
  for (int j = 0; j < size; ++j) {
    for (int i = 0; i < size; ++i) {
      const float px = static_cast<float>(i) + 0.5f;
      const float py = static_cast<float>(j) + 0.5f;
      // The nearest point of the inner square from 64 to 68. Pixels beside a straight edge differ
      // from it on one axis, those in a corner on both, which is what rounds the corner.
      const float cx = std::clamp(px, r, static_cast<float>(size) - r);
      const float cy = std::clamp(py, r, static_cast<float>(size) - r);
      const float d = std::hypot(px - cx, py - cy);
      // Coverage falls from 1 to 0 over one pixel centred on the radius: full at d = 63.5, none at
      // 64.5.
      const float coverage = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
      Put(*texture_, x + i, y + j, static_cast<uint8_t>(std::lround(coverage * 255.0f)));
    }
  }
  roundedMask_.texture = texture_;
  roundedMask_.uv = UvOf(x, y, size, size);
  // 66 on each side adds up to the whole 132, so the middle slices stretch the centre line of the
  // flat strip.
  const float border = static_cast<float>(MASK_RADIUS + 2);
  roundedMask_.border = Vec4(border);
}

bool UiAtlas::Reserve(int w, int h, int& x, int& y) {
  if (shelfX_ + w + PADDING > WIDTH) {
    // Back to the start of the sprite half, not to 0, which would run into the font's region.
    shelfX_ = FONT_REGION;
    // The mask makes the first shelf 134 high, so the next begins at 136 and its regions at y =
    // 138.
    shelfY_ += shelfHeight_ + PADDING;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + PADDING > HEIGHT) return false;
  x = shelfX_ + PADDING;
  y = shelfY_ + PADDING;
  shelfX_ += w + PADDING;
  shelfHeight_ = std::max(shelfHeight_, h + PADDING);
  return true;
}

UiRect UiAtlas::UvOf(int x, int y, int w, int h) const {
  const float W = static_cast<float>(WIDTH);
  const float H = static_cast<float>(HEIGHT);
  // Rows are stored top first; v runs up from the bottom row.
  return UiRect{static_cast<float>(x) / W, 1.0f - static_cast<float>(y + h) / H, static_cast<float>(w) / W,
                static_cast<float>(h) / H};
}

UiSprite UiAtlas::RoundedRect(float radius) const {
  UiSprite sprite = roundedMask_;
  // A radius of 16 gives 4 pixels per unit, so the border of 66 pixels becomes 16.5 units. For a
  // radius of 0 the large value shrinks the corners to almost nothing and avoids dividing by zero.
  sprite.pixelsPerUnit = radius > 0.0f ? static_cast<float>(MASK_RADIUS) / radius : 1000.0f;
  return sprite;
}

UiSprite UiAtlas::Icon(std::string_view name) {
  for (const IconEntry& entry : icons_)
    if (entry.name == name) return entry.sprite;
  IconEntry entry{std::string(name), {}};
  const std::string path = IconFolder() + "/" + entry.name + ".png";
  std::optional<Image> image = Storage::Exists(path) ? Image::LoadPng(path) : std::nullopt;
  int x = 0, y = 0;
  if (!image) {
    Log::Error("UI: no picture for the icon \"" + entry.name + "\" (" + path + "); it is not drawn");
  } else if (!Reserve(image->width, image->height, x, y)) {
    Log::Error("UI: the atlas has no room for the icon \"" + entry.name + "\"");
  } else {
    for (int j = 0; j < image->height; ++j) {
      for (int i = 0; i < image->width; ++i) {
        const uint8_t* src = &image->rgba[(static_cast<size_t>(j) * static_cast<size_t>(image->width) + static_cast<size_t>(i)) * 4];
        // Both images store their rows top first, so no flip is needed, but each has its own row
        // length.
        uint8_t* dst = &texture_->pixels()[(static_cast<size_t>(y + j) * WIDTH + static_cast<size_t>(x + i)) * 4];
        std::copy(src, src + 4, dst);
      }
    }
    texture_->Touch();
    entry.sprite.texture = texture_;
    entry.sprite.uv = UvOf(x, y, image->width, image->height);
  }
  // Failures are kept too, without a texture, so a missing picture is neither looked for nor
  // logged again.
  icons_.push_back(entry);
  return entry.sprite;
}

std::vector<std::string> UiAtlas::IconNames() const {
  std::vector<std::string> names;
  // Covers the icons requested so far, in order of first request, not the whole folder.
  for (const IconEntry& entry : icons_)
    if (entry.sprite.texture) names.push_back(entry.name);
  return names;
}

}  // namespace velora
