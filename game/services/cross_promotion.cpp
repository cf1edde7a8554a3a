#include "game/services/cross_promotion.hpp"

#include <utility>

#include "engine/platform/device.hpp"

namespace velora {

SettingsCrossPromotion::SettingsCrossPromotion(std::string title, std::string address)
    : offer_{std::move(title), std::move(address)} {}

std::optional<CrossPromotionOffer> SettingsCrossPromotion::Current() {
  // Only a web page goes to the browser; an empty address switches the panel off.
  if (offer_.title.empty() || !Device::IsWebAddress(offer_.address)) return std::nullopt;
  return offer_;
}

}  // namespace velora
