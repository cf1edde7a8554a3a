#pragma once
// Lays a text out in a rect: rich-text size tags, line breaks, word wrap, the nine alignments.
// Pure CPU work on the font's metrics, so it is tested without a screen.
//   "<size=60>3</size> keys"  draws the "3" at 60 units and " keys" at the text's size.
// Tags nest; a tag the layout does not know, or one not closed properly, is drawn as text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/ui_rect.hpp"

namespace velora {

class Font;

enum class TextAnchor : uint8_t {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class TextLayout {
 public:
  struct Settings {
    float fontSize = 40.0f;  // canvas units: the height from descent to ascent
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;  // break lines at spaces to stay inside the rect's width
    float lineSpacing = 1.0f;
  };
  // One character with the size it is drawn at.
  struct Character {
    uint32_t codepoint = 0;
    float size = 0.0f;
  };
  struct Glyph {
    UiRect quad;  // canvas units
    UiRect uv;
    uint32_t codepoint = 0;
    int line = 0;
  };
  struct Result {
    std::vector<Glyph> glyphs;  // visible glyphs only
    int lineCount = 0;
    Vec2 extent{0.0f};  // width of the widest line, height of all lines
  };

  // The characters of `text` with their sizes (tags removed when `richText`).
  static std::vector<Character> Parse(std::string_view text, float baseSize, bool richText);
  // `text` with the size tags removed.
  static std::string StripTags(std::string_view text);
  static Result Layout(const Font& font, std::string_view text, const Settings& settings, const UiRect& rect);
};

}  // namespace velora
