/*
 * Forwards each lookup to the Orvanta facade, adding no state, caching or fallback here.
 */
#include "game/services/orvanta_localized_text.hpp"

#include "game/services/orvanta.hpp"

namespace velora {

std::string OrvantaLocalizedText::GetLocalizedValue(const std::string& key, const std::vector<std::string>& values) {
  return Orvanta::getLocalizedString(key, values);
}

}  // namespace velora
