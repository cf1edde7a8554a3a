#include "engine/ui/ui_image.hpp"

#include <algorithm>

namespace velora {

void UiImage::FilledPart(const UiRect& rect, UiRect& shownRect, UiRect& shownUv) const {
  shownRect = rect;
  shownUv = sprite.uv;
  if (type != Type::Filled) return;
  const float f = std::clamp(fillAmount, 0.0f, 1.0f);
  const bool fromEnd = fillOrigin == FillOrigin::End;
  if (fillMethod == FillMethod::Horizontal) {
    shownRect.width = rect.width * f;
    shownUv.width = sprite.uv.width * f;
    if (fromEnd) {
      shownRect.x = rect.xMax() - shownRect.width;
      shownUv.x = sprite.uv.xMax() - shownUv.width;
    }
  } else {
    shownRect.height = rect.height * f;
    shownUv.height = sprite.uv.height * f;
    if (fromEnd) {
      shownRect.y = rect.yMax() - shownRect.height;
      shownUv.y = sprite.uv.yMax() - shownUv.height;
    }
  }
}

void UiImage::Populate(UiDrawList& out, const UiRect& rect, const Vec4& c, const UiRect& clip) const {
  UiRect shown, uv;
  FilledPart(rect, shown, uv);
  const UiTexture& texture = sprite.texture ? *sprite.texture : *UiTexture::White();
  out.AddQuad(texture, shown, uv, c, clip);
}

}  // namespace velora
