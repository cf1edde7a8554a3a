#include "engine/ui/ui_text.hpp"

#include "engine/ui/font.hpp"

namespace velora {
namespace {

// The glyph's quad and uv grown by `texels` of its field: the edge's smoothing (and a rim)
// reaches outside the ink's box and must not be cut off.
void Grow(UiRect& quad, UiRect& uv, const UiTexture& atlas, float texels) {
  if (uv.width <= 0.0f || uv.height <= 0.0f) return;
  const float du = texels / static_cast<float>(atlas.width());
  const float dv = texels / static_cast<float>(atlas.height());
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
  const bool outlined = outlineColor.w > 0.0f && outlineWidth > 0.0f && color.w > 0.0f;
  const auto add = [&](const TextLayout::Glyph& g, const Vec2& offset, const Vec4& tint, bool rim) {
    UiRect quad = g.quad;
    UiRect uv = g.uv;
    quad.x += offset.x;
    quad.y += offset.y;
    UiOutline outline;
    float margin = Font::DRAW_MARGIN_TEXELS;
    if (rim) {
      // The rim is the field read at a second edge `outlineWidth` canvas units out (in the
      // glyph's texels at this size), in the one quad: the field holds DISTANCE_TEXELS.
      const float texelsPerUnit = uv.width * static_cast<float>(atlas.width()) / std::max(quad.width, 1e-3f);
      const float reach = std::min(outlineWidth * layoutScale * texelsPerUnit, Font::OUTLINE_TEXELS);
      outline.color = Vec4(outlineColor.x, outlineColor.y, outlineColor.z, outlineColor.w * tint.w / color.w);
      outline.edge = Font::EdgeAt(reach);
      margin = std::max(margin, reach + Font::DRAW_MARGIN_TEXELS);
    }
    Grow(quad, uv, atlas, margin);
    out.AddQuad(atlas, quad, uv, tint, clip, outline);
  };
  if (shadowColor.w > 0.0f && color.w > 0.0f) {
    const Vec4 shadow(shadowColor.x, shadowColor.y, shadowColor.z, shadowColor.w * c.w / color.w);
    for (const TextLayout::Glyph& g : layout.glyphs) add(g, shadowDistance * layoutScale, shadow, false);
  }
  // One quad a glyph: its fill, and its rim when outlined; their alpha fades with the text's.
  for (const TextLayout::Glyph& g : layout.glyphs) add(g, Vec2(0.0f), c, outlined);
}

}  // namespace velora
