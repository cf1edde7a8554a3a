/*
 * Looks up a prop skin by type, treating a null entry like a missing one.
 */
#include "game/track/environment.hpp"

namespace velora {

const PropSkin* Environment::PropGraphics::GetByType(PropType type, const PropGraphics* defaults) const {
  if (type == PropType::Unique) return nullptr;
  const auto it = skins.find(type);
  if (it != skins.end() && it->second) return it->second;
  // The nested call gets no defaults, so the fallback goes one step deep and cannot loop.
  if (defaults && defaults != this) return defaults->GetByType(type, nullptr);
  return nullptr;
}

}  // namespace velora
