/*
 * Picks a skin from this environment first, then from the defaults; the second lookup is given no
 * further defaults, so it ends there.
 */
#include "game/world/environment.hpp"

namespace velora {

const PropSkin* Environment::PropGraphics::GetByType(Prop::PropType type, const PropGraphics* defaults) const {
  if (type == Prop::PropType::Unique) return nullptr;
  const auto it = skins.find(type);
  if (it != skins.end() && it->second) return it->second;
  if (defaults && defaults != this) return defaults->GetByType(type, nullptr);
  return nullptr;
}

}  // namespace velora
