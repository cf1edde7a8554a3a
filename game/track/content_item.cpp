/*
 * Collects all ContentItem components below a root, then filters them by their virtual kind(), so
 * a class that keeps the default shows up under Kind::Other.
 */
#include "game/track/content_item.hpp"

#include "engine/scene/game_object.hpp"

namespace velora {

std::vector<ContentItem*> ContentItem::InTree(const GameObject& root, Kind kind) {
  std::vector<ContentItem*> found = root.GetComponentsInChildren<ContentItem>(true);
  std::vector<ContentItem*> out;
  out.reserve(found.size());
  for (ContentItem* item : found)
    if (item->kind() == kind) out.push_back(item);
  return out;
}

}  // namespace velora
