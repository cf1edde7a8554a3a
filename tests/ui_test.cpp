#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/shader_globals.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/ui_atlas.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_layout.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_input_field.hpp"
#include "engine/ui/ui_scroll_view.hpp"
#include "engine/ui/ui_text.hpp"
#include "engine/ui/ui_render_device.hpp"
#include "engine/ui/world_text.hpp"
#include "engine/storage/storage.hpp"
#include "support/ui_harness.hpp"

// The field maker the font inks with, read here on its own to check where each field lands.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

using namespace velora;
using namespace velora::test;

namespace {

void ExpectRect(const UiRect& r, float x, float y, float w, float h, const char* name) {
  EXPECT_NEAR(r.x, x, 1e-3f) << name;
  EXPECT_NEAR(r.y, y, 1e-3f) << name;
  EXPECT_NEAR(r.width, w, 1e-3f) << name;
  EXPECT_NEAR(r.height, h, 1e-3f) << name;
}

const Font& GameFont() {
  const std::shared_ptr<Font> font = Font::Default();
  if (!font) ADD_FAILURE() << "the game's font is missing: install fonts-comfortaa or set VELORA_FONT";
  static std::shared_ptr<Font> keep = font;
  return *keep;
}

// The bounds of every glyph of a layout.
UiRect GlyphBounds(const TextLayout::Result& r) {
  Vec2 lo(1e9f), hi(-1e9f);
  for (const auto& g : r.glyphs) {
    lo = glm::min(lo, g.quad.min());
    hi = glm::max(hi, g.quad.max());
  }
  return UiRect::FromMinMax(lo, hi);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Layout: anchors, pivot, size and the canvas scale.

struct RectCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, position, size;
  UiRect expected;  // inside a parent at (100, 200) of 400 × 300
};

TEST(UiLayoutTest, AnchorsPivotAndSizePlaceTheRect) {
  const UiRect parent{100.0f, 200.0f, 400.0f, 300.0f};
  const RectCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {250, 325, 100, 50}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {110, 220, 100, 50}},
      {"top-right corner, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {390, 430, 100, 50}},
      {"stretched, inset 10", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {110, 210, 380, 280}},
      {"top strip 60 high", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60}, {100, 440, 400, 60}},
      {"pivot off centre moves by the offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {5, 5}, {100, 50}, {305, 305, 100, 50}},
  };
  for (const RectCase& c : cases) {
    RectTransform rt;
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.position;
    rt.sizeDelta = c.size;
    ExpectRect(rt.Resolve(parent), c.expected.x, c.expected.y, c.expected.width, c.expected.height, c.name);
  }
}

TEST(UiLayoutTest, ScaleGrowsAboutThePivot) {
  RectTransform rt;
  rt.Pin(Vec2(0.5f), Vec2(100, 100));
  rt.scale = 2.0f;
  ExpectRect(rt.Resolve(UiRect{0, 0, 1000, 1000}), 400, 400, 200, 200, "doubled about the centre");
}

// A scaled panel scales all of it: pinned children shrink toward its pivot with their offsets,
// stretched ones with their insets, and its labels' text with them.
TEST(UiLayoutTest, AScaledPanelScalesItsPinnedChildrenAndTheirText) {
  UiHarness h;
  Canvas& canvas = UiFactory::CreateCanvas(h.scene(), "Canvas");
  RectTransform& panel = UiFactory::CreateRect(*canvas.gameObject().GetComponent<RectTransform>(), "Panel");
  panel.Pin(Vec2(0.5f), Vec2(600, 400));
  RectTransform& badge = UiFactory::CreateRect(panel, "Badge");
  badge.Pin(Vec2(1, 1), Vec2(100, 80), Vec2(-20, -10));
  RectTransform& inset = UiFactory::CreateRect(panel, "Inset");
  inset.Stretch(50.0f);
  RectTransform& labelRect = UiFactory::CreateRect(panel, "Label");
  labelRect.Pin(Vec2(0.5f), Vec2(500, 200));
  UiText& label = labelRect.gameObject().AddComponent<UiText>();
  label.text = "Keys";
  label.fontSize = 80.0f;
  h.Run(1);
  ExpectRect(panel.rect(), 240, 760, 600, 400, "panel at rest");
  ExpectRect(badge.rect(), 720, 1070, 100, 80, "badge at rest");
  const UiRect restGlyphs = GlyphBounds(label.Layout(labelRect.rect()));

  panel.scale = 0.5f;
  h.Run(1);
  // About the panel's centre (540, 960): half of everything.
  ExpectRect(panel.rect(), 390, 860, 300, 200, "half the panel");
  ExpectRect(badge.rect(), 630, 1015, 50, 40, "the badge in the panel's corner, half size, half offset");
  ExpectRect(inset.rect(), 415, 885, 250, 150, "a stretched child keeps its inset, halved");
  EXPECT_FLOAT_EQ(badge.laidOutScale(), 0.5f);
  EXPECT_FLOAT_EQ(label.layoutScale, 0.5f);
  const UiRect halfGlyphs = GlyphBounds(label.Layout(labelRect.rect()));
  EXPECT_NEAR(halfGlyphs.width, 0.5f * restGlyphs.width, 0.5f) << "the text shrinks with its panel";
  EXPECT_NEAR(halfGlyphs.height, 0.5f * restGlyphs.height, 0.5f);

  badge.scale = 2.0f;  // scales multiply down the tree
  h.Run(1);
  EXPECT_FLOAT_EQ(badge.laidOutScale(), 1.0f);
  ExpectRect(badge.rect(), 580, 975, 100, 80, "its own scale about its pivot on top of the panel's");
}

TEST(UiLayoutTest, CanvasScalesTheReferenceResolutionToTheScreen) {
  Scene scene;
  Canvas& canvas = UiFactory::CreateCanvas(scene, "Canvas");
  struct Case {
    Vec2 screen;
    float match;
    float scale;
  } cases[] = {
      {{540, 960}, 0.5f, 0.5f},     // the reference shape, half size
      {{1080, 1920}, 0.0f, 1.0f},
      {{1080, 1080}, 0.0f, 1.0f},   // by width
      {{1080, 1080}, 1.0f, 0.5625f},  // by height
      {{1080, 1080}, 0.5f, 0.75f},  // geometric blend
  };
  for (const Case& c : cases) {
    canvas.matchWidthOrHeight = c.match;
    canvas.Layout(c.screen);
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
    EXPECT_NEAR(canvas.size().x * canvas.scaleFactor(), c.screen.x, 1e-2f);
  }
  canvas.matchWidthOrHeight = 0.5f;
  canvas.Layout(Vec2(540, 960));
  // Pointer pixels have their origin top-left, the canvas bottom-left.
  const Vec2 p = canvas.ScreenToCanvas(Vec2(54, 96));
  EXPECT_NEAR(p.x, 108.0f, 1e-3f);
  EXPECT_NEAR(p.y, 1728.0f, 1e-3f);
  const Vec2 back = canvas.CanvasToScreen(p);
  EXPECT_NEAR(back.x, 54.0f, 1e-3f);
  EXPECT_NEAR(back.y, 96.0f, 1e-3f);
}

TEST(UiLayoutTest, NestedRectsFollowTheirParentsAndInactiveOnesKeepTheirOldRect) {
  Scene scene;
  Canvas& canvas = UiFactory::CreateCanvas(scene, "Canvas");
  RectTransform& panel = UiFactory::CreateRect(*canvas.gameObject().GetComponent<RectTransform>(), "Panel");
  panel.Pin(Vec2(0.5f), Vec2(600, 400));
  RectTransform& corner = UiFactory::CreateRect(panel, "Corner");
  corner.Pin(Vec2(1, 0), Vec2(100, 100));
  canvas.Layout(Vec2(540, 960));
  ExpectRect(panel.rect(), 240, 760, 600, 400, "panel");
  ExpectRect(corner.rect(), 740, 760, 100, 100, "corner in the panel's bottom-right");

  corner.gameObject().SetActive(false);
  panel.anchoredPosition = Vec2(100, 0);
  canvas.Layout(Vec2(540, 960));
  ExpectRect(panel.rect(), 340, 760, 600, 400, "moved panel");
  ExpectRect(corner.rect(), 740, 760, 100, 100, "switched-off corner not laid out");
}

