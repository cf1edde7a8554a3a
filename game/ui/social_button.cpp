/*
 * Opens a social page on each press and pays gems for the first visit. Initialize() copies the
 * saved flag into `visited` and shows or hides the reward to match; VisitAndGetCoins() opens the
 * page and, if the visit is new, starts PayoutSequence(), which writes the flag, pays and later
 * releases the button.
 */
#include "game/ui/social_button.hpp"

#include <algorithm>

#include "engine/platform/device.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/currency.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/screens/game_ui_links.hpp"
#include "game/services/orvanta.hpp"

namespace velora {

// Returns a reference into the save data, so assigning to it marks the visit; storing it is a
// separate step. The last return covers values outside the enum.
bool& SocialButton::VisitedFlag(TypeOfSocial type) {
  GameSaveData& save = Var::gameSaveData();
  switch (type) {
    case TypeOfSocial::DrovikFacebook: return save.drovikFacebookVisited;
    case TypeOfSocial::DrovikInstagram: return save.drovikInstagramVisited;
    case TypeOfSocial::MellbrookFacebook: return save.mellbrookFacebookVisited;
    case TypeOfSocial::MellbrookInstagram: return save.mellbrookInstagramVisited;
  }
  return save.drovikFacebookVisited;
}

std::string SocialButton::Address(TypeOfSocial type) {
  const PublisherSettings& settings = Orvanta::settings();
  switch (type) {
    case TypeOfSocial::DrovikFacebook: return settings.drovikFacebookAddress;
    case TypeOfSocial::DrovikInstagram: return settings.drovikInstagramAddress;
    case TypeOfSocial::MellbrookFacebook: return settings.mellbrookFacebookAddress;
    case TypeOfSocial::MellbrookInstagram: return settings.mellbrookInstagramAddress;
  }
  return {};
}

// 25 gems give 2.1 + 0.875 = 2.975 seconds. Amounts below 0 count as 0, and from 40 upwards the
// result stays at 3.5.
float SocialButton::PayoutSeconds(int amount) { return 2.1f + 0.035f * static_cast<float>(std::clamp(amount, 0, 40)); }

void SocialButton::Initialize() {
  // Needs typeOfSocial to be set beforehand, since it selects the flag.
  visited = VisitedFlag(typeOfSocial);
  if (button) button->interactable = true;
  if (coins) coins->SetActive(!visited);
  if (unvisitedImage) unvisitedImage->gameObject().SetActive(!visited);
  if (coinsText) coinsText->text = "+" + std::to_string(Orvanta::gameConfig().gemsForSocialVisit);
}

void SocialButton::VisitAndGetCoins() {
  GameUILinks::Current().ClickFeedback();
  // Comes before the check below, so a page already paid for still opens.
  Device::OpenUrl(Address(typeOfSocial));
  if (visited) return;
  // Set at once in memory, which stops a second payout from starting; the saved flag follows in
  // the sequence.
  visited = true;
  if (button) button->interactable = false;
  const int amount = Orvanta::gameConfig().gemsForSocialVisit;
  // On the state machine's object, so that leaving the screen does not lose the payout.
  if (Component* host = GameUILinks::Current().SequenceHost())
    host->StartSequence(PayoutSequence(amount));
  else
    StartSequence(PayoutSequence(amount));
}

Sequence SocialButton::PayoutSequence(int amount) {
  // Copied before the first wait, so the flag written later belongs to the type held at this
  // point.
  const TypeOfSocial type = typeOfSocial;
  co_await WaitSeconds{PAYOUT_DELAY};
  if (coins) coins->SetActive(false);
  if (unvisitedImage) unvisitedImage->gameObject().SetActive(false);
  // The gems and the visit flag in one save: a game closed during the payout can neither
  // lose the gems nor pay them a second time.
  VisitedFlag(type) = true;
  const int gems = std::max(amount, 0);
  if (payGems) {
    payGems(gems, button ? button->gameObject().GetComponent<RectTransform>() : nullptr);
  } else if (The::gameLogic) {
    The::gameLogic->AddCurrency(Currency::CurrencyType::Gems, gems, true, true);
    GameUILinks::Current().UnhideCurrency(true);
  } else {
    // Without game logic the gems go straight into the save data, and this Save() stores them
    // together with the flag set above.
    Var::gameSaveData().AddCurrency(Currency::CurrencyType::Gems, gems);
    Var::gameSaveData().Save();
  }
  // For 25 gems the button is locked for about 3.1 seconds, counting the delay at the start.
  co_await WaitSeconds{PayoutSeconds(amount)};
  if (button) button->interactable = true;
}

}  // namespace velora
