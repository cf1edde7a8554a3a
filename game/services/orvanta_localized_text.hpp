#pragma once
// The facade's localized-text component, for callers that look texts up by a computed key
// (the shop's collection titles).
#include <string>
#include <vector>

namespace velora {

class OrvantaLocalizedText {
 public:
  // The same answer as Orvanta::getLocalizedString.
  static std::string GetLocalizedValue(const std::string& key, const std::vector<std::string>& values = {});
};

}  // namespace velora