// ---------------------------------------------------------------------------------------------
// Text: rich-text size tags, alignment, wrapping.

TEST(UiTextTest, SizeTagsNestAndUnknownOrBrokenTagsStayText) {
  struct Case {
    const char* text;
    std::string plain;
    std::vector<float> sizes;  // per character
  } cases[] = {
      {"ab", "ab", {40, 40}},
      {"a<size=60>b</size>c", "abc", {40, 60, 40}},
      {"<size=20>x<size=80>y</size>z</size>", "xyz", {20, 80, 20}},
      {"<b>a</b>", "<b>a</b>", std::vector<float>(8, 40.0f)},
      {"a</size>", "a</size>", std::vector<float>(8, 40.0f)},  // nothing to close
      {"<size=abc>a", "<size=abc>a", std::vector<float>(11, 40.0f)},
      {"<size=0>a", "<size=0>a", std::vector<float>(9, 40.0f)},
  };
  for (const Case& c : cases) {
    const auto chars = TextLayout::Parse(c.text, 40.0f, true);
    std::string plain;
    std::vector<float> sizes;
    for (const auto& ch : chars) {
      plain.push_back(static_cast<char>(ch.codepoint));
      sizes.push_back(ch.size);
    }
    EXPECT_EQ(plain, c.plain) << c.text;
    EXPECT_EQ(sizes, c.sizes) << c.text;
  }
  // Without rich text the tags are characters like any other.
  EXPECT_EQ(TextLayout::Parse("<size=60>b</size>", 40.0f, false).size(), 17u);
  EXPECT_EQ(TextLayout::StripTags("<size=70>3</size> keys"), "3 keys");
  // UTF-8 decodes to code points.
  const auto accented = TextLayout::Parse("\xC3\xA9t\xC3\xA9", 40.0f, true);
  ASSERT_EQ(accented.size(), 3u);
  EXPECT_EQ(accented[0].codepoint, 0xE9u);
}

TEST(UiTextTest, EveryAlignmentPutsTheTextAtItsSideOfTheRect) {
  const Font& font = GameFont();
  const UiRect rect{100, 100, 800, 400};
  TextLayout::Settings s;
  s.fontSize = 50.0f;
  s.wrap = false;
  const auto free = TextLayout::Layout(font, "Velora", s, rect);
  ASSERT_EQ(free.glyphs.size(), 6u);
  const float width = GlyphBounds(free).width;
  for (int a = 0; a < 9; ++a) {
    s.alignment = static_cast<TextAnchor>(a);
    const auto r = TextLayout::Layout(font, "Velora", s, rect);
    const UiRect b = GlyphBounds(r);
    EXPECT_NEAR(b.width, width, 1e-3f);
    const float tolerance = 12.0f;  // side bearings and the space under the baseline
    switch (a % 3) {
      case 0: EXPECT_NEAR(b.xMin(), rect.xMin(), tolerance) << a; break;
      case 1: EXPECT_NEAR(b.center().x, rect.center().x, tolerance) << a; break;
      case 2: EXPECT_NEAR(b.xMax(), rect.xMax(), tolerance) << a; break;
    }
    switch (a / 3) {
      case 0: EXPECT_NEAR(b.yMax(), rect.yMax(), tolerance) << a; EXPECT_LE(b.yMax(), rect.yMax()); break;
      case 1: EXPECT_NEAR(b.center().y, rect.center().y, tolerance) << a; break;
      case 2: EXPECT_NEAR(b.yMin(), rect.yMin(), tolerance) << a; EXPECT_GE(b.yMin(), rect.yMin()); break;
    }
  }
}

TEST(UiTextTest, WrapsAtSpacesAndBreaksOnNewLines) {
  const Font& font = GameFont();
  TextLayout::Settings s;
  s.fontSize = 40.0f;
  const UiRect narrow{0, 0, 260, 1000};
  const auto wrapped = TextLayout::Layout(font, "collect more coins", s, narrow);
  EXPECT_GE(wrapped.lineCount, 2);
  for (const auto& g : wrapped.glyphs) EXPECT_LE(g.quad.xMax(), narrow.xMax() + 1.0f) << static_cast<char>(g.codepoint);
  // No glyph of the first line below one of the second.
  float lowestFirst = 1e9f, highestSecond = -1e9f;
  for (const auto& g : wrapped.glyphs) {
    if (g.line == 0) lowestFirst = std::min(lowestFirst, g.quad.yMin());
    if (g.line == 1) highestSecond = std::max(highestSecond, g.quad.yMax());
  }
  EXPECT_GT(lowestFirst, highestSecond - 1.0f);

  s.wrap = false;
  EXPECT_EQ(TextLayout::Layout(font, "collect more coins", s, narrow).lineCount, 1);
  const auto broken = TextLayout::Layout(font, "one\ntwo\n\nfour", s, narrow);
  EXPECT_EQ(broken.lineCount, 4);
  EXPECT_EQ(broken.glyphs.back().line, 3);
  // Spaces draw nothing but take room: "a b" is wider than "ab".
  const float ab = TextLayout::Layout(font, "ab", s, narrow).extent.x;
  EXPECT_GT(TextLayout::Layout(font, "a b", s, narrow).extent.x, ab + 5.0f);
}

TEST(UiTextTest, ASizeTagDrawsItsPartLarger) {
  const Font& font = GameFont();
  TextLayout::Settings s;
  s.fontSize = 40.0f;
  s.wrap = false;
  const auto r = TextLayout::Layout(font, "x<size=80>x</size>", s, UiRect{0, 0, 1000, 500});
  ASSERT_EQ(r.glyphs.size(), 2u);
  EXPECT_NEAR(r.glyphs[1].quad.height, 2.0f * r.glyphs[0].quad.height, 0.5f);
  // Both sit on one baseline: their bottoms match.
  EXPECT_NEAR(r.glyphs[1].quad.yMin(), r.glyphs[0].quad.yMin(), 1.0f);
}

// A label keeps its last layout while nothing it depends on changes; each change is drawn on
// the next frame: the text, the size, the wrapping and the rect it is laid out in.
TEST(UiTextTest, AChangedLabelIsLaidOutAgainOnTheNextFrame) {
  UiHarness h;
  Canvas& canvas = UiFactory::CreateCanvas(h.scene(), "Canvas");
  RectTransform& root = *canvas.gameObject().GetComponent<RectTransform>();
  UiText& label = UiFactory::CreateText(root, "Label", "Go", 60.0f);
  RectTransform& rect = *label.gameObject().GetComponent<RectTransform>();
  rect.Pin(Vec2(0, 0), Vec2(600, 200));
  label.wrap = true;
  auto firstGlyph = [&] {
    const auto& v = h.ui.drawList().vertices();
    return v.empty() ? Vec2(-1.0f) : Vec2(v[0].position.x, v[0].position.y);
  };
  h.Run(1);
  ASSERT_EQ(h.ui.drawList().quadCount(), 2u);
  const Vec2 at = firstGlyph();
  const float height = h.ui.drawList().vertices()[2].position.y - h.ui.drawList().vertices()[0].position.y;
  h.Run(1);
  EXPECT_EQ(h.ui.drawList().quadCount(), 2u);
  EXPECT_EQ(firstGlyph(), at);

  label.text = "Gone";
  h.Run(1);
  EXPECT_EQ(h.ui.drawList().quadCount(), 4u);
  label.fontSize = 120.0f;
  h.Run(1);
  EXPECT_NEAR(h.ui.drawList().vertices()[2].position.y - h.ui.drawList().vertices()[0].position.y, 2.0f * height,
              1.0f);
  const Vec2 beforeMove = firstGlyph();
  rect.Pin(Vec2(0, 0), Vec2(600, 200), Vec2(100, 0));
  h.Run(1);
  EXPECT_NEAR(firstGlyph().x, beforeMove.x + 50.0f, 0.01f) << "the moved rect takes its text along (100 units, 50 pixels)";
  auto lastGlyphY = [&] { return h.ui.drawList().vertices().back().position.y; };
  label.text = "Go Go Go Go Go Go";
  h.Run(1);
  const float wrappedLast = lastGlyphY();
  label.wrap = false;
  h.Run(1);
  EXPECT_LT(lastGlyphY(), wrappedLast - 20.0f) << "unwrapped, the last word stands on the first line, higher up";
}

