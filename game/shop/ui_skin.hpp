#pragma once
// One entry of a shop list: the item's template, its tile picture and its name.
#include <string>
#include <utility>

#include "engine/render/texture.hpp"
#include "game/racing/skins/inventory_item.hpp"

namespace velora {

struct UISkin {
  const InventoryItem* item = nullptr;
  TexturePtr previewImage;
  std::string name;

  UISkin(const InventoryItem* item_, std::string name_, TexturePtr previewImage_)
      : item(item_), previewImage(std::move(previewImage_)), name(std::move(name_)) {}

  // The collection's name ("Classic"); its lower-case form is the shop's title key.
  std::string GetCollectionName() const { return item ? InventoryItem::CollectionName(item->collectionType) : ""; }
};

}  // namespace velora
