#include "engine/render/image.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/storage/storage.hpp"

// The one place the stb image code is compiled; it is third-party C and warns at our levels.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace velora {
namespace {
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

uint32_t Image::PixelRGBA(int x, int y) const {
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return (uint32_t(rgba[i]) << 24) | (uint32_t(rgba[i + 1]) << 16) | (uint32_t(rgba[i + 2]) << 8) | rgba[i + 3];
}

void Image::SetPixel(int x, int y, const Vec4& color) {
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  rgba[i] = ToByte(color.x);
  rgba[i + 1] = ToByte(color.y);
  rgba[i + 2] = ToByte(color.z);
  rgba[i + 3] = ToByte(color.w);
}

void Image::FlipVertically() {
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height / 2; ++y) {
    auto a = rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row);
    auto b = rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height - 1 - y) * row);
    std::swap_ranges(a, a + static_cast<std::ptrdiff_t>(row), b);
  }
}

std::vector<uint8_t> Image::EncodePng() const {
  std::vector<uint8_t> out;
  if (empty() || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return out;
  stbi_write_png_to_func(AppendBytes, &out, width, height, 4, rgba.data(), width * 4);
  return out;
}

bool Image::WritePng(const std::string& path) const {
  const std::vector<uint8_t> png = EncodePng();
  if (png.empty()) {
    Log::Error("Image: nothing to write to " + path + " (empty picture)");
    return false;
  }
  const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
  if (!Storage::WriteTextAtomic(path, bytes)) {
    Log::Error("Image: could not write " + path);
    return false;
  }
  return true;
}

std::optional<Image> Image::DecodePng(const std::vector<uint8_t>& bytes) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) return std::nullopt;
  Image image(w, h);
  std::copy(pixels, pixels + image.rgba.size(), image.rgba.begin());
  stbi_image_free(pixels);
  return image;
}

std::optional<Image> Image::LoadPng(const std::string& path) {
  const std::optional<std::string> text = Storage::ReadText(path);
  if (!text) return std::nullopt;
  return DecodePng(std::vector<uint8_t>(text->begin(), text->end()));
}

}  // namespace velora