// ---------------------------------------------------------------------------------------------
// Inking: a glyph's field is drawn into the atlas when a text first shows it, or ahead of that
// in a window's frames.

namespace {

std::shared_ptr<Font> FreshFont() {
  std::string error;
  std::shared_ptr<Font> font = Font::Load(Font::DefaultPath(), error);  // a texture of its own
  EXPECT_NE(font, nullptr) << error;
  return font;
}

// The alpha of the atlas texel (x, y), top row first.
uint8_t AlphaAt(const UiTexture& atlas, int x, int y) {
  return atlas.pixels()[(static_cast<size_t>(y) * static_cast<size_t>(atlas.width()) + static_cast<size_t>(x)) * 4 + 3];
}

// The top-left texel of the glyph's field (its ink's box less the margin of distances).
void FieldCorner(const Font& font, const Font::Glyph& g, int& x, int& y) {
  const UiTexture& atlas = *font.atlas();
  x = static_cast<int>(std::lround(g.uv.xMin() * static_cast<float>(atlas.width()))) - Font::DISTANCE_TEXELS;
  y = static_cast<int>(std::lround((1.0f - g.uv.yMax()) * static_cast<float>(atlas.height()))) - Font::DISTANCE_TEXELS;
}

// Whether any texel of the glyph's field holds a distance (an uninked place is all zero).
bool AnyInkIn(const Font& font, uint32_t codepoint) {
  const Font::Glyph& g = font.GetGlyph(codepoint);
  int x0 = 0, y0 = 0;
  FieldCorner(font, g, x0, y0);
  const int w = static_cast<int>(g.x1 - g.x0) + 2 * Font::DISTANCE_TEXELS;
  const int h = static_cast<int>(g.y1 - g.y0) + 2 * Font::DISTANCE_TEXELS;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      if (AlphaAt(*font.atlas(), x, y) != 0) return true;
  return false;
}

int VisibleGlyphs(const Font& font) {
  int visible = 0;
  for (uint32_t c = 32; c <= 255; ++c) visible += font.GetGlyph(c).visible ? 1 : 0;
  return visible;
}

}  // namespace

TEST(FontInkTest, EveryFieldLandsWhereItsGlyphsUvSaysOnceInkedAndNotBefore) {
  const std::shared_ptr<Font> font = FreshFont();
  ASSERT_NE(font, nullptr);
  const int visible = VisibleGlyphs(*font);
  ASSERT_GT(visible, 150) << "Latin-1's printable glyphs";
  EXPECT_EQ(font->uninkedCount(), visible) << "loading inks nothing";
  EXPECT_FALSE(AnyInkIn(*font, 'A'));
  EXPECT_TRUE(font->Inked(' ')) << "a space has no field to ink";

  const uint32_t version = font->atlas()->version();
  font->Ink('A');
  EXPECT_TRUE(font->Inked('A'));
  EXPECT_GT(font->atlas()->version(), version) << "the device uploads the atlas again";
  EXPECT_TRUE(AnyInkIn(*font, 'A'));
  EXPECT_FALSE(font->Inked('B'));
  EXPECT_FALSE(AnyInkIn(*font, 'B'));
  EXPECT_EQ(font->uninkedCount(), visible - 1);
  font->Ink(0x4E2D);  // beyond Latin-1: drawn as '?'
  EXPECT_TRUE(font->Inked('?'));

  // Ahead of use: at least one glyph a call, however short the time, until none is left.
  for (int left = font->uninkedCount(); font->InkAhead(0.0);) {
    ASSERT_LT(font->uninkedCount(), left);
    left = font->uninkedCount();
  }
  EXPECT_EQ(font->uninkedCount(), 0);

  // Each place holds exactly the field the maker draws for its glyph: the places were sized
  // before any field was made, and none overlaps another.
  const std::optional<std::string> bytes = Storage::ReadText(Font::DefaultPath());
  ASSERT_TRUE(bytes.has_value());
  const auto* data = reinterpret_cast<const unsigned char*>(bytes->data());
  stbtt_fontinfo info{};
  ASSERT_TRUE(stbtt_InitFont(&info, data, 0));
  const float scale = stbtt_ScaleForPixelHeight(&info, Font::BAKE_PIXEL_HEIGHT);
  const float perTexel = static_cast<float>(Font::EDGE_VALUE) / static_cast<float>(Font::DISTANCE_TEXELS);
  for (uint32_t c = 32; c <= 255; ++c) {
    const Font::Glyph& g = font->GetGlyph(c);
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* field = stbtt_GetCodepointSDF(&info, scale, static_cast<int>(c), Font::DISTANCE_TEXELS,
                                                 Font::EDGE_VALUE, perTexel, &w, &h, &xoff, &yoff);
    EXPECT_EQ(field != nullptr, g.visible) << c;
    if (!field) continue;
    int x0 = 0, y0 = 0;
    FieldCorner(*font, g, x0, y0);
    int differing = 0;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i)
        differing += AlphaAt(*font->atlas(), x0 + i, y0 + j) != field[j * w + i] ? 1 : 0;
    EXPECT_EQ(differing, 0) << "code point " << c;
    stbtt_FreeSDF(field, nullptr);
  }
}

TEST(FontInkTest, ATextInksTheGlyphsItShowsAndAWorldCaptionTheOnesItReads) {
  UiHarness h;  // no device: nothing is inked ahead
  const std::shared_ptr<Font> font = FreshFont();
  ASSERT_NE(font, nullptr);
  Canvas& canvas = UiFactory::CreateCanvas(h.scene(), "Canvas");
  RectTransform& root = *canvas.gameObject().GetComponent<RectTransform>();
  UiText& label = UiFactory::CreateText(root, "Label", "Go go", 60.0f);
  label.font = font;
  label.gameObject().GetComponent<RectTransform>()->Pin(Vec2(0, 0), Vec2(600, 200));
  const int before = font->uninkedCount();
  h.Run(3);
  ASSERT_EQ(h.ui.drawList().quadCount(), 4u);
  EXPECT_TRUE(font->Inked('G') && font->Inked('o') && font->Inked('g'));
  EXPECT_EQ(font->uninkedCount(), before - 3) << "only the label's letters";
  EXPECT_FALSE(font->Inked('Q'));

  const Mesh caption = WorldText::BuildMesh(*font, "Q", 0.1f, Vec4(1.0f), Vec4(0.0f), 0.0f);
  EXPECT_TRUE(font->Inked('Q'));
  EXPECT_GT(caption.triangleCount(), 10u) << "the caption's quads come from the inked field";
}

