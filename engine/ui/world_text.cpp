/*
 * Turns a string into flat mesh geometry by scanning the font's atlas and laying a quad over each
 * horizontal run of ink. Rebuild passes the component's fields to BuildMesh, which splits and
 * measures the lines, walks a pen along each and hands the visible glyphs to AddGlyph; the mesh
 * then goes to the object's MeshRenderer. Layout is done in baked pixels and scaled to world units
 * as quads are added. Awake and SetText rebuild; a field written directly shows at the next
 * rebuild.
 */
#include "engine/ui/world_text.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/shader_globals.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/font.hpp"

namespace velora {
namespace {

// A baked texel is ink from the glyph's outline inwards (the font's texels are distances).
constexpr uint8_t INK_ALPHA = Font::EDGE_VALUE;

void AddQuad(Mesh& mesh, const Vec2& min, const Vec2& max, float z, const Vec4& color) {
  // Taken before the corners are pushed, so the indices address this quad's own vertices: the
  // third quad of a mesh starts at 8.
  const uint32_t base = static_cast<uint32_t>(mesh.positions.size());
  const Vec3 corners[4] = {{min.x, min.y, z}, {min.x, max.y, z}, {max.x, max.y, z}, {max.x, min.y, z}};
  for (const Vec3& corner : corners) {
    mesh.positions.push_back(corner);
    mesh.normals.emplace_back(0.0f, 0.0f, -1.0f);
    mesh.colors.push_back(color);
  }
  const uint32_t order[6] = {0, 1, 2, 0, 2, 3};
  for (uint32_t i : order) mesh.indices.push_back(base + i);
}

std::vector<std::string> SplitLines(const std::string& text) {
  // Starting with one line means empty text still gives one empty line, and "a\n" gives two;
  // BuildMesh counts them all in the block's height.
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n')
      lines.emplace_back();
    else
      lines.back().push_back(c);
  }
  return lines;
}

// Must add up the same advances and kernings as the pen walk in BuildMesh, or lines drift off
// centre. The cast through unsigned char keeps a byte above 127 from sign-extending into a huge
// codepoint.
float LineWidth(const Font& font, const std::string& line) {
  float width = 0.0f;
  for (size_t i = 0; i < line.size(); ++i) {
    const uint32_t c = static_cast<unsigned char>(line[i]);
    width += font.GetGlyph(c).advance;
    if (i + 1 < line.size()) width += font.Kerning(c, static_cast<unsigned char>(line[i + 1]));
  }
  return width;
}

// The glyph's ink as horizontal runs of baked pixels, placed at `pen` (baked pixels, y up) and
// scaled by `scale` into world units.
void AddGlyph(Mesh& mesh, const Font& font, const Font::Glyph& glyph, const Vec2& pen, float scale, const Vec4& color) {
  const UiTexture& atlas = *font.atlas();
  const int w = atlas.width();
  const int h = atlas.height();
  const int px0 = static_cast<int>(glyph.uv.xMin() * static_cast<float>(w) + 0.5f);
  const int px1 = static_cast<int>(glyph.uv.xMax() * static_cast<float>(w) + 0.5f);
  // Rows run down while v runs up, so the top row comes from yMax: with h 100, v 0.7 to 0.9 gives
  // rows 10 to 30. Adding 0.5 rounds to the nearest texel, since the cast truncates.
  const int py0 = static_cast<int>((1.0f - glyph.uv.yMax()) * static_cast<float>(h) + 0.5f);
  const int py1 = static_cast<int>((1.0f - glyph.uv.yMin()) * static_cast<float>(h) + 0.5f);
  if (px1 <= px0 || py1 <= py0) return;
  const float cellW = (glyph.x1 - glyph.x0) / static_cast<float>(px1 - px0);
  const float cellH = (glyph.y1 - glyph.y0) / static_cast<float>(py1 - py0);
  const std::vector<uint8_t>& pixels = atlas.pixels();
  for (int row = py0; row < py1; ++row) {
    const float top = pen.y + glyph.y1 - static_cast<float>(row - py0) * cellH;
    int runStart = -1;
    // Goes one column past the glyph so that a run touching its right edge is closed too; `col <
    // px1` is tested first, so that extra column is never read. With px1 8 and ink in columns 5 to
    // 7, the run closes at 8 and spans three cells.
    for (int col = px0; col <= px1; ++col) {
      const bool ink = col < px1 && pixels[(static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(col)) * 4 + 3] >= INK_ALPHA;
      if (ink && runStart < 0) runStart = col;
      if (!ink && runStart >= 0) {
        const float left = pen.x + glyph.x0 + static_cast<float>(runStart - px0) * cellW;
        const float right = pen.x + glyph.x0 + static_cast<float>(col - px0) * cellW;
        AddQuad(mesh, Vec2(left, top - cellH) * scale, Vec2(right, top) * scale, 0.0f, color);
        runStart = -1;
      }
    }
  }
}

}  // namespace

