#pragma once
// The rating screen, shown once per installation after a race when the prompt is due: five
// stars to tap, then "Rate us" (the store page opens only for more stars than the
// configuration's `rate_us_stars`) or "No thanks", which fades in a while after the first star.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/ui/ui_texture.hpp"
#include "game/screens/menu_screen.hpp"

namespace velora {

class CanvasGroup;
class GameObject;
class RectTransform;
class UiButton;
class UiImage;
class RateUsScreen;

// One of the five stars.
class Star : public ComponentOf<Star> {
 public:
  UiImage* myImage = nullptr;
};

class StarController : public ComponentOf<StarController> {
 public:
  std::vector<Star*> stars;
  // The three looks of a star.
  UiSprite pressedStar;
  UiSprite emptyStar;
  UiSprite fullStar;
  int lastStarIndex = 0;  // 1-based; 0 before the first press
  RateUsScreen* screen = nullptr;

  void StarPressed(Star& star);
  // Every star empty again.
  void Clear();
};

class RateUsScreen : public ComponentOf<RateUsScreen, MenuScreen> {
 public:
  static constexpr float NO_THANKS_DELAY = 2.0f;
  static constexpr float NO_THANKS_STEP = 0.05f;
  static constexpr float THANK_YOU_SECONDS = 1.7f;
  static const int CLOSE_THANK_YOU_TRIGGER;

  UiButton* rateUsButton = nullptr;
  CanvasGroup* noThanksButton = nullptr;
  RectTransform* loveTheGame = nullptr;
  std::vector<RectTransform*> stars;
  StarController* starController = nullptr;
  GameObject* ratingContent = nullptr;  // the heading, the stars and the buttons
  GameObject* thankYou = nullptr;       // shown after "Rate us" until the screen closes
  int starCount = 0;
  bool starTriggered = false;

  void Open(bool useAnimation, bool setPreviousMenu) override;
  // The back key declines, as "No thanks" does.
  void Back(bool waitForAnimation) override;

  void StarPressed(int count);
  void RateButton();
  void NoThanksButton();
  void Continue();
  // Whether the store page opens for this many stars (more than the configured number).
  static bool OpensStore(int stars);

 private:
  Sequence NoThanksFadeIn();
  Sequence ThankYouSequence();
  void SetButtonsInteractable(bool interactable);
};

}  // namespace velora