TEST(FontInkTest, AWindowInksTheGameFontAheadFromItsSecondDrawnFrameAndAHeadlessRunNever) {
  struct NoDrawing : UiRenderDevice {
    void Draw(const UiDrawList&, int, int, const ModelPass&) override {}
  };
  const std::shared_ptr<Font> font = Font::Default();  // the font the game's texts use
  ASSERT_NE(font, nullptr);
  for (const bool window : {false, true}) {
    UiHarness h;
    NoDrawing device;
    UiSystem windowUi(&device);
    Canvas& canvas = UiFactory::CreateCanvas(h.scene(), "Canvas");
    RectTransform& root = *canvas.gameObject().GetComponent<RectTransform>();
    // A letter the headless pass below has not inked, so the window's own first frame inks it.
    const std::string text = window ? "Wx" : "Vy";
    UiText& label = UiFactory::CreateText(root, "Label", text, 60.0f);
    label.gameObject().GetComponent<RectTransform>()->Pin(Vec2(0, 0), Vec2(600, 200));
    const int shownUninked = (font->Inked(static_cast<unsigned char>(text[0])) ? 0 : 1) +
                             (font->Inked(static_cast<unsigned char>(text[1])) ? 0 : 1);
    const int before = font->uninkedCount();
    const auto frame = [&] {
      if (window)
        windowUi.Frame(h.scene(), Vec2(UiHarness::WIDTH, UiHarness::HEIGHT), Input::State());
      else
        h.Run(1);
    };
    frame();
    EXPECT_EQ(font->uninkedCount(), before - shownUninked) << "the first frame inks only what it shows";
    if (!window) {
      for (int i = 0; i < 30; ++i) frame();
      EXPECT_EQ(font->uninkedCount(), before - shownUninked) << "headless, no glyph is inked ahead";
      continue;
    }
    int frames = 1;
    for (int left = font->uninkedCount(); left > 0 && frames < 1000; ++frames) {
      frame();
      ASSERT_LT(font->uninkedCount(), left) << "every drawn frame inks some";
      left = font->uninkedCount();
    }
    EXPECT_EQ(font->uninkedCount(), 0);
  }
}

// ---------------------------------------------------------------------------------------------
// Batching: quads in pixels, drawing order, clipping, fill, group alpha.

TEST(UiBatchTest, QuadsComeInPixelsInTreeOrderMergedByTexture) {
  UiHarness h;
  Canvas& canvas = UiFactory::CreateCanvas(h.scene(), "Canvas");
  RectTransform& root = *canvas.gameObject().GetComponent<RectTransform>();
  UiImage& back = UiFactory::CreateImage(root, "Back", Vec4(1, 0, 0, 1));
  back.gameObject().GetComponent<RectTransform>()->Pin(Vec2(0, 0), Vec2(200, 100));
  UiImage& front = UiFactory::CreateImage(root, "Front", Vec4(0, 1, 0, 1));
  front.gameObject().GetComponent<RectTransform>()->Pin(Vec2(0, 0), Vec2(100, 100), Vec2(50, 0));
  UiText& label = UiFactory::CreateText(root, "Label", "Go", 60.0f);
  UiImage& last = UiFactory::CreateImage(root, "Last", Vec4(0, 0, 1, 1));
  last.gameObject().GetComponent<RectTransform>()->Pin(Vec2(1, 1), Vec2(100, 100));
  h.Run(1);

  const UiDrawList& list = h.ui.drawList();
  ASSERT_EQ(list.quadCount(), 5u);  // two images, two glyphs, one image
  // Plain images and the game font share the UI atlas: one batch, one draw call.
  ASSERT_EQ(list.batches().size(), 1u);
  EXPECT_EQ(list.batches()[0].texture, UiAtlas::Shared().texture().get());
  EXPECT_EQ(label.font->atlas().get(), UiAtlas::Shared().texture().get());
  EXPECT_EQ(list.batches()[0].indexCount, 30u);
  // The first quad is "Back": canvas (0,0)-(200,100) is pixels x 0..100, y 910..960.
  const auto& v = list.vertices();
  EXPECT_NEAR(v[0].position.x, 0.0f, 1e-3f);
  EXPECT_NEAR(v[0].position.y, 910.0f, 1e-3f);
  EXPECT_NEAR(v[2].position.x, 100.0f, 1e-3f);
  EXPECT_NEAR(v[2].position.y, 960.0f, 1e-3f);
  EXPECT_EQ(v[0].color, Vec4(1, 0, 0, 1));
  EXPECT_EQ(v[4].color, Vec4(0, 1, 0, 1));  // later sibling after, so on top
  // The top-right image ends at the screen's top-right corner.
  EXPECT_NEAR(v[16 + 1].position.x, 540.0f, 1e-3f);
  EXPECT_NEAR(v[16 + 1].position.y, 0.0f, 1e-3f);
}

namespace {

// What the game reads of a UI frame besides its quads: every rect and scale laid out, every
// graphic's layout scale, the topmost target under each point of a grid over the screen, and
// a held button's tint and press scale.
struct UiFrameReadings {
  std::vector<std::string> rects;
  std::vector<std::string> hits;
  Vec4 heldTint{0.0f};
  float heldScale = 0.0f;
  size_t quads = 0;
};

UiFrameReadings ReadUiFrame(UiSystem::DrawList drawList) {
  UiHarness h(drawList);
  Canvas& canvas = UiFactory::CreateCanvas(h.scene(), "Canvas");
  RectTransform& root = *canvas.gameObject().GetComponent<RectTransform>();
  UiFactory::CreateImage(root, "Backdrop", Vec4(0.1f)).raycastTarget = false;
  RectTransform& panel = UiFactory::CreateRect(root, "Panel");
  panel.Pin(Vec2(0.5f, 0.5f), Vec2(800, 1200));
  panel.scale = 0.9f;
  panel.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
  UiFactory::CreateImage(panel, "PanelFace", Vec4(1));
  int clicks = 0;
  UiButton& play = UiFactory::CreateButton(panel, "Play", Vec4(0, 1, 0, 1), "Play", 60.0f, [&clicks] { ++clicks; });
  play.gameObject().GetComponent<RectTransform>()->Pin(Vec2(0.5f, 0.0f), Vec2(400, 160), Vec2(0, 120));
  play.pressedScale = 0.9f;
  RectTransform& locked = UiFactory::CreateRect(panel, "Locked");
  locked.Pin(Vec2(0.5f, 1.0f), Vec2(600, 200), Vec2(0, -150));
  locked.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
  UiFactory::CreateImage(locked, "LockedFace", Vec4(1, 0, 0, 1));
  RectTransform& viewport = UiFactory::CreateRect(panel, "Viewport");
  viewport.Pin(Vec2(0.5f, 0.5f), Vec2(600, 300));
  UiFactory::CreateImage(viewport, "ViewportFace", Vec4(0.3f));
  UiScrollView& scroll = viewport.gameObject().AddComponent<UiScrollView>();
  RectTransform& content = UiFactory::CreateRect(viewport, "Content");
  content.anchorMin = Vec2(0, 1);
  content.anchorMax = Vec2(1, 1);
  content.pivot = Vec2(0.5f, 1);
  content.sizeDelta = Vec2(0, 900);
  scroll.content = &content;
  for (int i = 0; i < 6; ++i) {
    UiImage& row = UiFactory::CreateImage(content, "Row" + std::to_string(i), Vec4(0.5f));
    row.gameObject().GetComponent<RectTransform>()->Pin(Vec2(0.5f, 1.0f), Vec2(560, 140), Vec2(0, -80.0f - 150.0f * i));
  }
  UiFactory::CreateText(root, "Title", "Velora", 90.0f).gameObject().GetComponent<RectTransform>()->Pin(
      Vec2(0.5f, 1.0f), Vec2(800, 160), Vec2(0, -120));
  h.Run(1);

  // Held on the button for a few frames: its tint and press animation run from the walk.
  const Vec2 at = play.gameObject().GetComponent<RectTransform>()->rect().center();
  const Vec2 atPixels = UiHarness::CanvasToPixels(at);
  h.script.Move(h.frame(), atPixels.x, atPixels.y).Press(h.frame());
  h.Run(4);

  UiFrameReadings out;
  std::vector<RectTransform*> rects;
  root.gameObject().GetComponentsInChildren<RectTransform>(rects);
  for (const RectTransform* rt : rects) {
    const UiRect& r = rt->rect();
    const UiGraphic* graphic = rt->gameObject().GetComponent<UiGraphic>();
    char line[200];
    std::snprintf(line, sizeof line, "%s %.4f %.4f %.4f %.4f x%.4f graphic x%.4f", rt->gameObject().name.c_str(), r.x, r.y,
                  r.width, r.height, rt->laidOutScale(), graphic ? graphic->layoutScale : -1.0f);
    out.rects.emplace_back(line);
  }
  for (int y = 10; y < UiHarness::HEIGHT; y += 40)
    for (int x = 10; x < UiHarness::WIDTH; x += 40) {
      const UiGraphic* hit = h.ui.Raycast(h.scene(), Vec2(UiHarness::WIDTH, UiHarness::HEIGHT), Vec2(x, y));
      out.hits.push_back(hit ? hit->gameObject().name : "");
    }
  out.heldTint = play.gameObject().GetComponent<UiImage>()->tint;
  out.heldScale = play.pressScale();
  out.quads = h.ui.drawList().quadCount();
  return out;
}

}  // namespace