Mesh WorldText::BuildMesh(const Font& font, const std::string& text, float lineHeight, const Vec4& color,
                          const Vec4& plateColor, float platePadding) {
  Mesh mesh;
  mesh.name = "WorldText";
  const float bakedLine = font.ascent() + font.descent() + font.lineGap();
  // Also guards the division below; the caller gets a named mesh without geometry.
  if (bakedLine <= 0.0f || lineHeight <= 0.0f) return mesh;
  const float scale = lineHeight / bakedLine;
  const std::vector<std::string> lines = SplitLines(text);
  // The block's middle on the origin: the first baseline an ascent below its top.
  const float blockHeight = bakedLine * static_cast<float>(lines.size());
  float widest = 0.0f;
  for (size_t l = 0; l < lines.size(); ++l) {
    const float width = LineWidth(font, lines[l]);
    widest = std::max(widest, width);
    // With ascent 8, a baked line of 10 and two lines, the block is 20 high and the baselines fall
    // at 2 and -8.
    Vec2 pen(-0.5f * width, 0.5f * blockHeight - font.ascent() - bakedLine * static_cast<float>(l));
    const std::string& line = lines[l];
    for (size_t i = 0; i < line.size(); ++i) {
      const uint32_t c = static_cast<unsigned char>(line[i]);
      const Font::Glyph& glyph = font.GetGlyph(c);
      if (glyph.visible) {
        font.Ink(c);  // its ink is read from the atlas
        AddGlyph(mesh, font, glyph, pen, scale, color);
      }
      pen.x += glyph.advance;
      if (i + 1 < line.size()) pen.x += font.Kerning(c, static_cast<unsigned char>(line[i + 1]));
    }
  }
  // Text without width gets no plate. At line height 0.1 and padding 0.5 the plate reaches 0.05
  // world units past the block on each side.
  if (platePadding > 0.0f && widest > 0.0f) {
    const Vec2 half(0.5f * widest * scale + platePadding * lineHeight, 0.5f * blockHeight * scale + platePadding * lineHeight);
    // Behind the ink by a sliver of a line, so depth keeps the letters in front.
    AddQuad(mesh, -half, half, 0.02f * lineHeight, plateColor);
  }
  mesh.RecalculateBounds();
  return mesh;
}

void WorldText::Awake() { Rebuild(); }

void WorldText::SetText(const std::string& newText) {
  text = newText;
  Rebuild();
}

void WorldText::Rebuild() {
  MeshRenderer* renderer = gameObject().GetComponent<MeshRenderer>();
  if (!renderer) renderer = &gameObject().AddComponent<MeshRenderer>();
  const std::shared_ptr<Font> font = Font::Default();
  if (!font) {
    renderer->mesh = nullptr;
    return;
  }
  // A new mesh each time, never an edit of the old one, which stays intact for whoever still
  // shares it.
  renderer->mesh = std::make_shared<const Mesh>(BuildMesh(*font, text, lineHeight, color, plateColor, platePadding));
  // A material set beforehand is kept, and the one made here is reused by later rebuilds.
  if (!renderer->sharedMaterial) {
    // Unlit, two-sided and over everything of the scene's: a caption, not a thing in the world.
    auto material = std::make_shared<Material>("WorldText", "Unlit");
    material->SetFloat(ShaderGlobals::CULL, 0.0f);
    material->renderQueue = ShaderGlobals::OVERLAY_QUEUE;
    renderer->sharedMaterial = material;
  }
}

}  // namespace velora
