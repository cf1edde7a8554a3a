#pragma once
// An 8-bit RGBA picture, rows top to bottom. Written and read as PNG through engine/storage.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace velora {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}

  bool empty() const { return width <= 0 || height <= 0; }
  // Colour at (x, y), x from the left, y from the top.
  uint32_t PixelRGBA(int x, int y) const;
  void SetPixel(int x, int y, const Vec4& color);
  void FlipVertically();

  std::vector<uint8_t> EncodePng() const;
  // False (and an error logged naming the path) when the picture is empty or the file could
  // not be written.
  bool WritePng(const std::string& path) const;
  static std::optional<Image> DecodePng(const std::vector<uint8_t>& bytes);
  // What DecodePng does first: an 8-bit RGBA picture without interlacing (the game's own) is
  // inflated straight into the picture's pixels and unfiltered there, so a 2048x1024 sky
  // needs its 8 MB while it decodes, where the general decoder holds the inflated rows and
  // the picture apart and hands over a copy (24 MB at once). Null for any other kind of PNG
  // or a damaged one, which DecodePng then gives to the general decoder.
  static std::optional<Image> DecodeRgba8Png(const std::vector<uint8_t>& bytes);
  static std::optional<Image> LoadPng(const std::string& path);
};

}  // namespace velora