// An outlined text is one quad a glyph: the quad carries its rim's colour and the distance at
// which the field is read a second time (the rim's outer edge, `outlineWidth` out at this size),
// and is grown to hold it. A plain text's quads carry no rim; a shadow stays a copy without one.
TEST(UiBatchTest, AnOutlinedTextIsOneQuadAGlyphCarryingItsRimsColourAndEdge) {
  UiHarness h;
  Canvas& canvas = UiFactory::CreateCanvas(h.scene(), "Canvas");
  RectTransform& root = *canvas.gameObject().GetComponent<RectTransform>();
  UiText& label = UiFactory::CreateText(root, "Label", "Go", 64.0f);
  if (!label.font) GTEST_SKIP() << "the game's font is not installed";
  h.Run(1);
  const UiDrawList& plain = h.ui.drawList();
  ASSERT_EQ(plain.quadCount(), 2u);
  std::vector<UiVertex> inked(plain.vertices().begin(), plain.vertices().end());
  for (const UiVertex& v : inked) EXPECT_EQ(v.outline.w, 0.0f) << "no rim";

  const Vec4 rim(0.08f, 0.11f, 0.2f, 1.0f);
  label.outlineColor = rim;
  label.outlineWidth = 4.0f;
  h.Run(1);
  const UiDrawList& outlined = h.ui.drawList();
  ASSERT_EQ(outlined.quadCount(), 2u) << "one quad a glyph, not nine";
  const auto& v = outlined.vertices();
  // At 64 units on a 540-wide screen (half the reference) a canvas unit is one baked texel: the
  // rim is read 4 texels out.
  const float texelsPerUnit = 64.0f / Font::BAKE_PIXEL_HEIGHT;
  const float expectedEdge = Font::EdgeAt(4.0f * texelsPerUnit);
  for (const UiVertex& vertex : v) {
    EXPECT_EQ(vertex.outline, rim);
    EXPECT_NEAR(vertex.outlineEdge, expectedEdge, 0.01f);
    EXPECT_LT(vertex.outlineEdge, static_cast<float>(Font::EDGE_VALUE) / 255.0f) << "outside the fill's edge";
  }
  // The quad grows to hold the rim: wider than the plain glyph's by the rim on each side.
  const float plainWidth = inked[1].position.x - inked[0].position.x;
  const float outlinedWidth = v[1].position.x - v[0].position.x;
  EXPECT_NEAR(outlinedWidth - plainWidth, 2.0f * 4.0f * 0.5f, 0.6f) << "the rim on both sides, in pixels";

  label.shadowColor = Vec4(0, 0, 0, 0.5f);
  label.shadowDistance = Vec2(0.0f, -4.0f);
  h.Run(1);
  const UiDrawList& shadowed = h.ui.drawList();
  ASSERT_EQ(shadowed.quadCount(), 4u) << "the shadow's copy, then the glyph with its rim";
  EXPECT_EQ(shadowed.vertices()[0].outline.w, 0.0f) << "the shadow is the glyph's alone";
  EXPECT_EQ(shadowed.vertices()[8].outline, rim);
}

TEST(UiBatchTest, ASystemThatSkipsTheDrawListLaysOutAndTakesThePointerAsOneThatBuildsIt) {
  const UiFrameReadings built = ReadUiFrame(UiSystem::DrawList::Built);
  const UiFrameReadings skipped = ReadUiFrame(UiSystem::DrawList::Skipped);
  EXPECT_GT(built.quads, 10u);
  EXPECT_EQ(skipped.quads, 0u) << "nothing is batched";
  EXPECT_EQ(skipped.rects, built.rects);
  EXPECT_EQ(skipped.hits, built.hits);
  EXPECT_EQ(skipped.heldTint, built.heldTint);
  EXPECT_EQ(skipped.heldScale, built.heldScale);
  // The readings are of a real frame: the grid meets the button, a row in the scroll view and
  // the panel, and never the image whose group lets the pointer through.
  for (const char* name : {"Play", "Row0", "PanelFace"})
    EXPECT_NE(std::find(built.hits.begin(), built.hits.end(), name), built.hits.end()) << name;
  EXPECT_EQ(std::find(built.hits.begin(), built.hits.end(), "LockedFace"), built.hits.end());
  EXPECT_EQ(built.heldTint, Vec4(0.78f, 0.78f, 0.78f, 1.0f));
  EXPECT_LT(built.heldScale, 1.0f);
}

