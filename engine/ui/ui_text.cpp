#include "engine/ui/ui_text.hpp"

#include "engine/ui/font.hpp"

namespace velora {

UiText::UiText() : font(Font::Default()) { raycastTarget = false; }

TextLayout::Settings UiText::settings() const {
  TextLayout::Settings s;
  s.fontSize = fontSize;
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

void UiText::Populate(UiDrawList& out, const UiRect& rect, const Vec4& c, const UiRect& clip) const {
  if (!font || text.empty()) return;
  const TextLayout::Result layout = Layout(rect);
  if (shadowColor.w > 0.0f && color.w > 0.0f) {
    const Vec4 shadow(shadowColor.x, shadowColor.y, shadowColor.z, shadowColor.w * c.w / color.w);
    for (const TextLayout::Glyph& g : layout.glyphs) {
      UiRect quad = g.quad;
      quad.x += shadowDistance.x;
      quad.y += shadowDistance.y;
      out.AddQuad(*font->atlas(), quad, g.uv, shadow, clip);
    }
  }
  for (const TextLayout::Glyph& g : layout.glyphs) out.AddQuad(*font->atlas(), g.quad, g.uv, c, clip);
}

}  // namespace velora
