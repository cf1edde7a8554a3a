// Checks that a PNG is a real picture and not one flat colour, for the picture tests:
//   velora_pngcheck FILE [--width W --height H] [--min-colors N] [--max-dominant FRACTION]
//                   [--color R,G,B[;R,G,B...] --min-share FRACTION [--tolerance T]]
// Prints the size, the number of distinct colours and the share of the most common one. With
// --color it also checks that the lower half of the frame (where the track lies in front of
// the camera) shows that colour, or any of the colours listed, on at least FRACTION of its
// pixels (the track's own colour and its speed lanes', say). Light and fog change a
// surface's brightness, so a pixel counts when its colour, scaled to its brightest channel,
// is within T (default 0.12) of the colour scaled the same way. With --sharp-region it checks
// that the strong edges inside that rect (big text, say) are crisp: a rise or fall of
// brightness of a third of the range or more, along a row, done within two pixels, as a glyph
// drawn at its size is and a small bake stretched to it is not.
//                   [--sharp-region X,Y,W,H --min-sharp FRACTION]
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "engine/core/command_line.hpp"
#include "engine/render/image.hpp"

using namespace velora;

namespace {
using Rgb = std::array<double, 3>;

bool ParseRgb(const std::string& text, Rgb& out) {
  std::stringstream in(text);
  char comma1 = 0, comma2 = 0;
  in >> out[0] >> comma1 >> out[1] >> comma2 >> out[2];
  if (!in || comma1 != ',' || comma2 != ',') return false;
  for (double c : out)
    if (c < 0.0 || c > 1.0) return false;
  return std::max({out[0], out[1], out[2]}) > 0.0;
}

Rgb Chroma(const Rgb& c) {
  const double top = std::max({c[0], c[1], c[2]});
  if (top <= 0.0) return {0.0, 0.0, 0.0};
  return {c[0] / top, c[1] / top, c[2] / top};
}

// R,G,B;R,G,B...: one colour or more.
bool ParseColors(const std::string& text, std::vector<Rgb>& out) {
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ';')) {
    Rgb color{};
    if (!ParseRgb(item, color)) return false;
    out.push_back(color);
  }
  return !out.empty();
}

// Share of the lower half's pixels whose chroma is within `tolerance` of one of `colors`'
// chromas, per channel.
double LowerHalfShare(const Image& image, const std::vector<Rgb>& colors, double tolerance) {
  std::vector<Rgb> targets;
  for (const Rgb& color : colors) targets.push_back(Chroma(color));
  long matching = 0, total = 0;
  for (int y = image.height / 2; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint32_t p = image.PixelRGBA(x, y);
      const Rgb c = Chroma({static_cast<double>((p >> 24) & 0xff) / 255.0, static_cast<double>((p >> 16) & 0xff) / 255.0,
                            static_cast<double>((p >> 8) & 0xff) / 255.0});
      bool near = false;
      for (const Rgb& target : targets) {
        bool nearThis = true;
        for (size_t i = 0; i < 3; ++i) nearThis = nearThis && std::abs(c[i] - target[i]) <= tolerance;
        near = near || nearThis;
      }
      matching += near ? 1 : 0;
      ++total;
    }
  }
  return total > 0 ? static_cast<double>(matching) / static_cast<double>(total) : 0.0;
}
// Edges along the rows of `region` whose brightness changes by at least a third of the range
// in one direction: how many there are, and how many take at most two pixels to do it.
struct Edges {
  long strong = 0;
  long crisp = 0;
};

