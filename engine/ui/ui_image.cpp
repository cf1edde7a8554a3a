/*
 * Turns an image into one quad, or into nine when it is sliced. Simple and filled images go
 * through FilledPart, which trims the rect and the uv together; sliced ones work out their own
 * fill from the width and then go to AddSliced. Clipping and the dropping of empty parts are left
 * to the draw list.
 */
#include "engine/ui/ui_image.hpp"

#include <algorithm>

#include "engine/ui/ui_atlas.hpp"

namespace velora {
namespace {

// The nine parts of `rect` and of `uv` for a border of `border` canvas units (left, bottom,
// right, top) and `uvBorder` in uv units; corners shrink evenly when the rect is too small.
void AddSliced(UiDrawList& out, const UiTexture& texture, const UiRect& rect, const UiRect& uv, Vec4 border,
               Vec4 uvBorder, const Vec4& color, const UiRect& clip) {
  const float sx = border.x + border.z > rect.width && border.x + border.z > 0.0f ? rect.width / (border.x + border.z) : 1.0f;
  const float sy = border.y + border.w > rect.height && border.y + border.w > 0.0f ? rect.height / (border.y + border.w) : 1.0f;
  // One factor for both axes keeps the corners in proportion: borders of 20 + 20 on a rect 30 wide
  // give 0.75, so each becomes 15. uvBorder is not scaled, so the whole corner picture still
  // shows, only smaller.
  const float s = std::min(sx, sy);
  border *= s;
  const float xs[4] = {rect.xMin(), rect.xMin() + border.x, rect.xMax() - border.z, rect.xMax()};
  const float ys[4] = {rect.yMin(), rect.yMin() + border.y, rect.yMax() - border.w, rect.yMax()};
  const float us[4] = {uv.xMin(), uv.xMin() + uvBorder.x, uv.xMax() - uvBorder.z, uv.xMax()};
  const float vs[4] = {uv.yMin(), uv.yMin() + uvBorder.y, uv.yMax() - uvBorder.w, uv.yMax()};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      const UiRect part = UiRect::FromMinMax(Vec2(xs[i], ys[j]), Vec2(xs[i + 1], ys[j + 1]));
      const UiRect partUv = UiRect::FromMinMax(Vec2(us[i], vs[j]), Vec2(us[i + 1], vs[j + 1]));
      out.AddQuad(texture, part, partUv, color, clip);
    }
  }
}

}  // namespace

void UiImage::FilledPart(const UiRect& rect, UiRect& shownRect, UiRect& shownUv) const {
  shownRect = rect;
  shownUv = sprite.uv;
  if (type != Type::Filled) return;
  const float f = std::clamp(fillAmount, 0.0f, 1.0f);
  const bool fromEnd = fillOrigin == FillOrigin::End;
  if (fillMethod == FillMethod::Horizontal) {
    // Rect and uv shrink by the same fraction, so the picture is uncovered rather than squeezed. A
    // width of 200 filled to 0.25 from the end leaves 50, starting at 150.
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
  const UiSprite& shown = sprite.texture ? sprite : UiAtlas::Shared().White();
  if (type == Type::Sliced && sprite.texture) {
    // A zero or negative value counts as 1, which keeps the division below valid.
    const float ppu = sprite.pixelsPerUnit > 0.0f ? sprite.pixelsPerUnit : 1.0f;
    const Vec4 border = sprite.border / ppu;
    UiRect filled = rect;
    if (fillAmount < 1.0f) {
      if (fillAmount <= 0.0f) return;
      // The end caps as the rect's height shrinks them: a pill's are half its height each.
      const float capsHigh = border.y + border.w;
      // With borders of 33 on all sides and a height of 40, the caps take 66 * 40 / 66 = 40. A bar
      // 200 wide then stays 40 wide at 5%, instead of 10, and is 100 wide at 50%.
      const float caps = (border.x + border.z) * (capsHigh > rect.height && capsHigh > 0.0f ? rect.height / capsHigh : 1.0f);
      filled.width = std::max(rect.width * fillAmount, std::min(rect.width, caps));
    }
    const float tw = static_cast<float>(sprite.texture->width());
    const float th = static_cast<float>(sprite.texture->height());
    // Taken from the border in texture pixels, before pixelsPerUnit, as uv depends on the
    // texture's size alone.
    const Vec4 uvBorder(sprite.border.x / tw, sprite.border.y / th, sprite.border.z / tw, sprite.border.w / th);
    AddSliced(out, *sprite.texture, filled, sprite.uv, border, uvBorder, c, clip);
    return;
  }
  UiRect shownRect, uv;
  FilledPart(rect, shownRect, uv);
  // The sprite's uv means nothing on the atlas, so the white patch is used whole and the fill
  // shows in the rect only.
  if (!sprite.texture) uv = shown.uv;
  out.AddQuad(*shown.texture, shownRect, uv, c, clip);
}

}  // namespace velora
