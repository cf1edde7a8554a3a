#pragma once
// A TrueType font baked once into a glyph atlas (Latin-1) at BAKE_PIXEL_HEIGHT as signed
// distance fields: a texel holds how far it lies from the glyph's outline (EDGE_VALUE on it,
// more inside, DISTANCE_TEXELS of falloff each way), so the UI's shader draws a sharp edge at
// any size, from a 36-unit caption to a 200-unit title on a 1080-wide phone. The game's font is not shipped with it: it is found at run
// time through VELORA_FONT or the system's installed Comfortaa.
//
// Loading reads the metrics and gives every glyph its place in the atlas; a glyph's field is
// drawn there ("inked") only when a text first shows it, or ahead of that in a frame's spare
// time (InkAhead). Fields take about a millisecond each, and making all of them at load held
// the loading screen's first frame back by a quarter of a second.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ui_texture.hpp"


namespace velora {

class UiAtlas;

class Font {
 public:
  static constexpr float BAKE_PIXEL_HEIGHT = 64.0f;
  // Deep enough for a text's rim to be read from the field: a 5-unit outline on 48-unit text
  // lies almost 7 texels out.
  static constexpr int DISTANCE_TEXELS = 9;
  static constexpr unsigned char EDGE_VALUE = 128;
  // How far out a text's rim may be read (in the field's texels; the rest is its smoothing).
  static constexpr float OUTLINE_TEXELS = DISTANCE_TEXELS - 1.5f;
  // The field's value (0..1, as the texture's alpha) `texels` outside a glyph's outline.
  static constexpr float EdgeAt(float texels) {
    return (static_cast<float>(EDGE_VALUE) - texels * static_cast<float>(EDGE_VALUE) / DISTANCE_TEXELS) / 255.0f;
  }
  // Texels around a glyph's ink that are drawn too, so the smoothed edge is not cut.
  static constexpr float DRAW_MARGIN_TEXELS = 2.0f;
  static constexpr const char* FONT_VARIABLE = "VELORA_FONT";
  // Where Debian's fonts-comfortaa puts the game's font.
  static constexpr const char* SYSTEM_FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

  struct Glyph {
    // Quad relative to the pen on the baseline, in baked pixels, y up.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The ink's box (the field's margin of distances lies around it).
    UiRect uv;  // in the atlas, v up
    float advance = 0.0f;
    bool visible = false;
  };

  // Null with `error` set when the file cannot be read or is not a font. The glyphs go into a
  // texture of their own, or into the font square of `atlas` (the UI's shared texture).
  static std::shared_ptr<Font> Load(const std::string& path, std::string& error, UiAtlas* atlas = nullptr);
  // The game's font: VELORA_FONT when set, else the system's Comfortaa, in the shared UI
  // atlas. Loaded once; null (logged once) when neither is there.
  static std::shared_ptr<Font> Default();
  // The path Default() reads.
  static std::string DefaultPath();

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The glyph of a code point; unknown ones give '?'. Its metrics and place in the atlas
  // only: the texels are there once it is inked.
  const Glyph& GetGlyph(uint32_t codepoint) const;
  // Draws the glyph's field into its place in the atlas (and marks the atlas changed) unless
  // it is there already. Whatever draws or reads a glyph's texels calls this first.
  void Ink(uint32_t codepoint) const;
  bool Inked(uint32_t codepoint) const;
  // Inks glyphs no text has asked for yet, in code point order, until `seconds` have passed
  // (at least one glyph per call). False once every glyph is inked.
  bool InkAhead(double seconds) const;
  // Glyphs with a field that are not inked yet.
  int uninkedCount() const;
  // Extra advance between two code points, in baked pixels (kerning).
  float Kerning(uint32_t left, uint32_t right) const;
  // Above and below the baseline (descent positive) and the gap between lines, in baked pixels.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineGap() const { return lineGap_; }
  const std::shared_ptr<UiTexture>& atlas() const { return atlas_; }

 private:
  Font();
  struct Impl;
  // Holds the font file and what is not inked yet: inking fills the atlas as a cache of the
  // fields, so it is allowed through a const font.
  std::unique_ptr<Impl> impl_;
  std::vector<Glyph> glyphs_;
  std::shared_ptr<UiTexture> atlas_;
  float ascent_ = 0.0f;
  float descent_ = 0.0f;
  float lineGap_ = 0.0f;
};

}  // namespace velora
