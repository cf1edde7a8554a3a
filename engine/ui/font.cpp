#include "engine/ui/font.hpp"

#include <algorithm>
#include <chrono>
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

// Where a glyph's field goes in the atlas, and whether it is drawn there yet.
struct FieldPlace {
  int glyphIndex = 0;
  int w = 0, h = 0;  // the field, its margin of distances included; 0 for a glyph with no ink
  int xoff = 0, yoff = 0;
  int x = 0, y = 0;  // in the font's square
  bool inked = true;
};

struct Font::Impl {
  std::string bytes;  // stb reads the kerning tables and the outlines from it for the font's whole life
  stbtt_fontinfo info{};
  float scale = 1.0f;
  std::vector<FieldPlace> places;  // by code point - FIRST
  int atlasWidth = 0;
  int uninked = 0;
  uint32_t nextAhead = FIRST;  // no glyph below it is left for InkAhead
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

  // Each field's size is the glyph's pixel box plus the margin of distances, as the field
  // maker sizes it, so every place is known before any field is made.
  d.places.resize(LAST - FIRST + 1);
  for (uint32_t c = FIRST; c <= LAST; ++c) {
    FieldPlace& p = d.places[c - FIRST];
    p.glyphIndex = stbtt_FindGlyphIndex(&d.info, static_cast<int>(c));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&d.info, p.glyphIndex, d.scale, d.scale, 0.0f, 0.0f, &x0, &y0, &x1, &y1);
    if (x0 == x1 || y0 == y1) continue;
    p.w = x1 - x0 + 2 * DISTANCE_TEXELS;
    p.h = y1 - y0 + 2 * DISTANCE_TEXELS;
    p.xoff = x0 - DISTANCE_TEXELS;
    p.yoff = y0 - DISTANCE_TEXELS;
  }
  // Shelves, tallest glyphs first, one texel apart so filtering never reads a neighbour.
  std::vector<FieldPlace*> order;
  for (FieldPlace& p : d.places)
    if (p.w > 0) order.push_back(&p);
  std::stable_sort(order.begin(), order.end(), [](const FieldPlace* a, const FieldPlace* b) { return a->h > b->h; });
  int shelfX = 0, shelfY = 0, shelfHeight = 0;
  for (FieldPlace* p : order) {
    if (shelfX + p->w + 1 > ATLAS_SIZE) {
      shelfX = 0;
      shelfY += shelfHeight + 1;
      shelfHeight = 0;
    }
    if (shelfY + p->h + 1 > ATLAS_SIZE || p->w + 1 > ATLAS_SIZE) {
      error = "font " + path + ": glyphs do not fit the atlas";
      return nullptr;
    }
    p->x = shelfX + 1;
    p->y = shelfY + 1;
    p->inked = false;
    ++d.uninked;
    shelfX += p->w + 1;
    shelfHeight = std::max(shelfHeight, p->h + 1);
  }

  // White with the distance as alpha; the UI's shader reads the font's square as distances.
  const int width = atlas ? UiAtlas::WIDTH : ATLAS_SIZE;
  const int height = atlas ? UiAtlas::HEIGHT : ATLAS_SIZE;
  d.atlasWidth = width;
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
  font->atlas_->Touch();
  const float invW = 1.0f / static_cast<float>(width);
  const float invH = 1.0f / static_cast<float>(height);
  font->glyphs_.resize(d.places.size());
  for (size_t i = 0; i < d.places.size(); ++i) {
    const FieldPlace& p = d.places[i];
    Glyph& g = font->glyphs_[i];
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&d.info, p.glyphIndex, &advance, &bearing);
    g.advance = static_cast<float>(advance) * d.scale;
    // The ink's box: the field less its margin of distances on every side.
    const int inkW = p.w - 2 * DISTANCE_TEXELS;
    const int inkH = p.h - 2 * DISTANCE_TEXELS;
    g.visible = p.w > 0 && inkW > 0 && inkH > 0;
    if (!g.visible) continue;
    // stb measures down from the baseline; the canvas goes up.
    g.x0 = static_cast<float>(p.xoff + DISTANCE_TEXELS);
    g.x1 = g.x0 + static_cast<float>(inkW);
    g.y1 = -static_cast<float>(p.yoff + DISTANCE_TEXELS);
    g.y0 = g.y1 - static_cast<float>(inkH);
    // Atlas rows are top first; v runs up from the bottom row.
    const int px = p.x + DISTANCE_TEXELS;
    const int py = p.y + DISTANCE_TEXELS;
    g.uv = UiRect::FromMinMax(Vec2(static_cast<float>(px) * invW, 1.0f - static_cast<float>(py + inkH) * invH),
                              Vec2(static_cast<float>(px + inkW) * invW, 1.0f - static_cast<float>(py) * invH));
  }
  return font;
}

namespace {
uint32_t Known(uint32_t codepoint) { return codepoint < FIRST || codepoint > LAST ? '?' : codepoint; }
}  // namespace

bool Font::Inked(uint32_t codepoint) const { return impl_->places[Known(codepoint) - FIRST].inked; }

int Font::uninkedCount() const { return impl_->uninked; }

void Font::Ink(uint32_t codepoint) const {
  Impl& d = *impl_;
  FieldPlace& p = d.places[Known(codepoint) - FIRST];
  if (p.inked) return;
  p.inked = true;
  --d.uninked;
  const float valuePerTexel = static_cast<float>(EDGE_VALUE) / static_cast<float>(DISTANCE_TEXELS);
  int w = 0, h = 0, xoff = 0, yoff = 0;
  unsigned char* field =
      stbtt_GetGlyphSDF(&d.info, d.scale, p.glyphIndex, DISTANCE_TEXELS, EDGE_VALUE, valuePerTexel, &w, &h, &xoff, &yoff);
  if (!field || w != p.w || h != p.h) {
    Log::Error("UI: the font's field for code point " + std::to_string(Known(codepoint)) + " is not the size it was given");
    stbtt_FreeSDF(field, nullptr);
    return;
  }
  std::vector<uint8_t>& rgba = atlas_->pixels();
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      const size_t at = (static_cast<size_t>(p.y + j) * static_cast<size_t>(d.atlasWidth) + static_cast<size_t>(p.x + i)) * 4;
      rgba[at + 3] = field[static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)];
    }
  }
  stbtt_FreeSDF(field, nullptr);
  atlas_->Touch();
}

bool Font::InkAhead(double seconds) const {
  Impl& d = *impl_;
  const auto start = std::chrono::steady_clock::now();
  while (d.uninked > 0 && d.nextAhead <= LAST) {
    const uint32_t c = d.nextAhead++;
    if (Inked(c)) continue;
    Ink(c);
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= seconds) break;
  }
  return d.uninked > 0;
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

const Font::Glyph& Font::GetGlyph(uint32_t codepoint) const { return glyphs_[Known(codepoint) - FIRST]; }

float Font::Kerning(uint32_t left, uint32_t right) const {
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right))) *
         impl_->scale;
}

}  // namespace velora
