#include "engine/ui/font.hpp"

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

  std::vector<unsigned char> alpha(static_cast<size_t>(ATLAS_SIZE) * ATLAS_SIZE, 0);
  std::vector<stbtt_packedchar> packed(LAST - FIRST + 1);
  stbtt_pack_context pack;
  if (!stbtt_PackBegin(&pack, alpha.data(), ATLAS_SIZE, ATLAS_SIZE, 0, 2, nullptr)) {
    error = "font " + path + ": no room to rasterize";
    return nullptr;
  }
  stbtt_PackSetOversampling(&pack, 1, 1);
  const int fitted = stbtt_PackFontRange(&pack, data, 0, BAKE_PIXEL_HEIGHT, static_cast<int>(FIRST),
                                         static_cast<int>(packed.size()), packed.data());
  stbtt_PackEnd(&pack);
  if (!fitted) {
    error = "font " + path + ": glyphs do not fit the atlas";
    return nullptr;
  }

  // White with the coverage as alpha, so one shader draws text, images and plain colour.
  const int width = atlas ? UiAtlas::WIDTH : ATLAS_SIZE;
  const int height = atlas ? UiAtlas::HEIGHT : ATLAS_SIZE;
  font->atlas_ = atlas ? atlas->texture() : std::make_shared<UiTexture>(ATLAS_SIZE, ATLAS_SIZE);
  std::vector<uint8_t>& rgba = font->atlas_->pixels();
  for (int y = 0; y < ATLAS_SIZE; ++y) {
    for (int x = 0; x < ATLAS_SIZE; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = alpha[static_cast<size_t>(y) * ATLAS_SIZE + static_cast<size_t>(x)];
    }
  }
  font->atlas_->Touch();
  const float invW = 1.0f / static_cast<float>(width);
  const float invH = 1.0f / static_cast<float>(height);
  font->glyphs_.resize(packed.size());
  for (size_t i = 0; i < packed.size(); ++i) {
    const stbtt_packedchar& p = packed[i];
    Glyph& g = font->glyphs_[i];
    g.advance = p.xadvance;
    g.visible = p.x1 > p.x0 && p.y1 > p.y0;
    // stb measures down from the baseline; the canvas goes up.
    g.x0 = p.xoff;
    g.x1 = p.xoff2;
    g.y0 = -p.yoff2;
    g.y1 = -p.yoff;
    // Atlas rows are top first; v runs up from the bottom row.
    g.uv = UiRect::FromMinMax(Vec2(p.x0 * invW, 1.0f - p.y1 * invH), Vec2(p.x1 * invW, 1.0f - p.y0 * invH));
  }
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
