#pragma once
// A coloured rect, or a sprite region tinted by the colour. A filled image shows only the
// fraction `fillAmount` of itself, from the fill origin along the fill direction: progress
// bars and countdown rings without a second picture.
#include <cstdint>

#include "engine/ui/ui_graphic.hpp"
#include "engine/ui/ui_texture.hpp"

namespace velora {

class UiImage : public ComponentOf<UiImage, UiGraphic> {
 public:
  // Sliced: nine parts, the sprite's border kept at its size (a filled sliced image shows the
  // fraction of its width from the left, never narrower than its two end caps).
  enum class Type : uint8_t { Simple, Filled, Sliced };
  enum class FillMethod : uint8_t { Horizontal, Vertical };
  enum class FillOrigin : uint8_t { Start, End };  // left or bottom / right or top

  UiSprite sprite;  // no texture: plain colour (the UI atlas's white)
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Start;
  float fillAmount = 1.0f;  // 0..1, clamped

  void Populate(UiDrawList& out, const UiRect& rect, const Vec4& color, const UiRect& clip) const override;
  // The part of `rect` and of the sprite's uv that the fill shows.
  void FilledPart(const UiRect& rect, UiRect& shownRect, UiRect& shownUv) const;
};

}  // namespace velora