TEST(UiBatchTest, SlicedImagesKeepTheirCornersAtAnySizeAndPillsStayRound) {
  UiHarness h;
  Canvas& canvas = UiFactory::CreateCanvas(h.scene(), "Canvas");
  RectTransform& root = *canvas.gameObject().GetComponent<RectTransform>();
  UiImage& panel = UiFactory::CreateImage(root, "Panel", Vec4(1));
  panel.sprite = UiAtlas::Shared().RoundedRect(48.0f);
  panel.type = UiImage::Type::Sliced;
  struct Case {
    const char* name;
    Vec2 size;
    float corner;  // canvas units of each corner part
    size_t quads;  // nine, or the four corners alone when they fill it
  };
  // The mask's border is its radius plus 2 texture pixels: 48 * 66 / 64 canvas units.
  const float corner = 48.0f * static_cast<float>(UiAtlas::MASK_RADIUS + 2) / static_cast<float>(UiAtlas::MASK_RADIUS);
  const Case cases[] = {{"wide", Vec2(800, 300), corner, 9}, {"tall", Vec2(300, 1200), corner, 9},
                        {"smaller than its corners", Vec2(60, 60), 30.0f, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    panel.gameObject().GetComponent<RectTransform>()->Pin(Vec2(0, 0), c.size);
    h.Run(1);
    const UiDrawList& list = h.ui.drawList();
    ASSERT_EQ(list.quadCount(), c.quads);
    // The first quad is the bottom-left corner: `corner` canvas units (half a pixel each at 540 wide).
    const auto& v = list.vertices();
    EXPECT_NEAR(v[1].position.x - v[0].position.x, c.corner * 0.5f, 1e-2f);
    EXPECT_NEAR(v[3].position.y - v[0].position.y, c.corner * 0.5f, 1e-2f);
  }
  // A pill bar's fill keeps both its round caps however little it shows, and shows nothing at 0.
  panel.sprite = UiAtlas::Shared().RoundedRect(1000.0f);
  panel.gameObject().GetComponent<RectTransform>()->Pin(Vec2(0, 0), Vec2(600, 50));
  panel.fillAmount = 0.01f;
  h.Run(1);
  float left = 1e9f, right = -1e9f;
  for (const UiVertex& vertex : h.ui.drawList().vertices()) {
    left = std::min(left, vertex.position.x);
    right = std::max(right, vertex.position.x);
  }
  EXPECT_NEAR(right - left, 50.0f * 0.5f, 0.5f) << "two caps of half the height each";
  panel.fillAmount = 0.0f;
  h.Run(1);
  EXPECT_EQ(h.ui.drawList().quadCount(), 0u);
}

TEST(UiBatchTest, CanvasesDrawBySortingOrderAndGroupsFadeWhatIsUnderThem) {
  UiHarness h;
  Canvas& top = UiFactory::CreateCanvas(h.scene(), "Top", 10);
  Canvas& bottom = UiFactory::CreateCanvas(h.scene(), "Bottom", 0);
  UiFactory::CreateImage(*top.gameObject().GetComponent<RectTransform>(), "T", Vec4(0, 0, 1, 1));
  RectTransform& panel = UiFactory::CreateRect(*bottom.gameObject().GetComponent<RectTransform>(), "Panel");
  panel.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
  RectTransform& inner = UiFactory::CreateRect(panel, "Inner");
  inner.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
  UiFactory::CreateImage(inner, "B", Vec4(1, 0, 0, 0.8f));
  h.Run(1);
  const auto& v = h.ui.drawList().vertices();
  ASSERT_EQ(v.size(), 8u);
  EXPECT_NEAR(v[0].color.w, 0.8f * 0.25f, 1e-5f);  // the bottom canvas first, alphas multiplied
  EXPECT_EQ(v[4].color, Vec4(0, 0, 1, 1));

  // A fully transparent group draws nothing.
  panel.gameObject().GetComponent<CanvasGroup>()->alpha = 0.0f;
  h.Run(1);
  EXPECT_EQ(h.ui.drawList().quadCount(), 1u);
}

TEST(UiBatchTest, FilledImagesShowTheirFractionAndScrollViewsClipTheirContent) {
  UiHarness h;
  Canvas& canvas = UiFactory::CreateCanvas(h.scene(), "Canvas");
  RectTransform& root = *canvas.gameObject().GetComponent<RectTransform>();
  UiImage& bar = UiFactory::CreateImage(root, "Bar", Vec4(1));
  bar.gameObject().GetComponent<RectTransform>()->Pin(Vec2(0, 0), Vec2(400, 40));
  bar.type = UiImage::Type::Filled;
  bar.fillAmount = 0.25f;
  bar.sprite.texture = std::make_shared<UiTexture>(4, 4);
  bar.sprite.uv = UiRect{0.5f, 0.0f, 0.5f, 1.0f};
  h.Run(1);
  {
    const auto& v = h.ui.drawList().vertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[1].position.x - v[0].position.x, 100.0f * 0.5f, 1e-3f);  // 100 canvas units
    EXPECT_NEAR(v[0].uv.x, 0.5f, 1e-5f);
    EXPECT_NEAR(v[1].uv.x, 0.625f, 1e-5f);
  }
  bar.fillOrigin = UiImage::FillOrigin::End;
  bar.fillMethod = UiImage::FillMethod::Vertical;
  UiRect shown, uv;
  bar.FilledPart(UiRect{0, 0, 400, 40}, shown, uv);
  ExpectRect(shown, 0, 30, 400, 10, "top quarter");
  bar.gameObject().SetActive(false);

  // A 300-high viewport at the bottom-left; content 1000 high hanging from its top.
  RectTransform& viewport = UiFactory::CreateRect(root, "Viewport");
  viewport.Pin(Vec2(0, 0), Vec2(500, 300));
  UiScrollView& scroll = viewport.gameObject().AddComponent<UiScrollView>();
  RectTransform& content = UiFactory::CreateRect(viewport, "Content");
  content.anchorMin = Vec2(0, 1);
  content.anchorMax = Vec2(1, 1);
  content.pivot = Vec2(0.5f, 1);
  content.sizeDelta = Vec2(0, 1000);
  scroll.content = &content;
  UiImage& item = UiFactory::CreateImage(content, "Item", Vec4(1));
  item.gameObject().GetComponent<RectTransform>()->Pin(Vec2(0, 1), Vec2(500, 200), Vec2(0, -150));  // half out
  h.Run(1);
  const auto& v = h.ui.drawList().vertices();
  ASSERT_EQ(v.size(), 4u);
  // Canvas y 0..300 is pixels 810..960; the item spans canvas y -50..150, cut at 0.
  float minY = 1e9f, maxY = -1e9f;
  for (const auto& vertex : v) {
    minY = std::min(minY, vertex.position.y);
    maxY = std::max(maxY, vertex.position.y);
  }
  EXPECT_NEAR(minY, 960.0f - 150.0f * 0.5f, 1e-3f);
  EXPECT_NEAR(maxY, 960.0f, 1e-3f);
  EXPECT_NEAR(scroll.ScrollRange(), 700.0f, 1e-3f);
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1.0f, 1e-5f);
  scroll.SetVerticalNormalizedPosition(0.0f);
  EXPECT_NEAR(content.anchoredPosition.y, 700.0f, 1e-3f);
  h.Run(1);
  EXPECT_EQ(h.ui.drawList().quadCount(), 0u);  // scrolled out of the viewport
}

// ---------------------------------------------------------------------------------------------
// Pointer: hit-testing and the widgets' responses, by scripted input.

// Each case runs with the draw list built and skipped (as the headless runner's system skips
// it): the pointer's targets and the widgets' responses must not depend on the batching.
class UiPointerTest : public ::testing::TestWithParam<UiSystem::DrawList> {
 protected:
  void SetUp() override {
    canvas = &UiFactory::CreateCanvas(h.scene(), "Canvas");
    root = canvas->gameObject().GetComponent<RectTransform>();
  }
  UiButton& Button(const std::string& name, const Vec2& at, int& clicks, RectTransform* parent = nullptr) {
    UiButton& b = UiFactory::CreateButton(parent ? *parent : *root, name, Vec4(1), name, 40.0f, [&clicks] { ++clicks; });
    b.gameObject().GetComponent<RectTransform>()->Pin(Vec2(0, 0), Vec2(200, 100), at);
    return b;
  }
  UiHarness h{GetParam()};
  Canvas* canvas = nullptr;
  RectTransform* root = nullptr;
};

TEST_P(UiPointerTest, AButtonClicksOnceWhenPressedAndReleasedOnIt) {
  int clicks = 0;
  Button("Play", Vec2(100, 100), clicks);
  h.Run(1);
  h.TapCanvas(Vec2(150, 150));
  EXPECT_EQ(clicks, 1);
  h.TapCanvas(Vec2(350, 150));  // beside it
  EXPECT_EQ(clicks, 1);
  // Pressed on it, released off it: no click.
  const Vec2 on = UiHarness::CanvasToPixels(Vec2(150, 150));
  const Vec2 off = UiHarness::CanvasToPixels(Vec2(800, 800));
  h.script.Move(h.frame(), on.x, on.y).Press(h.frame()).Move(h.frame() + 1, off.x, off.y).Release(h.frame() + 1);
  h.Run(2);
  EXPECT_EQ(clicks, 1);
  // A caption over the button does not hide it.
  h.TapCanvas(Vec2(200, 150));
  EXPECT_EQ(clicks, 2);
}

TEST_P(UiPointerTest, InteractableAndRaycastSwitchesDecideWhoGetsThePress) {
  int back = 0, front = 0;
  UiButton& under = Button("Under", Vec2(100, 100), back);
  RectTransform& panel = UiFactory::CreateRect(*root, "Panel");
  CanvasGroup& group = panel.gameObject().AddComponent<CanvasGroup>();
  UiButton& over = Button("Over", Vec2(100, 100), front, &panel);
  h.Run(1);
  h.TapCanvas(Vec2(150, 150));
  EXPECT_EQ(front, 1) << "the later sibling lies on top";
  EXPECT_EQ(back, 0);

  group.interactable = false;  // still blocks, clicks nothing
  h.TapCanvas(Vec2(150, 150));
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 0);
  EXPECT_FALSE(UiSystem::Reachable(over));
  EXPECT_EQ(over.gameObject().GetComponent<UiImage>()->tint, over.disabledColor);

  group.blocksRaycasts = false;  // the pointer passes to what is beneath
  h.TapCanvas(Vec2(150, 150));
  EXPECT_EQ(back, 1);

  under.interactable = false;
  h.TapCanvas(Vec2(150, 150));
  EXPECT_EQ(back, 1);

  // A higher canvas above everything takes the press first.
  Canvas& overlay = UiFactory::CreateCanvas(h.scene(), "Overlay", 100);
  UiFactory::CreateImage(*overlay.gameObject().GetComponent<RectTransform>(), "Blocker", Vec4(0, 0, 0, 0.5f));
  under.interactable = true;
  h.TapCanvas(Vec2(150, 150));
  EXPECT_EQ(back, 1);
  overlay.gameObject().SetActive(false);
  h.TapCanvas(Vec2(150, 150));
  EXPECT_EQ(back, 2);
}

