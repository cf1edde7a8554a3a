// Checks that a PNG is a real picture and not one flat colour, for the picture tests:
//   velora_pngcheck FILE [--width W --height H] [--min-colors N] [--max-dominant FRACTION]
// Prints the size, the number of distinct colours and the share of the most common one.
#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "engine/core/command_line.hpp"
#include "engine/render/image.hpp"

using namespace velora;

int main(int argc, char** argv) {
  CommandLine commandLine({
      {"width", CommandLine::Kind::Integer, "expected width in pixels"},
      {"height", CommandLine::Kind::Integer, "expected height in pixels"},
      {"min-colors", CommandLine::Kind::Integer, "fewest distinct colours (default 16)"},
      {"max-dominant", CommandLine::Kind::Number, "largest share of the most common colour (default 0.9)"},
  });
  if (!commandLine.Parse(argc, argv) || commandLine.positional().size() != 1) {
    std::fprintf(stderr, "pngcheck: %s\n%s", commandLine.error().c_str(), commandLine.Usage("velora_pngcheck FILE").c_str());
    return 2;
  }
  const std::string& path = commandLine.positional().front();
  const auto image = Image::LoadPng(path);
  if (!image || image->empty()) {
    std::fprintf(stderr, "pngcheck: %s is missing or not a PNG\n", path.c_str());
    return 1;
  }
  std::unordered_map<uint32_t, long> counts;
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) ++counts[image->PixelRGBA(x, y)];
  long dominant = 0;
  for (const auto& [color, count] : counts) dominant = std::max(dominant, count);
  const double share = static_cast<double>(dominant) / (static_cast<double>(image->width) * image->height);
  std::printf("pngcheck: %s %dx%d, %zu colours, most common %.1f%%\n", path.c_str(), image->width, image->height,
              counts.size(), 100.0 * share);

  bool ok = true;
  if (commandLine.Has("width") && image->width != commandLine.GetInt("width")) {
    std::fprintf(stderr, "pngcheck: width %d, expected %lld\n", image->width, static_cast<long long>(commandLine.GetInt("width")));
    ok = false;
  }
  if (commandLine.Has("height") && image->height != commandLine.GetInt("height")) {
    std::fprintf(stderr, "pngcheck: height %d, expected %lld\n", image->height, static_cast<long long>(commandLine.GetInt("height")));
    ok = false;
  }
  if (static_cast<int64_t>(counts.size()) < commandLine.GetInt("min-colors", 16)) {
    std::fprintf(stderr, "pngcheck: too few colours: the frame is (nearly) flat\n");
    ok = false;
  }
  if (share > commandLine.GetNumber("max-dominant", 0.9)) {
    std::fprintf(stderr, "pngcheck: one colour covers %.1f%% of the frame\n", 100.0 * share);
    ok = false;
  }
  return ok ? 0 : 1;
}
