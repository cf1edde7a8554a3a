/*
 * Takes a star count, then leads to the main menu in one of two ways: an answer, which shows the
 * thanks for a while, or a refusal, which goes at once. A tap on a star passes from StarController
 * to the screen, which keeps the count and unlocks the buttons. starTriggered and the rate
 * button's interactable flag together tell whether the player has chosen stars and has answered.
 * The timed steps after a tap run on the shared sequence host if there is one, otherwise on the
 * screen itself.
 */
#include "game/ui/rate_us_screen.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/platform/device.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/anim/animator.hpp"
#include "engine/ui/ui_animator.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/var.hpp"
#include "game/screens/game_ui_links.hpp"
#include "game/services/orvanta.hpp"
#include "game/ui/main_menu.hpp"

namespace velora {

void StarController::StarPressed(Star& star) {
  const auto found = std::find(stars.begin(), stars.end(), &star);
  if (found == stars.end()) return;
  const size_t pressed = static_cast<size_t>(found - stars.begin());
  for (size_t i = 0; i < stars.size(); ++i) {
    if (!stars[i]->myImage) continue;
    // With the third star pressed, index 2, stars 0 and 1 are full, star 2 gets the pressed look
    // and the rest are empty.
    stars[i]->myImage->sprite = i < pressed ? fullStar : i == pressed ? pressedStar : emptyStar;
  }
  lastStarIndex = static_cast<int>(pressed) + 1;
  if (screen) screen->StarPressed(lastStarIndex);
}

void StarController::Clear() {
  for (Star* star : stars)
    if (star->myImage) star->myImage->sprite = emptyStar;
  lastStarIndex = 0;
}

const int RateUsScreen::CLOSE_THANK_YOU_TRIGGER = Animator::StringToHash("CloseThankYou");

bool RateUsScreen::OpensStore(int count) { return count > Orvanta::gameConfig().rate_us_stars; }

void RateUsScreen::Open(bool useAnimation, bool setPreviousMenu) {
  GameSaveData& save = Var::gameSaveData();
  if (save.showedRateUs) return;
  // Shrunk before the base class opens the screen, so that nothing appears at full size before
  // growing in.
  if (loveTheGame) loveTheGame->scale = 0.0f;
  for (RectTransform* star : stars) star->scale = 0.0f;
  MenuScreen::Open(useAnimation, setPreviousMenu);
  GameUILinks::Current().HideCurrency(false);
  if (rateUsButton) rateUsButton->gameObject().SetActive(false);
  if (noThanksButton) {
    noThanksButton->alpha = 0.0f;
    noThanksButton->interactable = false;
  }
  if (starController) starController->Clear();
  if (ratingContent) ratingContent->SetActive(true);
  if (thankYou) thankYou->SetActive(false);
  starCount = 0;
  starTriggered = false;
  SetButtonsInteractable(true);
  // Marked on showing rather than on answering, so leaving the application here does not bring the
  // prompt back.
  save.showedRateUs = true;
  save.Save();
  Orvanta::showCustomRateAppPopup();
  // The heading and the stars grow in one after the other.
  StartSequence([](RateUsScreen& screen) -> Sequence {
    // The screen comes in as a parameter, not a capture: the lambda object is gone after this
    // statement while the coroutine runs on over later frames.
    constexpr float GROW_SECONDS = 0.24f;
    constexpr float STAGGER_SECONDS = 0.06f;
    std::vector<RectTransform*> parts;
    if (screen.loveTheGame) parts.push_back(screen.loveTheGame);
    for (RectTransform* star : screen.stars) parts.push_back(star);
    // For a heading and five stars this is 0.24 + 6 * 0.06 = 0.6 seconds; the last part starts at
    // 0.3 and is done at 0.54, so the final pass leaves each at scale 1.
    const float total = GROW_SECONDS + STAGGER_SECONDS * static_cast<float>(parts.size());
    for (float t = 0.0f;; t += Time::unscaledDeltaTime()) {
      for (size_t i = 0; i < parts.size(); ++i) {
        const float k = std::clamp((t - STAGGER_SECONDS * static_cast<float>(i)) / GROW_SECONDS, 0.0f, 1.0f);
        // An overshoot that settles, like the screens' own opening.
        const float back = 1.70158f;
        // u runs from -1 to 0: the scale is 0 at the start, about 1.09 halfway and exactly 1 at
        // the end.
        const float u = k - 1.0f;
        parts[i]->scale = 1.0f + (back + 1.0f) * u * u * u + back * u * u;
      }
      if (t >= total) break;
      co_await WaitFrame{};
    }
  }(*this));
}

void RateUsScreen::StarPressed(int count) {
  GameUILinks::Current().ClickFeedback();
  starCount = count;
  if (rateUsButton) rateUsButton->gameObject().SetActive(true);
  // Later taps only change the count; a second fade would add to the same alpha.
  if (starTriggered) return;
  starTriggered = true;
  if (noThanksButton) noThanksButton->interactable = true;
  // On the state machine's object: the fade goes on whatever happens to this screen.
  if (Component* host = GameUILinks::Current().SequenceHost())
    host->StartSequence(NoThanksFadeIn());
  else
    StartSequence(NoThanksFadeIn());
}

Sequence RateUsScreen::NoThanksFadeIn() {
  CanvasGroup* group = noThanksButton;
  if (!group) co_return;
  co_await WaitSeconds{NO_THANKS_DELAY};
  float t = 0.0f;
  while (t < 1.0f) {
    t = std::min(1.0f, t + Time::deltaTime());
    // t itself grows, so the fade speeds up: with frames of 0.02 seconds, alpha goes 0.02, 0.06,
    // 0.12 and is full after ten steps.
    group->alpha = std::min(1.0f, group->alpha + t);
    co_await WaitSeconds{NO_THANKS_STEP};
  }
}

void RateUsScreen::SetButtonsInteractable(bool interactable) {
  if (rateUsButton) rateUsButton->interactable = interactable;
  // Turning off always applies; turning on waits for the first star, so Open must clear
  // starTriggered before it calls this.
  if (noThanksButton && (!interactable || starTriggered)) noThanksButton->interactable = interactable;
}

void RateUsScreen::RateButton() {
  GameUILinks::Current().ClickFeedback();
  // Locks out a second tap and makes Back do nothing until ThankYouSequence closes the screen.
  SetButtonsInteractable(false);
  if (OpensStore(starCount)) Device::OpenUrl(Orvanta::settings().StorePageAddress());
  if (Component* host = GameUILinks::Current().SequenceHost())
    host->StartSequence(ThankYouSequence());
  else
    StartSequence(ThankYouSequence());
}

Sequence RateUsScreen::ThankYouSequence() {
  // The stars give way to the thanks while the screen waits to close: the screen's clip
  // shrinks them away and pops the thanks in; without it they swap at once.
  if (thankYou) thankYou->SetActive(true);
  if (animator && animator->animator().HasParameter(CLOSE_THANK_YOU_TRIGGER))
    animator->animator().SetTrigger(CLOSE_THANK_YOU_TRIGGER);
  else if (ratingContent)
    ratingContent->SetActive(false);
  co_await WaitSeconds{THANK_YOU_SECONDS};
  Continue();
}

void RateUsScreen::NoThanksButton() {
  GameUILinks::Current().ClickFeedback();
  Continue();
}

void RateUsScreen::Back(bool /*waitForAnimation*/) {
  // Once answered the screen is only waiting to close.
  if (rateUsButton && !rateUsButton->interactable && starTriggered) return;
  Continue();
}

void RateUsScreen::Continue() {
  Close(false);
  if (MainMenu* menu = MenuScreen::FindMenuScreen<MainMenu>()) menu->Open(true, true);
}

}  // namespace velora
