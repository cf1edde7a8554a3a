#include "engine/ui/font.hpp"

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.hpp"
#include "engine/storage/storage.hpp"
#include "engine/ui/ui_atlas.hpp"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace velora {
namespace {
constexpr uint32_t FIRST = 32;
constexpr uint32_t LAST = 255;  // Latin-1
constexpr int ATLAS_SIZE = 1024;
}  // namespace

struct Font::Impl {
  std::string bytes;  // stb reads the kerning tables from it for the font's whole life
  stbtt_fontinfo info{};
  float scale = 1.0f;
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, std::string& error, UiAtlas* atlas) {
  std::optional<std::string> bytes = Storage::ReadText(path);
  if (!bytes) {
    error = "font " + path + " cannot be read";
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font());
  Impl& d = *font->impl_;
  d.bytes = std::move(*bytes);
  const auto* data = reinterpret_cast<const unsigned char*>(d.bytes.data());
  if (d.bytes.size() < 12 || stbtt_GetFontOffsetForIndex(data, 0) < 0 || !stbtt_InitFont(&d.info, data, 0)) {
    error = "font " + path + " is not a TrueType font";
    return nullptr;
  }
  d.scale = stbtt_ScaleForPixelHeight(&d.info, BAKE_PIXEL_HEIGHT);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&d.info, &ascent, &descent, &gap);
  font->ascent_ = static_cast<float>(ascent) * d.scale;
  font->descent_ = static_cast<float>(-descent) * d.scale;
  font->lineGap_ = static_cast<float>(gap) * d.scale;

  // Every glyph's signed distance field: crisp edges at any size from one small bake, where
  // a coverage bitmap stretched to a 200-unit title on a 1080-wide phone goes soft.
  struct Baked {
    uint32_t codepoint = 0;
    unsigned char* field = nullptr;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    int x = 0, y = 0;  // in the font's square
  };
  std::vector<Baked> baked(LAST - FIRST + 1);
  const float valuePerTexel = static_cast<float>(EDGE_VALUE) / static_cast<float>(DISTANCE_TEXELS);
  for (uint32_t c = FIRST; c <= LAST; ++c) {
    Baked& b = baked[c - FIRST];
    b.codepoint = c;
    b.field = stbtt_GetCodepointSDF(&d.info, d.scale, static_cast<int>(c), DISTANCE_TEXELS, EDGE_VALUE, valuePerTexel,
                                    &b.w, &b.h, &b.xoff, &b.yoff);
  }
  // Shelves, tallest glyphs first, one texel apart so filtering never reads a neighbour.
  std::vector<Baked*> order;
  for (Baked& b : baked)
    if (b.field) order.push_back(&b);
  std::stable_sort(order.begin(), order.end(), [](const Baked* a, const Baked* b) { return a->h > b->h; });
  int shelfX = 0, shelfY = 0, shelfHeight = 0;
  bool fitted = true;
  for (Baked* b : order) {
    if (shelfX + b->w + 1 > ATLAS_SIZE) {
      shelfX = 0;
      shelfY += shelfHeight + 1;
      shelfHeight = 0;
    }
    if (shelfY + b->h + 1 > ATLAS_SIZE || b->w + 1 > ATLAS_SIZE) {
      fitted = false;
      break;
    }
    b->x = shelfX + 1;
    b->y = shelfY + 1;
    shelfX += b->w + 1;
    shelfHeight = std::max(shelfHeight, b->h + 1);
  }
  if (!fitted) {
    for (Baked& b : baked) stbtt_FreeSDF(b.field, nullptr);
    error = "font " + path + ": glyphs do not fit the atlas";
    return nullptr;
  }

  // White with the distance as alpha; the UI's shader reads the font's square as distances.
  const int width = atlas ? UiAtlas::WIDTH : ATLAS_SIZE;
  const int height = atlas ? UiAtlas::HEIGHT : ATLAS_SIZE;
  font->atlas_ = atlas ? atlas->texture() : std::make_shared<UiTexture>(ATLAS_SIZE, ATLAS_SIZE);
  font->atlas_->distanceFieldColumns = ATLAS_SIZE;
  std::vector<uint8_t>& rgba = font->atlas_->pixels();
  for (int y = 0; y < ATLAS_SIZE; ++y) {
    for (int x = 0; x < ATLAS_SIZE; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = 0;
    }
  }
  for (const Baked& b : baked) {
    if (!b.field) continue;
    for (int j = 0; j < b.h; ++j) {
      for (int i = 0; i < b.w; ++i) {
        const size_t at = (static_cast<size_t>(b.y + j) * static_cast<size_t>(width) + static_cast<size_t>(b.x + i)) * 4;
        rgba[at + 3] = b.field[static_cast<size_t>(j) * static_cast<size_t>(b.w) + static_cast<size_t>(i)];
      }
    }
  }
  font->atlas_->Touch();
  const float invW = 1.0f / static_cast<float>(width);
  const float invH = 1.0f / static_cast<float>(height);
  font->glyphs_.resize(baked.size());
  for (size_t i = 0; i < baked.size(); ++i) {
    const Baked& b = baked[i];
    Glyph& g = font->glyphs_[i];
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&d.info, static_cast<int>(b.codepoint), &advance, &bearing);
    g.advance = static_cast<float>(advance) * d.scale;
    // The ink's box: the field less its margin of distances on every side.
    const int inkW = b.w - 2 * DISTANCE_TEXELS;
    const int inkH = b.h - 2 * DISTANCE_TEXELS;
    g.visible = b.field && inkW > 0 && inkH > 0;
    if (!g.visible) continue;
    // stb measures down from the baseline; the canvas goes up.
    g.x0 = static_cast<float>(b.xoff + DISTANCE_TEXELS);
    g.x1 = g.x0 + static_cast<float>(inkW);
    g.y1 = -static_cast<float>(b.yoff + DISTANCE_TEXELS);
    g.y0 = g.y1 - static_cast<float>(inkH);
    // Atlas rows are top first; v runs up from the bottom row.
    const int px = b.x + DISTANCE_TEXELS;
    const int py = b.y + DISTANCE_TEXELS;
    g.uv = UiRect::FromMinMax(Vec2(static_cast<float>(px) * invW, 1.0f - static_cast<float>(py + inkH) * invH),
                              Vec2(static_cast<float>(px + inkW) * invW, 1.0f - static_cast<float>(py) * invH));
  }
  for (Baked& b : baked) stbtt_FreeSDF(b.field, nullptr);
  return font;
}

std::string Font::DefaultPath() {
  const char* configured = std::getenv(FONT_VARIABLE);
  return configured && *configured ? std::string(configured) : std::string(SYSTEM_FONT);
}

std::shared_ptr<Font> Font::Default() {
  static const std::shared_ptr<Font> font = [] {
    std::string error;
    std::shared_ptr<Font> loaded = Load(DefaultPath(), error, &UiAtlas::Shared());
    if (!loaded) Log::Error("UI: " + error + " (set " + FONT_VARIABLE + " or install fonts-comfortaa); texts are not drawn");
    return loaded;
  }();
  return font;
}

const Font::Glyph& Font::GetGlyph(uint32_t codepoint) const {
  if (codepoint < FIRST || codepoint > LAST) codepoint = '?';
  return glyphs_[codepoint - FIRST];
}

float Font::Kerning(uint32_t left, uint32_t right) const {
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right))) *
         impl_->scale;
}

}  // namespace velora
