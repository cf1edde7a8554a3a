#pragma once
// Start-up settings handed to Orvanta::init. The application key and the attribution key are
// deployment settings (PublisherSettings), never literals; they are secrets and are logged
// only masked.
#include <string>

namespace velora {

struct OrvantaConfig {
  std::string appKey;  // the publisher-issued application identifier, short and lower case
  std::string bannerAdUnitId;
  std::string interstitialAdUnitId;
  std::string rewardedAdUnitId;
  std::string attributionKey;  // 32 upper-case letters and digits
};

}  // namespace velora
