/*
 * Computes positions for a shop list without creating any widgets. A cursor walks down from the
 * start: each non-empty collection places its title, its rows of tiles and the empty slots that
 * complete its last row. The final cursor gives the list's height.
 */
#include "game/shop/shop_layout.hpp"

namespace velora {

ShopLayout ShopLayout::Build(const std::vector<Collection>& collections, const Sizes& sizes, Vec2 start) {
  ShopLayout out;
  Vec2 offset = start;
  // With the default sizes x0 is 20 - 2 * 250 = -480, so the columns start at -480, -230, 20 and
  // 270, and the last one ends at 480.
  const Vec2 gap = sizes.gapOffset;
  // Four columns centred on 0 for elements anchored at their left edge.
  const float x0 = 0.5f * gap.x - 2.0f * (sizes.tile.x + gap.x);
  for (const Collection& collection : collections) {
    if (collection.visibleItems <= 0) continue;
    // Title: centred, one gap below the cursor.
    out.elements.push_back(Element{Kind::Title, collection.name, -1, Vec2(0.0f, offset.y - gap.y)});
    offset.x = 0.0f;
    offset.y -= sizes.titleHeight + gap.y;

    int c = 0;
    for (int i = 0; i < collection.visibleItems; ++i) {
      // Wraps before placing a tile, not after, so a full last row leaves c at 4 and gets no empty
      // slots.
      if (c > COLUMNS - 1) {
        offset.y -= sizes.tile.y + gap.y;
        c = 0;
      }
      offset.x = (sizes.tile.x + gap.x) * static_cast<float>(c);
      ++c;
      out.elements.push_back(Element{Kind::Tile, collection.name, i, Vec2(x0 + offset.x, offset.y)});
    }
    float lastHeight = sizes.tile.y;
    for (int i = 0; i < COLUMNS - c; ++i) {
      offset.x = (sizes.emptySlot.x + gap.x) * static_cast<float>(c + i);
      out.elements.push_back(Element{Kind::EmptySlot, collection.name, -1, Vec2(x0 + offset.x, offset.y)});
      lastHeight = sizes.emptySlot.y;
    }
    // With default sizes, five tiles from y = 0 give rows at -100 and -380, three empty slots, a
    // cursor at -660 and a list height of 1310.
    offset.y -= lastHeight + gap.y;
  }
  out.cursor = offset;
  out.listHeight = LIST_BASE_HEIGHT - offset.y;
  return out;
}

}  // namespace velora