TEST_P(UiPointerTest, AButtonSwitchedOffOrDestroyedDuringItsPressDoesNotClick) {
  int clicks = 0;
  UiButton& b = Button("Play", Vec2(100, 100), clicks);
  h.Run(1);
  const Vec2 at = UiHarness::CanvasToPixels(Vec2(150, 150));
  h.script.Move(h.frame(), at.x, at.y).Press(h.frame());
  h.Run(1);
  EXPECT_EQ(b.gameObject().GetComponent<UiImage>()->tint, b.pressedColor);
  b.gameObject().SetActive(false);
  h.Run(1);
  b.gameObject().SetActive(true);
  h.script.Release(h.frame());
  h.Run(1);
  EXPECT_EQ(clicks, 0);

  h.script.Move(h.frame(), at.x, at.y).Press(h.frame());
  h.Run(1);
  h.scene().Destroy(&b.gameObject());
  h.Run(1);
  h.script.Release(h.frame());
  h.Run(1);
  EXPECT_EQ(clicks, 0);
}

TEST_P(UiPointerTest, DraggingAScrollViewMovesItsContentAndClicksNothing) {
  RectTransform& viewport = UiFactory::CreateRect(*root, "Viewport");
  viewport.Pin(Vec2(0, 0), Vec2(600, 400));
  UiFactory::CreateImage(viewport, "Background", Vec4(0.2f));
  UiScrollView& scroll = viewport.gameObject().AddComponent<UiScrollView>();
  scroll.inertia = false;  // the content stays where the finger leaves it
  RectTransform& content = UiFactory::CreateRect(viewport, "Content");
  content.anchorMin = Vec2(0, 1);
  content.anchorMax = Vec2(1, 1);
  content.pivot = Vec2(0.5f, 1);
  content.sizeDelta = Vec2(0, 1000);
  scroll.content = &content;
  int clicks = 0;
  UiButton& item = Button("Item", Vec2(0, 0), clicks, &content);
  item.gameObject().GetComponent<RectTransform>()->Pin(Vec2(0, 1), Vec2(600, 100), Vec2(0, -150));
  h.Run(1);

  // The item spans canvas y 150..250. Drag up by 100 canvas units (50 pixels) from it: the
  // release is still over the item, but a drag clicks nothing.
  const Vec2 start = UiHarness::CanvasToPixels(Vec2(300, 200));
  const uint64_t f = h.frame();
  h.script.Move(f, start.x, start.y).Press(f);
  for (int i = 1; i <= 5; ++i) h.script.Move(f + static_cast<uint64_t>(i), start.x, start.y - 10.0f * static_cast<float>(i));
  h.script.Release(f + 5);
  h.Run(6);
  EXPECT_NEAR(content.anchoredPosition.y, 100.0f, 1e-3f);
  EXPECT_EQ(clicks, 0);

  // Dragging past the end stops at the range.
  const uint64_t g = h.frame();
  h.script.Move(g, start.x, start.y).Press(g).Move(g + 1, start.x, 0.0f).Release(g + 1);
  h.Run(2);
  EXPECT_NEAR(content.anchoredPosition.y, scroll.ScrollRange(), 1e-3f);
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.0f, 1e-5f);
  // A tap (no drag) still clicks what is in the view.
  scroll.SetVerticalNormalizedPosition(1.0f);
  h.Run(1);
  h.TapCanvas(Vec2(300, 200));
  EXPECT_EQ(clicks, 1);
}

TEST_P(UiPointerTest, AHeldButtonPressesInDarkerAndSpringsBackWithinItsReleaseTime) {
  int clicks = 0;
  UiButton& b = Button("Play", Vec2(100, 100), clicks);
  b.pressedScale = 0.94f;
  b.releaseSeconds = 0.12f;
  b.pressedColor = Vec4(0.9f, 0.9f, 0.9f, 1.0f);
  const RectTransform& rect = *b.gameObject().GetComponent<RectTransform>();
  const UiGraphic& face = *b.gameObject().GetComponent<UiGraphic>();
  h.Run(1);
  const Vec2 at = UiHarness::CanvasToPixels(Vec2(200, 150));
  const uint64_t f = h.frame();
  h.script.Move(f, at.x, at.y).Press(f).Release(f + 10);
  h.Run(5);
  EXPECT_FLOAT_EQ(rect.scale, 0.94f) << "pressed in while held";
  EXPECT_EQ(face.tint, Vec4(0.9f, 0.9f, 0.9f, 1.0f)) << "and darker";
  h.Run(6);
  EXPECT_EQ(clicks, 1);
  EXPECT_LT(rect.scale, 1.0f) << "springing back, not snapping";
  h.Run(static_cast<int>(0.12f / UiHarness::FRAME_TIME) + 2);
  EXPECT_FLOAT_EQ(rect.scale, 1.0f);
  EXPECT_EQ(face.tint, Vec4(1.0f));
}

TEST_P(UiPointerTest, AFlickedScrollViewGlidesOnSlowingDownAndAPressHoldsIt) {
  RectTransform& viewport = UiFactory::CreateRect(*root, "Viewport");
  viewport.Pin(Vec2(0, 0), Vec2(600, 400));
  UiFactory::CreateImage(viewport, "Background", Vec4(0.2f));
  UiScrollView& scroll = viewport.gameObject().AddComponent<UiScrollView>();
  RectTransform& content = UiFactory::CreateRect(viewport, "Content");
  content.anchorMin = Vec2(0, 1);
  content.anchorMax = Vec2(1, 1);
  content.pivot = Vec2(0.5f, 1);
  content.sizeDelta = Vec2(0, 4000);
  scroll.content = &content;
  h.Run(1);

  // A quick flick up: 10 pixels a frame, let go while moving.
  const Vec2 start = UiHarness::CanvasToPixels(Vec2(300, 100));
  const uint64_t f = h.frame();
  h.script.Move(f, start.x, start.y).Press(f);
  for (int i = 1; i <= 5; ++i) h.script.Move(f + static_cast<uint64_t>(i), start.x, start.y - 10.0f * static_cast<float>(i));
  h.script.Release(f + 5);
  h.Run(6);
  const float released = content.anchoredPosition.y;
  EXPECT_NEAR(released, 100.0f, 1e-3f);
  EXPECT_GT(scroll.velocity(), 0.0f);
  h.Run(10);
  const float gliding = content.anchoredPosition.y;
  EXPECT_GT(gliding, released) << "it goes on past the release";
  const float speedEarly = scroll.velocity();
  h.Run(10);
  EXPECT_LT(scroll.velocity(), speedEarly) << "and slows down";
  EXPECT_GT(content.anchoredPosition.y, gliding);

  // A finger on it holds it where it is.
  const uint64_t g = h.frame();
  h.script.Move(g, start.x, start.y).Press(g).Release(g + 1);
  h.Run(2);
  const float held = content.anchoredPosition.y;
  EXPECT_EQ(scroll.velocity(), 0.0f);
  h.Run(10);
  EXPECT_NEAR(content.anchoredPosition.y, held, 1e-3f);

  // Left alone it comes to rest, never past the end.
  h.script.Move(h.frame(), start.x, start.y).Press(h.frame());
  for (int i = 1; i <= 3; ++i) h.script.Move(h.frame() + static_cast<uint64_t>(i), start.x, start.y - 60.0f * static_cast<float>(i));
  h.script.Release(h.frame() + 3);
  h.Run(4 + 600);
  EXPECT_EQ(scroll.velocity(), 0.0f);
  EXPECT_LE(content.anchoredPosition.y, scroll.ScrollRange() + 1e-3f);
}

