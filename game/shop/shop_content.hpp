#pragma once
// The shop's scene data ("content/shop/shop.json"): the collection order of each tab, the
// sizes of tiles, titles and gaps, each tab's camera framing (the try-on view), icon and lock,
// the riders of the emote tab and how fast the tiles' models turn. Bad data throws the
// content error naming the file and the field.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "game/world/camera_orientation.hpp"

namespace velora {

struct ShopContent {
  static constexpr const char* FILE = "shop/shop.json";

  enum class CategoryType { Vehicle = 0, CharSkin = 1, Emote = 2 };  // ShopScreen.CategoryType

  struct Tab {
    CategoryType category = CategoryType::Vehicle;
    std::string icon;
    bool locked = false;
    CameraOrientation camera;
  };

  std::vector<std::string> vehicleCollectionOrder;
  std::vector<std::string> skinCollectionOrder;
  Vec2 tile{210.0f, 360.0f};
  Vec2 emptySlot{210.0f, 360.0f};
  float titleHeight = 80.0f;
  Vec2 gapOffset{40.0f, 20.0f};
  float modelHeight = 190.0f;  // the top part of a tile the item's model turns in
  std::vector<Tab> tabs;
  std::vector<std::string> emoteRiders;
  float itemTurnSpeed = 35.0f;

  // The shipped file, read once (throws ContentError when it is bad).
  static const ShopContent& Get();
  // Parses `json` as the file `file` would hold it.
  static ShopContent Parse(const std::string& file, const std::string& json);
  static const char* CategoryName(CategoryType type);
};

}  // namespace velora
