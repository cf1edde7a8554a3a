/*
 * Hides the race's animated labels when the screen opens and makes floating gain labels from a
 * template on request. One label at a time is tracked as the current one, and a new gain sends the
 * previous one away. A label with an animator ends its own life through an event from its clip.
 */
#include "game/ui/in_game_screen.hpp"

#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/ui_animator.hpp"
#include "engine/ui/ui_atlas.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/track/velora_initializer.hpp"

namespace velora {
namespace {

const int DISAPPEAR = Animator::StringToHash("Disappear");
const int APPEAR = Animator::StringToHash("Appear");

void HideObjectOf(UiAnimator* animator) {
  if (animator) animator->gameObject().SetActive(false);
}

const char* IconOf(Currency::CurrencyType type) { return type == Currency::CurrencyType::Gems ? "gem" : "coin"; }

}  // namespace

void InGameScreen::Open(bool useAnimation, bool setPreviousMenu) {
  MenuScreen::Open(useAnimation, setPreviousMenu);
  HideObjectOf(congratsAnimator);
  HideObjectOf(multiplierAnimator);
  HideObjectOf(boostTextAnimator);
}

void InGameScreen::CreateCurrencyAddEffect(double value, Currency::CurrencyType currencyType) {
  if (VeloraInitializer::badDevice || !coinAddEffect) return;
  if (currentCoinAddEffect) {
    // An animated label is only told to leave; its own listener destroys it at "Close". Without an
    // animator that event can never come, so the label is destroyed at once.
    if (UiAnimator* animator = currentCoinAddEffect->GetComponent<UiAnimator>())
      animator->animator().SetTrigger(DISAPPEAR);
    else
      scene().Destroy(currentCoinAddEffect);
  }
  GameObject& label = scene().Instantiate(*coinAddEffect, coinAddEffect->transform().parent());
  // Fractions are dropped downwards, so 25.9 reads "+25".
  if (UiText* text = label.GetComponentInChildren<UiText>(true))
    text->text = "+" + std::to_string(static_cast<long long>(std::floor(value)));
  if (UiImage* icon = label.GetComponentInChildren<UiImage>(true)) {
    icon->sprite = UiAtlas::Shared().Icon(IconOf(currencyType));
    // A missing icon switches the image off, leaving the amount alone on the label.
    icon->SetEnabled(icon->sprite.texture != nullptr);
  }
  label.SetActive(true);
  if (UiAnimator* animator = label.GetComponent<UiAnimator>()) {
    // The label removes itself when its clip says it is over.
    GameObject* object = &label;
    animator->animator().AddEventListener([this, object](std::string_view event) {
      if (event != "Close") return;
      // An old label may close after a newer one has taken its place, so the field is cleared only
      // if it still points at this label.
      if (currentCoinAddEffect == object) currentCoinAddEffect = nullptr;
      object->scene().Destroy(object);
    });
    animator->animator().SetTrigger(APPEAR);
  }
  currentCoinAddEffect = &label;
}

}  // namespace velora