Edges RowEdges(const Image& image, int x0, int y0, int w, int h) {
  constexpr int STRONG = 96;     // of 255: an edge of text against its outline or backdrop
  constexpr int SIGNIFICANT = 12;  // a step that is part of an edge, not noise
  constexpr int CRISP_PIXELS = 2;
  Edges edges;
  std::vector<int> row;
  for (int y = std::max(0, y0); y < std::min(image.height, y0 + h); ++y) {
    row.clear();
    for (int x = std::max(0, x0); x < std::min(image.width, x0 + w); ++x) {
      const uint32_t p = image.PixelRGBA(x, y);
      row.push_back(static_cast<int>((((p >> 24) & 0xff) * 299 + ((p >> 16) & 0xff) * 587 + ((p >> 8) & 0xff) * 114) / 1000));
    }
    size_t x = 0;
    while (x + 1 < row.size()) {
      const int step = row[x + 1] - row[x];
      if (std::abs(step) < SIGNIFICANT) {
        ++x;
        continue;
      }
      const int sign = step > 0 ? 1 : -1;
      const size_t start = x;
      while (x + 1 < row.size() && (row[x + 1] - row[x]) * sign >= SIGNIFICANT) ++x;
      if (std::abs(row[x] - row[start]) >= STRONG) {
        ++edges.strong;
        if (x - start <= CRISP_PIXELS) ++edges.crisp;
      }
    }
  }
  return edges;
}

bool ParseRegion(const std::string& text, int (&out)[4]) {
  std::stringstream in(text);
  char c1 = 0, c2 = 0, c3 = 0;
  in >> out[0] >> c1 >> out[1] >> c2 >> out[2] >> c3 >> out[3];
  if (in.fail() || c1 != ',' || c2 != ',' || c3 != ',') return false;
  in >> std::ws;
  return in.eof() && out[2] > 0 && out[3] > 0;
}
}  // namespace

int main(int argc, char** argv) {
  CommandLine commandLine({
      {"width", CommandLine::Kind::Integer, "expected width in pixels"},
      {"height", CommandLine::Kind::Integer, "expected height in pixels"},
      {"min-colors", CommandLine::Kind::Integer, "fewest distinct colours (default 16)"},
      {"max-dominant", CommandLine::Kind::Number, "largest share of the most common colour (default 0.9)"},
      {"color", CommandLine::Kind::Text, "R,G,B (0..1), or several split by ;: colours the lower half must show (the track's)"},
      {"min-share", CommandLine::Kind::Number, "with --color: least share of the lower half in that colour"},
      {"tolerance", CommandLine::Kind::Number, "with --color: per-channel chroma tolerance (default 0.12)"},
      {"sharp-region", CommandLine::Kind::Text, "X,Y,W,H pixels from the top-left: a rect whose strong edges must be crisp"},
      {"min-sharp", CommandLine::Kind::Number, "with --sharp-region: least share of crisp edges (default 0.45)"},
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
  if (commandLine.Has("color")) {
    std::vector<Rgb> colors;
    if (!ParseColors(commandLine.GetString("color"), colors)) {
      std::fprintf(stderr, "pngcheck: --color should be R,G,B (or several, split by ;) with components 0..1, not all 0\n");
      return 2;
    }
    const double lower = LowerHalfShare(*image, colors, commandLine.GetNumber("tolerance", 0.12));
    const double needed = commandLine.GetNumber("min-share", 0.2);
    std::printf("pngcheck: the colour covers %.1f%% of the lower half\n", 100.0 * lower);
    if (lower < needed) {
      std::fprintf(stderr, "pngcheck: the colour covers %.1f%% of the lower half, expected at least %.1f%%: the track is not in view\n",
                   100.0 * lower, 100.0 * needed);
      ok = false;
    }
  }
  if (commandLine.Has("sharp-region")) {
    int r[4] = {0, 0, 0, 0};
    if (!ParseRegion(commandLine.GetString("sharp-region"), r)) {
      std::fprintf(stderr, "pngcheck: --sharp-region should be X,Y,W,H in pixels, with W and H above 0\n");
      return 2;
    }
    const Edges edges = RowEdges(*image, r[0], r[1], r[2], r[3]);
    const double crisp = edges.strong > 0 ? static_cast<double>(edges.crisp) / static_cast<double>(edges.strong) : 0.0;
    const double needed = commandLine.GetNumber("min-sharp", 0.45);
    std::printf("pngcheck: %ld strong edges in the region, %.0f%% of them crisp\n", edges.strong, 100.0 * crisp);
    if (edges.strong == 0 || crisp < needed) {
      std::fprintf(stderr, "pngcheck: %.0f%% of the region's %ld strong edges are crisp, expected at least %.0f%%: its text is soft\n",
                   100.0 * crisp, edges.strong, 100.0 * needed);
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
