#pragma once
// The screen the UI root opens for the race: its animated labels (congratulations, multiplier,
// boost) start hidden, and it shows the floating gain label ("+25" with the currency's icon)
// when a collection streak ends, for flip rewards and at a bonus level's finish.
#include "game/core/currency.hpp"
#include "game/screens/menu_screen.hpp"

namespace velora {

class GameObject;
class UiAnimator;
class UiText;

class InGameScreen : public ComponentOf<InGameScreen, MenuScreen> {
 public:
  UiAnimator* congratsAnimator = nullptr;
  UiAnimator* multiplierAnimator = nullptr;
  UiAnimator* boostTextAnimator = nullptr;
  GameObject* coinAddEffect = nullptr;         // template of the gain label (inactive)
  GameObject* currentCoinAddEffect = nullptr;  // the label showing now
  UiText* multiplierText = nullptr;
  UiText* congratsText = nullptr;
  UiText* boostText = nullptr;

  void Open(bool useAnimation, bool setPreviousMenu) override;
  void CreateCurrencyAddEffect(double value, Currency::CurrencyType currencyType);
};

}  // namespace velora
