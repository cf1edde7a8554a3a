#pragma once
// Cross-promotion: another of the publisher's games, offered on the level complete screen. A
// source says what to promote now, or nothing; the facade opens the offer's page in the
// system's browser and records it. Without the publisher's network (headless, offline, tests)
// the stand-in promotes the one page named by the deployment settings, and nothing when that
// address is empty.
#include <optional>
#include <string>

namespace velora {

struct CrossPromotionOffer {
  std::string title;    // the promoted game's name, as the panel shows it
  std::string address;  // its page (http or https)
};

class CrossPromotion {
 public:
  virtual ~CrossPromotion() = default;
  virtual std::optional<CrossPromotionOffer> Current() = 0;
};

// The page of the deployment settings.
class SettingsCrossPromotion : public CrossPromotion {
 public:
  SettingsCrossPromotion(std::string title, std::string address);
  std::optional<CrossPromotionOffer> Current() override;

 private:
  CrossPromotionOffer offer_;
};

}  // namespace velora
