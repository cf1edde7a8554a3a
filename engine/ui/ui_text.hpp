#pragma once
// A text label: the string (with rich-text size tags), size, alignment, colour, wrapping.
// Without a font (none set and the game's font not installed) it draws nothing. Labels let
// the pointer through by default (raycastTarget false), so a button's caption never hides it.
#include <memory>
#include <string>

#include "engine/ui/text_layout.hpp"
#include "engine/ui/ui_graphic.hpp"

namespace velora {

class Font;

class UiText : public ComponentOf<UiText, UiGraphic> {
 public:
  UiText();

  std::string text;
  std::shared_ptr<Font> font;  // the game's font by default
  float fontSize = 40.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  bool wrap = true;
  float lineSpacing = 1.0f;
  // A drop shadow drawn under the text, `shadowDistance` canvas units away (+y up); its alpha
  // fades with the text's. None while its alpha is 0.
  Vec4 shadowColor{0.0f};
  Vec2 shadowDistance{4.0f, -4.0f};
  // A dark rim around every glyph, `outlineWidth` canvas units wide, for text over the 3D
  // view. None while its alpha or width is 0.
  Vec4 outlineColor{0.0f};
  float outlineWidth = 0.0f;

  TextLayout::Settings settings() const;
  // The layout in `rect`; empty without a font.
  TextLayout::Result Layout(const UiRect& rect) const;
  void Populate(UiDrawList& out, const UiRect& rect, const Vec4& color, const UiRect& clip) const override;

 private:
  // The last layout drawn and what it was made from: a label that did not change is not laid
  // out again every frame.
  struct LaidOut {
    std::string text;
    const Font* font = nullptr;
    TextLayout::Settings settings;
    UiRect rect;
    TextLayout::Result result;
    bool valid = false;
  };
  const TextLayout::Result& CachedLayout(const UiRect& rect) const;
  mutable LaidOut laidOut_;
};

}  // namespace velora
