#pragma once
// The one texture the whole UI draws from, so that a frame of screens, texts and icons is a
// handful of draw calls: the game font's glyphs in its left half, and in its right half a white
// block (plain colour), the rounded-rectangle mask that panels, buttons and round badges are
// sliced from, and the icons, packed from their pictures when first asked for.
//
// Icons are SVG text in content/ui/icons/, rasterized at build time into PNGs of ICON_PIXELS
// (the folder the build names); an icon whose picture is missing is logged once and drawn as
// nothing, never as a stand-in letter.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/ui_texture.hpp"

namespace velora {

class UiAtlas {
 public:
  static constexpr int WIDTH = 2048;
  static constexpr int HEIGHT = 1024;
  static constexpr int FONT_REGION = 1024;  // the font's square, at the left
  static constexpr int ICON_PIXELS = 128;
  // The rounded-rectangle mask's corner radius in texture pixels: slicing it at
  // pixelsPerUnit = MASK_RADIUS / radius gives any corner radius in canvas units.
  static constexpr int MASK_RADIUS = 64;

  // The atlas of the running program, made on first use.
  static UiAtlas& Shared();
  // Where the icon pictures are looked for (the build's folder unless set).
  static void SetIconFolder(std::string folder);
  static const std::string& IconFolder();

  const std::shared_ptr<UiTexture>& texture() const { return texture_; }

  // A plain white region: images without a sprite sample it.
  const UiSprite& White() const { return white_; }
  // A white rounded rectangle sliced for corners of `radius` canvas units.
  UiSprite RoundedRect(float radius) const;
  // The icon of that name ("coin", "gem", "gear", ...); an empty sprite (no texture) when its
  // picture is missing.
  UiSprite Icon(std::string_view name);
  // Every icon name that has a picture.
  std::vector<std::string> IconNames() const;

 private:
  UiAtlas();
  // A free spot of w x h pixels in the sprite half (shelf packing); false when full.
  bool Reserve(int w, int h, int& x, int& y);
  UiRect UvOf(int x, int y, int w, int h) const;

  std::shared_ptr<UiTexture> texture_;
  UiSprite white_;
  UiSprite roundedMask_;
  struct IconEntry {
    std::string name;
    UiSprite sprite;
  };
  std::vector<IconEntry> icons_;
  int shelfX_ = FONT_REGION;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
};

}  // namespace velora