TEST_P(UiPointerTest, AnInputFieldTakesTypedTextWhileFocused) {
  RectTransform& box = UiFactory::CreateRect(*root, "Name");
  box.Pin(Vec2(0, 0), Vec2(500, 100), Vec2(100, 100));
  box.gameObject().AddComponent<UiImage>();
  UiInputField& field = box.gameObject().AddComponent<UiInputField>();
  field.textComponent = &UiFactory::CreateText(box, "Text", "", 40.0f);
  field.placeholder = &UiFactory::CreateText(box, "Placeholder", "Your name", 40.0f);
  field.characterLimit = 5;
  std::vector<std::string> ended;
  field.onEndEdit = [&](const std::string& t) { ended.push_back(t); };
  h.Run(1);

  Input::State().TextInput("ignored");  // typed before focus: nothing happens
  h.Run(1);
  EXPECT_EQ(field.text, "");
  h.TapCanvas(Vec2(200, 150));
  ASSERT_TRUE(field.focused());
  EXPECT_EQ(h.ui.focusedField(), &field);
  // Typed text arrives between the platform's BeginFrame and the frame: feed it directly.
  h.platform.BeginFrame();
  Input::State().TextInput("Rider\xC3\xA9xyz");  // the limit counts characters
  h.engine.Frame(UiHarness::FRAME_TIME);
  h.platform.EndFrame();
  EXPECT_EQ(field.text, "Rider");
  EXPECT_EQ(field.textComponent->text, "Rider|");
  h.platform.BeginFrame();
  Input::State().TextInput("\b\b\n");
  h.engine.Frame(UiHarness::FRAME_TIME);
  h.platform.EndFrame();
  EXPECT_EQ(field.text, "Rid");
  EXPECT_FALSE(field.focused());
  EXPECT_EQ(ended, std::vector<std::string>{"Rid"});

  // A click elsewhere also ends an edit.
  h.TapCanvas(Vec2(200, 150));
  EXPECT_TRUE(field.focused());
  h.TapCanvas(Vec2(900, 1500));
  EXPECT_FALSE(field.focused());
  EXPECT_EQ(ended.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(DrawList, UiPointerTest,
                         ::testing::Values(UiSystem::DrawList::Built, UiSystem::DrawList::Skipped),
                         [](const ::testing::TestParamInfo<UiSystem::DrawList>& info) {
                           return std::string(info.param == UiSystem::DrawList::Built ? "Built" : "Skipped");
                         });

// ---------------------------------------------------------------------------------------------
// World canvases: panels standing in the 3D world, drawn where the camera sees them.

TEST(UiWorldCanvasTest, StandsWhereTheCameraSeesItsObjectShrinksWithDistanceAndDrawsUnderOverlays) {
  Material::SetGlobalFloat(ShaderGlobals::WORLD_CURVATURE, 0.0f);
  UiHarness h;
  GameObject& eye = h.scene().CreateGameObject("Eye");
  Camera& camera = eye.AddComponent<Camera>();
  camera.fieldOfView = 90.0f;  // 48 pixels per world unit 10 ahead on a 960-pixel-high screen
  Canvas& overlay = UiFactory::CreateCanvas(h.scene(), "Overlay", -10);
  UiImage& hud = UiFactory::CreateImage(*overlay.gameObject().GetComponent<RectTransform>(), "Hud", Vec4(0, 1, 0, 1));
  hud.gameObject().GetComponent<RectTransform>()->Pin(Vec2(0, 0), Vec2(100, 100));

  GameObject& panel = h.scene().CreateGameObject("Label");
  RectTransform& rect = panel.AddComponent<RectTransform>();
  rect.sizeDelta = Vec2(200, 100);
  rect.pivot = Vec2(0.5f, 0.0f);
  Canvas& world = panel.AddComponent<Canvas>();
  world.renderMode = Canvas::RenderMode::WorldSpace;
  world.worldScale = 0.01f;
  UiFactory::CreateImage(rect, "Back", Vec4(1, 0, 0, 1));

  struct Case {
    const char* name;
    Vec3 position;
    float curvature;
    float maxScale;
    bool drawn;
    float left, top, right, bottom;  // pixels, origin top-left
  };
  const Case cases[] = {
      // 200 × 100 canvas units of 0.01 at 10 ahead: 96 × 48 pixels standing on the centre.
      {"ahead", Vec3(0, 0, 10), 0.0f, 0.0f, true, 222, 432, 318, 480},
      {"twice as far", Vec3(0, 0, 20), 0.0f, 0.0f, true, 246, 456, 294, 480},
      // A world unit to the right 10 ahead is 48 pixels to the right.
      {"to the right", Vec3(1, 0, 10), 0.0f, 0.0f, true, 270, 432, 366, 480},
      // The curvature bends it down by 0.01 × 10² = 1 unit, as the world around it is drawn.
      {"bent", Vec3(0, 0, 10), 0.01f, 0.0f, true, 222, 480, 318, 528},
      // Near the camera the size stops growing at the cap: 0.3 pixels per canvas unit.
      {"capped", Vec3(0, 0, 2), 0.0f, 0.3f, true, 240, 450, 300, 480},
      {"behind", Vec3(0, 0, -5), 0.0f, 0.0f, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Material::SetGlobalFloat(ShaderGlobals::WORLD_CURVATURE, c.curvature);
    world.maxWorldScaleFactor = c.maxScale;
    panel.transform().SetPosition(c.position);
    h.Run(1);
    const UiDrawList& list = h.ui.drawList();
    ASSERT_EQ(list.quadCount(), c.drawn ? 2u : 1u);
    const auto& v = list.vertices();
    if (c.drawn) {
      // The world panel first, under the overlay whatever their sorting orders.
      EXPECT_EQ(v[0].color, Vec4(1, 0, 0, 1));
      EXPECT_NEAR(v[0].position.x, c.left, 0.01f);
      EXPECT_NEAR(v[0].position.y, c.top, 0.01f);
      EXPECT_NEAR(v[2].position.x, c.right, 0.01f);
      EXPECT_NEAR(v[2].position.y, c.bottom, 0.01f);
    }
    EXPECT_EQ(v[c.drawn ? 4 : 0].color, Vec4(0, 1, 0, 1));
  }
  Material::SetGlobalFloat(ShaderGlobals::WORLD_CURVATURE, 0.0f);
}

TEST(UiWorldCanvasTest, FartherWorldCanvasesDrawFirstAndTextShadowsFadeWithTheirText) {
  UiHarness h;
  h.scene().CreateGameObject("Eye").AddComponent<Camera>();
  auto label = [&](const char* name, float z) -> UiText& {
    GameObject& panel = h.scene().CreateGameObject(name);
    RectTransform& rect = panel.AddComponent<RectTransform>();
    rect.sizeDelta = Vec2(400, 200);
    Canvas& canvas = panel.AddComponent<Canvas>();
    canvas.renderMode = Canvas::RenderMode::WorldSpace;
    panel.AddComponent<CanvasGroup>().alpha = 0.5f;
    panel.transform().SetPosition(Vec3(0, 0, z));
    UiText& text = UiFactory::CreateText(rect, "Text", "1", 100.0f, TextAnchor::MiddleCenter, Vec4(1, 1, 1, 1));
    text.shadowColor = Vec4(0, 0, 0, 0.8f);
    text.shadowDistance = Vec2(10, -10);
    return text;
  };
  label("Near", 10.0f);
  label("Far", 30.0f);
  h.Run(1);
  const auto& v = h.ui.drawList().vertices();
  ASSERT_EQ(h.ui.drawList().quadCount(), 4u);  // a shadow and a glyph each
  // The far label first; its glyphs are smaller on screen.
  const float farWidth = v[6].position.x - v[4].position.x;
  const float nearWidth = v[14].position.x - v[12].position.x;
  EXPECT_NEAR(farWidth * 3.0f, nearWidth, 0.05f);
  // Shadow under the glyph, fading with the group; moved right and down.
  EXPECT_EQ(v[0].color, Vec4(0, 0, 0, 0.4f));
  EXPECT_EQ(v[4].color, Vec4(1, 1, 1, 0.5f));
  EXPECT_GT(v[0].position.x, v[4].position.x);
  EXPECT_GT(v[0].position.y, v[4].position.y);
}
