#pragma once
// Text that stands in the 3D world (a caption held in front of a camera): the font's baked
// glyphs turned into flat geometry, one quad per run of covered pixels, on a plate of its own
// colour, so the scene renderer draws it like any other mesh and any camera picture holds it.
// Lines are split at '\n' and centred on the object's origin, facing -z (towards a camera
// whose child it is).
#include <string>

#include "engine/core/math.hpp"
#include "engine/render/mesh.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class Font;

class WorldText : public ComponentOf<WorldText> {
 public:
  std::string text;
  float lineHeight = 0.1f;  // world units from one line's baseline to the next
  Vec4 color{1.0f};
  Vec4 plateColor{0.12f, 0.16f, 0.29f, 1.0f};
  float platePadding = 0.5f;  // around the text, in line heights; 0: no plate

  // Replaces the text and rebuilds the mesh of the object's MeshRenderer (added when missing).
  void SetText(const std::string& newText);

  // The geometry of `text` in `font`: glyph runs at z 0, the plate just behind them.
  static Mesh BuildMesh(const Font& font, const std::string& text, float lineHeight, const Vec4& color,
                        const Vec4& plateColor, float platePadding);

 protected:
  void Awake() override;

 private:
  void Rebuild();
};

}  // namespace velora
