/*
 * Converts between 8-bit RGBA pixels in memory and PNG bytes, and moves those bytes to and from
 * storage. Writing checks the pixel buffer, encodes it through the stb writer into a byte vector
 * and hands that to an atomic file write. Reading tries the in-place RGBA decoder first and falls
 * back to stb's general decoder when that yields nothing. Decoding reports failure as an empty
 * optional, encoding as an empty vector. Pixels are packed without row padding, so a row takes
 * width * 4 bytes throughout.
 */
#include "engine/render/image.hpp"

#include <algorithm>
#include <cstdlib>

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
// Adding 0.5 before the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5,
// cut to 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Callback for the stb writer: `context` is the vector EncodePng passed in, and each block is
// appended in the order it arrives.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

// Red lands in the highest byte, so opaque red reads as 0xFF0000FF. The coordinates are not
// checked here; the caller keeps them inside the picture.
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
  // Stopping at half the height swaps each pair of rows once; with 5 rows, 0 trades with 4, 1 with
  // 3, and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    auto a = rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row);
    auto b = rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height - 1 - y) * row);
    std::swap_ranges(a, a + static_cast<std::ptrdiff_t>(row), b);
  }
}

std::vector<uint8_t> Image::EncodePng() const {
  std::vector<uint8_t> out;
  // A buffer shorter than the dimensions claim would make the writer read past its end, so it too
  // gives an empty result, which WritePng treats as failure.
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

namespace {

uint32_t BigEndian32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) | (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// Picks the neighbour nearest to a + b - c, ties going to a, then b. For a = 10, b = 20, c = 15
// the estimate is 15, so c wins.
uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes the rows' filters in place: `rows` holds each row's filter byte and its bytes, and
// each row ends up at y * rowBytes, behind where it was read, so nothing is read after it was
// overwritten. False on an unknown filter.
bool Unfilter(uint8_t* rows, size_t rowBytes, size_t height) {
  constexpr size_t PIXEL = 4;
  for (size_t y = 0; y < height; ++y) {
    const uint8_t filter = rows[y * (rowBytes + 1)];
    const uint8_t* in = rows + y * (rowBytes + 1) + 1;
    uint8_t* out = rows + y * rowBytes;
    // The row above is already unfiltered and moved to its final place, which is why rows must be
    // handled top to bottom.
    const uint8_t* up = y > 0 ? rows + (y - 1) * rowBytes : nullptr;
    for (size_t x = 0; x < rowBytes; ++x) {
      // The filters work per channel, so the left neighbour is four bytes back, taken from the
      // finished output. Neighbours outside the picture count as 0.
      const int a = x >= PIXEL ? out[x - PIXEL] : 0;
      const int b = up ? up[x] : 0;
      const int c = up && x >= PIXEL ? up[x - PIXEL] : 0;
      const uint8_t value = in[x];
      switch (filter) {
        case 0: out[x] = value; break;
        // The cast keeps the sum modulo 256, as PNG filters require: 250 + 10 gives 4.
        case 1: out[x] = static_cast<uint8_t>(value + a); break;
        case 2: out[x] = static_cast<uint8_t>(value + b); break;
        case 3: out[x] = static_cast<uint8_t>(value + ((a + b) >> 1)); break;
        case 4: out[x] = static_cast<uint8_t>(value + Paeth(a, b, c)); break;
        default: return false;
      }
    }
  }
  return true;
}

}  // namespace

std::optional<Image> Image::DecodeRgba8Png(const std::vector<uint8_t>& bytes) {
  static const uint8_t SIGNATURE[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  // 25 bytes is a whole IHDR chunk: 13 of data plus 12 of length, type and checksum.
  if (bytes.size() < 8 + 25 || !std::equal(SIGNATURE, SIGNATURE + 8, bytes.begin())) return std::nullopt;
  size_t at = 8;
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> compressed;
  bool header = false, end = false;
  while (!end && at + 12 <= bytes.size()) {
    const uint32_t length = BigEndian32(&bytes[at]);
    // The loop condition guarantees at + 12 fits, so this subtraction cannot wrap.
    if (length > bytes.size() - at - 12) return std::nullopt;
    const uint8_t* type = &bytes[at + 4];
    const uint8_t* data = &bytes[at + 8];
    if (std::equal(type, type + 4, "IHDR")) {
      if (length != 13) return std::nullopt;
      width = BigEndian32(data);
      height = BigEndian32(data + 4);
      // 8 bits, colour with alpha, the one compression and filter method, no interlacing.
      if (data[8] != 8 || data[9] != 6 || data[10] != 0 || data[11] != 0 || data[12] != 0) return std::nullopt;
      header = true;
    } else if (std::equal(type, type + 4, "IDAT")) {
      // The image data is one zlib stream that may be split over several chunks, so the pieces are
      // joined before inflating.
      compressed.insert(compressed.end(), data, data + length);
    } else if (std::equal(type, type + 4, "IEND")) {
      end = true;
    } else if (!(type[0] & 0x20)) {
      return std::nullopt;  // a critical chunk this reader does not know (a palette)
    }
    at += 12 + length;
  }
  // At this limit the filtered size is 65537 * 16384 = 1073758208, which still fits the int the
  // inflater takes.
  constexpr uint32_t MAX_SIDE = 1u << 14;
  if (!header || !end || width == 0 || height == 0 || width > MAX_SIDE || height > MAX_SIDE || compressed.empty())
    return std::nullopt;
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  const size_t filtered = (rowBytes + 1) * height;
  Image image;
  image.rgba.resize(filtered);
  const int inflated = stbi_zlib_decode_buffer(reinterpret_cast<char*>(image.rgba.data()), static_cast<int>(filtered),
                                               reinterpret_cast<const char*>(compressed.data()),
                                               static_cast<int>(compressed.size()));
  // Unfilter runs only when the inflated size matches exactly, so it never works on missing rows.
  if (inflated != static_cast<int>(filtered) || !Unfilter(image.rgba.data(), rowBytes, height)) return std::nullopt;
  // Drops the tail left by the removed filter bytes, one per row: a 2x2 picture shrinks from 18
  // bytes to 16.
  image.rgba.resize(rowBytes * height);
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  return image;
}

std::optional<Image> Image::DecodePng(const std::vector<uint8_t>& bytes) {
  if (std::optional<Image> image = DecodeRgba8Png(bytes)) return image;
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds, so the result matches the w * h * 4 bytes
  // Image allocates.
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
