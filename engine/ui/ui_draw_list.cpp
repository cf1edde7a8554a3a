/*
 * Clips each rect in canvas units, converts what is left to pixels at once and appends it to flat
 * arrays. SetCanvas must therefore come before the quads it applies to, and the order of the Add
 * calls is the drawing order.
 */
#include "engine/ui/ui_draw_list.hpp"

namespace velora {

void UiDrawList::Clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  models_.clear();
}

void UiDrawList::AddModel(const UiModelView& view, const UiRect& rect, float alpha, const UiRect& clip) {
  if (alpha <= 0.0f || rect.empty()) return;
  const UiRect cut = UiRect::Intersect(rect, clip);
  if (cut.empty()) return;
  // Canvas y runs up, pixels down: the rect's top edge is its max y.
  const auto toPixels = [&](const UiRect& r) {
    return UiRect{r.x * scale_, screenHeight_ - (r.y + r.height) * scale_, r.width * scale_, r.height * scale_};
  };
  // The null texture matches no quad's, so the next AddQuad opens a new batch and lands after the
  // model even if its texture is the same as before.
  batches_.push_back(UiDrawBatch{nullptr, static_cast<uint32_t>(indices_.size()), 0, static_cast<int>(models_.size())});
  // Keeps the view's address, so the view must outlive the use of this list.
  models_.push_back(UiModelSlot{&view, toPixels(rect), toPixels(cut), alpha});
}

void UiDrawList::AddQuad(const UiTexture& texture, const UiRect& rect, const UiRect& uv, const Vec4& color,
                         const UiRect& clip, const UiOutline& outline) {
  if (color.w <= 0.0f || rect.empty()) return;
  const UiRect cut = UiRect::Intersect(rect, clip);
  if (cut.empty()) return;
  // The uv shrinks with the rect, in proportion.
  const auto uvAt = [&](const Vec2& p) {
    // If the left half of a rect is cut away, t runs from 0.5 to 1 and the quad shows the right
    // half of its uv.
    const Vec2 t = (p - rect.min()) / rect.size();
    return uv.min() + t * uv.size();
  };
  const Vec2 lo = cut.min();
  const Vec2 hi = cut.max();
  // Top left, top right, bottom right, bottom left: the index pattern below makes two triangles
  // that share the diagonal from the first corner to the third.
  const Vec2 corners[4] = {Vec2(lo.x, hi.y), Vec2(hi.x, hi.y), Vec2(hi.x, lo.y), Vec2(lo.x, lo.y)};
  const auto base = static_cast<uint32_t>(vertices_.size());
  for (const Vec2& c : corners)
    vertices_.push_back(
        UiVertex{Vec2(c.x * scale_, screenHeight_ - c.y * scale_), uvAt(c), color, outline.color, outline.edge});
  if (batches_.empty() || batches_.back().texture != &texture)
    batches_.push_back(UiDrawBatch{&texture, static_cast<uint32_t>(indices_.size()), 0});
  for (const uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
  batches_.back().indexCount += 6;
}

}  // namespace velora
