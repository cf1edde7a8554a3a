#pragma once
// A button of the social screen: opens the studio's or the publisher's page on one network
// (addresses from the deployment settings, through the platform's browser) at every press,
// and the first time pays `gemsForSocialVisit` gems, once per installation. While the payout
// runs the button takes no presses, so a quick second tap pays nothing more.
#include <functional>
#include <string>

#include "engine/scene/component.hpp"

namespace velora {

class RectTransform;
class UiButton;
class UiImage;
class UiText;
class GameObject;

class SocialButton : public ComponentOf<SocialButton> {
 public:
  enum class TypeOfSocial { DrovikFacebook = 0, DrovikInstagram = 1, MellbrookFacebook = 2, MellbrookInstagram = 3 };
  static constexpr float PAYOUT_DELAY = 0.15f;

  UiButton* button = nullptr;
  UiImage* unvisitedImage = nullptr;
  GameObject* coins = nullptr;  // the reward label's object
  UiText* coinsText = nullptr;
  TypeOfSocial typeOfSocial = TypeOfSocial::DrovikFacebook;
  bool visited = false;

  void Initialize();
  void VisitAndGetCoins();

  // The saved visit flag of a network, and its page.
  static bool& VisitedFlag(TypeOfSocial type);
  static std::string Address(TypeOfSocial type);
  // Seconds the payout holds the button: 2.1 + 0.035 per gem, counting at most 40.
  static float PayoutSeconds(int amount);
  // Pays `amount` gems and saves at once, flying them from `from` into the wallet's counter;
  // the scene wiring fills it with the currency display's reward burst. Unset (no display):
  // the gems are paid and saved without a flight.
  static inline std::function<void(int amount, RectTransform* from)> payGems;

 private:
  Sequence PayoutSequence(int amount);
};

}  // namespace velora
