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
  for (const TextLayout::Glyph& g : Layout(rect).glyphs) out.AddQuad(*font->atlas(), g.quad, g.uv, c, clip);
}

}  // namespace velora
