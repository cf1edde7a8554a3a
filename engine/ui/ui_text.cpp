#include "engine/ui/ui_text.hpp"

#include "engine/ui/font.hpp"

namespace velora {
namespace {

// The glyph's quad and uv grown by the font's drawing margin: the edge's smoothing reaches a
// little outside the ink's box and must not be cut off.
void Grow(UiRect& quad, UiRect& uv, const UiTexture& atlas) {
  if (uv.width <= 0.0f || uv.height <= 0.0f) return;
  const float du = Font::DRAW_MARGIN_TEXELS / static_cast<float>(atlas.width());
  const float dv = Font::DRAW_MARGIN_TEXELS / static_cast<float>(atlas.height());
  const float dx = quad.width / uv.width * du;
  const float dy = quad.height / uv.height * dv;
  quad = UiRect{quad.x - dx, quad.y - dy, quad.width + 2.0f * dx, quad.height + 2.0f * dy};
  uv = UiRect{uv.x - du, uv.y - dv, uv.width + 2.0f * du, uv.height + 2.0f * dv};
}

}  // namespace

UiText::UiText() : font(Font::Default()) { raycastTarget = false; }

TextLayout::Settings UiText::settings() const {
  TextLayout::Settings s;
  s.fontSize = fontSize * layoutScale;
  s.alignment = alignment;
  s.richText = richText;
  s.wrap = wrap;
  s.lineSpacing = lineSpacing;
  return s;
}

TextLayout::Result UiText::Layout(const UiRect& rect) const {
  if (!font) return {};
  return TextLayout::Layout(*font, text, settings(), rect);
}

const TextLayout::Result& UiText::CachedLayout(const UiRect& rect) const {
  const TextLayout::Settings now = settings();
  LaidOut& last = laidOut_;
  const bool same = last.valid && last.font == font.get() && last.text == text && last.rect.x == rect.x &&
                    last.rect.y == rect.y && last.rect.width == rect.width && last.rect.height == rect.height &&
                    last.settings.fontSize == now.fontSize && last.settings.alignment == now.alignment &&
                    last.settings.richText == now.richText && last.settings.wrap == now.wrap &&
                    last.settings.lineSpacing == now.lineSpacing;
  if (!same) {
    last.result = Layout(rect);
    last.text = text;
    last.font = font.get();
    last.settings = now;
    last.rect = rect;
    last.valid = true;
  }
  return last.result;
}

void UiText::Populate(UiDrawList& out, const UiRect& rect, const Vec4& c, const UiRect& clip) const {
  if (!font || text.empty()) return;
  const TextLayout::Result& layout = CachedLayout(rect);
  for (const TextLayout::Glyph& g : layout.glyphs) font->Ink(g.codepoint);
  const UiTexture& atlas = *font->atlas();
  const auto add = [&](const TextLayout::Glyph& g, const Vec2& offset, const Vec4& color) {
    UiRect quad = g.quad;
    UiRect uv = g.uv;
    quad.x += offset.x;
    quad.y += offset.y;
    Grow(quad, uv, atlas);
    out.AddQuad(atlas, quad, uv, color, clip);
  };
  if (shadowColor.w > 0.0f && color.w > 0.0f) {
    const Vec4 shadow(shadowColor.x, shadowColor.y, shadowColor.z, shadowColor.w * c.w / color.w);
    for (const TextLayout::Glyph& g : layout.glyphs) add(g, shadowDistance * layoutScale, shadow);
  }
  if (outlineColor.w > 0.0f && outlineWidth > 0.0f && color.w > 0.0f) {
    // Eight copies around the glyph make its rim; their alpha fades with the text's.
    const Vec4 rim(outlineColor.x, outlineColor.y, outlineColor.z, outlineColor.w * c.w / color.w);
    constexpr float DIAGONAL = 0.7071f;
    const Vec2 offsets[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {DIAGONAL, DIAGONAL}, {-DIAGONAL, DIAGONAL},
                             {DIAGONAL, -DIAGONAL}, {-DIAGONAL, -DIAGONAL}};
    for (const TextLayout::Glyph& g : layout.glyphs)
      for (const Vec2& o : offsets) add(g, o * outlineWidth * layoutScale, rim);
  }
  for (const TextLayout::Glyph& g : layout.glyphs) add(g, Vec2(0.0f), c);
}

}  // namespace velora
