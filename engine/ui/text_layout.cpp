/*
 * Turns UTF-8 text into positioned glyph quads. Parse decodes the bytes and resolves size tags
 * into one size per character; Layout splits those characters into lines, measures the block, then
 * places it in the rect by its alignment. Measuring and placing share the same advance and
 * line-gap helpers, so the widths and heights used for alignment match what is placed. Nothing is
 * kept between calls.
 */
#include "engine/ui/text_layout.hpp"

#include <algorithm>
#include <cstdlib>

#include "engine/ui/font.hpp"

namespace velora {
namespace {

// One code point from UTF-8 at `i`, advancing `i`; a broken sequence reads as '?'.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  // The lead byte's top bits tell how many bytes follow; -1 marks a byte that cannot start a
  // character.
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  // The last byte needed must lie inside the text. Only one byte is skipped on failure, so the
  // bytes after it are read afresh.
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
    ++i;
    return '?';
  }
  // Keeps the lead byte's payload; each later byte adds six bits. C3 A9 gives 3, then (3 << 6) |
  // 0x29 = 0xE9.
  uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((next & 0xC0) != 0x80) {
      ++i;
      return '?';
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

// "<size=N>" at `i`: its length and N, or 0.
size_t OpenSizeTag(std::string_view s, size_t i, float& size) {
  constexpr std::string_view OPEN = "<size=";
  if (s.substr(i, OPEN.size()) != OPEN) return 0;
  const size_t close = s.find('>', i);
  if (close == std::string_view::npos) return 0;
  const std::string number(s.substr(i + OPEN.size(), close - i - OPEN.size()));
  if (number.empty()) return 0;
  char* end = nullptr;
  const float value = std::strtof(number.c_str(), &end);
  // The whole value must be a number, so "60px" is refused; the negated test also refuses NaN.
  if (end != number.c_str() + number.size() || !(value > 0.0f)) return 0;
  size = value;
  return close - i + 1;
}

constexpr std::string_view CLOSE_SIZE = "</size>";

}  // namespace

std::vector<TextLayout::Character> TextLayout::Parse(std::string_view text, float baseSize, bool richText) {
  std::vector<Character> out;
  out.reserve(text.size());
  std::vector<float> sizes{baseSize};
  size_t i = 0;
  while (i < text.size()) {
    if (richText && text[i] == '<') {
      float size = 0.0f;
      if (const size_t n = OpenSizeTag(text, i, size)) {
        sizes.push_back(size);
        i += n;
        continue;
      }
      // The base size at the bottom of the stack is never popped; a closing tag with nothing open
      // falls through and is kept as text.
      if (sizes.size() > 1 && text.substr(i, CLOSE_SIZE.size()) == CLOSE_SIZE) {
        sizes.pop_back();
        i += CLOSE_SIZE.size();
        continue;
      }
    }
    out.push_back(Character{NextCodepoint(text, i), sizes.back()});
  }
  return out;
}

// Follows the same tag rules as Parse with rich text on, but a depth count is enough as sizes are
// not needed. Other bytes are copied undecoded.
std::string TextLayout::StripTags(std::string_view text) {
  std::string out;
  size_t i = 0;
  int open = 0;
  while (i < text.size()) {
    float size = 0.0f;
    if (const size_t n = text[i] == '<' ? OpenSizeTag(text, i, size) : 0) {
      ++open;
      i += n;
    } else if (open > 0 && text.substr(i, CLOSE_SIZE.size()) == CLOSE_SIZE) {
      --open;
      i += CLOSE_SIZE.size();
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

TextLayout::Result TextLayout::Layout(const Font& font, std::string_view text, const Settings& settings,
                                      const UiRect& rect) {
  const std::vector<Character> chars = Parse(text, settings.fontSize, settings.richText);
  // Font size means ascent plus descent: if those add up to 64 baked pixels, size 40 scales by
  // 0.625.
  const float em = font.ascent() + font.descent();
  const auto scaleOf = [&](float size) { return size / em; };
  const auto advanceOf = [&](size_t k) {
    float a = font.GetGlyph(chars[k].codepoint).advance;
    if (k + 1 < chars.size() && chars[k + 1].codepoint != '\n') a += font.Kerning(chars[k].codepoint, chars[k + 1].codepoint);
    return a * scaleOf(chars[k].size);
  };

  // Break into lines: [begin, end) ranges, spaces at a wrap dropped.
  struct Line {
    size_t begin, end;
    float width, ascent, descent;
  };
  std::vector<Line> lines;
  size_t begin = 0;
  // The <= lets empty text, or text ending in a newline, still give a last empty line, so lines is
  // never empty below. A line that reaches the end leaves next at size + 1, which stops the loop.
  while (begin <= chars.size()) {
    size_t end = begin;
    float width = 0.0f;
    size_t lastSpace = SIZE_MAX;
    float widthAtSpace = 0.0f;
    size_t next = chars.size() + 1;
    while (end < chars.size()) {
      if (chars[end].codepoint == '\n') {
        next = end + 1;
        break;
      }
      const float a = advanceOf(end);
      // The end > begin test puts at least one character on each wrapped line, so the loop always
      // moves on. Spaces may hang over the edge.
      if (settings.wrap && end > begin && width + a > rect.width + 0.01f && chars[end].codepoint != ' ') {
        // Goes back to the last space. For "ab cd" with advances of 10 and width 35, c would reach
        // 40, so the line ends at the space with width 20 and the next starts at c.
        if (lastSpace != SIZE_MAX) {
          width = widthAtSpace;
          end = lastSpace;
          next = lastSpace + 1;
        } else {
          next = end;  // a word longer than the line breaks where it must
        }
        break;
      }
      if (chars[end].codepoint == ' ') {
        lastSpace = end;
        widthAtSpace = width;
      }
      width += a;
      ++end;
    }
    Line line{begin, end, width, 0.0f, 0.0f};
    float biggest = 0.0f;
    for (size_t k = begin; k < end; ++k) biggest = std::max(biggest, chars[k].size);
    // An empty line takes its height from the character it starts at, such as its newline, or from
    // the base size at the end of the text.
    if (biggest == 0.0f) biggest = begin < chars.size() ? chars[std::min(begin, chars.size() - 1)].size : settings.fontSize;
    line.ascent = font.ascent() * scaleOf(biggest);
    line.descent = font.descent() * scaleOf(biggest);
    lines.push_back(line);
    begin = next;
  }

  // Baseline to baseline: the lower line's ascent and the upper one's descent, spaced.
  const auto gapAbove = [&](size_t l) {
    // The first line has only its ascent above it, so line spacing never shifts the top of the
    // block.
    return l == 0 ? lines[0].ascent : (lines[l - 1].descent + lines[l].ascent) * settings.lineSpacing;
  };
  Result result;
  result.lineCount = static_cast<int>(lines.size());
  float total = lines.back().descent;
  for (size_t l = 0; l < lines.size(); ++l) {
    total += gapAbove(l);
    result.extent.x = std::max(result.extent.x, lines[l].width);
  }
  result.extent.y = total;

  // Relies on the enum's order, three per row: LowerCenter is 7, giving column 1 and row 2.
  const int anchor = static_cast<int>(settings.alignment);
  const int column = anchor % 3;  // left, centre, right
  const int row = anchor / 3;     // upper, middle, lower
  float top = rect.yMax();
  if (row == 1) top = rect.center().y + total * 0.5f;
  if (row == 2) top = rect.yMin() + total;

  float pen = top;
  for (size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    pen -= gapAbove(l);
    float x = rect.xMin();
    if (column == 1) x = rect.center().x - line.width * 0.5f;
    if (column == 2) x = rect.xMax() - line.width;
    for (size_t k = line.begin; k < line.end; ++k) {
      const Font::Glyph& g = font.GetGlyph(chars[k].codepoint);
      const float s = scaleOf(chars[k].size);
      // Invisible glyphs give no quad but still move the pen below.
      if (g.visible) {
        Glyph out;
        out.quad = UiRect::FromMinMax(Vec2(x + g.x0 * s, pen + g.y0 * s), Vec2(x + g.x1 * s, pen + g.y1 * s));
        out.uv = g.uv;
        // Layout reads metrics only; the code point lets whoever draws the quad have its texels
        // inked first.
        out.codepoint = chars[k].codepoint;
        out.line = static_cast<int>(l);
        result.glyphs.push_back(out);
      }
      x += advanceOf(k);
    }
  }
  return result;
}

}  // namespace velora
