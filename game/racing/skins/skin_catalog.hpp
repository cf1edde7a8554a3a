#pragma once
// Where the item lookups read their lists: the running level's resource registry, or, before
// any level is loaded (the save's start-up migration, tools), the authored content itself.
#include "game/track/resource_manager.hpp"

namespace velora {

using SkinCatalog = ResourceManager::Skins;

struct CurrentSkins {
  // The registry's lists when a level is loaded and they hold skins, else the authored ones
  // (loaded on first use; empty, with the error logged, when the content is bad).
  static const SkinCatalog& Get();
};

}  // namespace velora
