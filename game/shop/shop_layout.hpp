#pragma once
// Where a shop tab puts its elements: for each collection with a visible item, its title,
// then its tiles four to a row, the last row filled up with empty slots; the list's height
// follows. Positions are the anchored positions of elements anchored at their top-left,
// relative to the list's top centre (x right, y up, so rows go down into negative y).
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace velora {

struct ShopLayout {
  static constexpr int COLUMNS = 4;
  // The list's height beyond the last row: 650 − the cursor's final y.
  static constexpr float LIST_BASE_HEIGHT = 650.0f;

  enum class Kind { Title, Tile, EmptySlot };
  struct Element {
    Kind kind = Kind::Tile;
    std::string collection;
    int item = -1;  // index into the collection's visible items (tiles only)
    Vec2 position{0.0f};
  };
  struct Collection {
    std::string name;
    int visibleItems = 0;
  };
  struct Sizes {
    Vec2 tile{210.0f, 260.0f};
    Vec2 emptySlot{210.0f, 260.0f};
    float titleHeight = 80.0f;
    Vec2 gapOffset{40.0f, 20.0f};
  };

  std::vector<Element> elements;  // in creation order
  Vec2 cursor{0.0f};              // the layout cursor when done
  float listHeight = 0.0f;

  // Lays the collections out from `start` (the cursor's first value: (0, 0), or below an
  // offer at the list's top).
  static ShopLayout Build(const std::vector<Collection>& collections, const Sizes& sizes, Vec2 start = Vec2(0.0f));
};

}  // namespace velora
