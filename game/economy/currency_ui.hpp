#pragma once
// The currency display (GameUI::currency): the coin and gem counters top right and the bonus
// level's own coin counter, every amount in the short-number format. Rewards arrive as a burst
// of icons that fly from where they were won into their counter; the amount is paid into the
// save when the burst starts and each landing icon shows its unit (Wallet holds the rest back),
// so once the burst is over counter and save agree. Each landing pops the counter.
#include <memory>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "game/core/currency.hpp"
#include "game/screens/currency_display_view.hpp"

namespace velora {

class GameObject;
class RectTransform;
class RewardBurst;
class UiAnimator;
class UiText;

class CurrencyUI : public ComponentOf<CurrencyUI>, public CurrencyDisplayView {
 public:
  using CurrencyType = Currency::CurrencyType;

  static const int HIDE_TRIGGER;
  static constexpr float POP_SECONDS = 0.1f;
  static constexpr float POP_CAP = 1.5f;
  static constexpr float BONUS_POP_CAP = 1.15f;
  static constexpr float BONUS_COUNT_RATE = 150.0f;  // coins per second, times the coin bonus

  // Scene data.
  UiAnimator* animator = nullptr;
  UiAnimator* bonusCurrencyAnimator = nullptr;
  UiText* coinsText = nullptr;
  UiText* gemsText = nullptr;
  UiText* bonusCurrencyText = nullptr;
  GameObject* coinsObject = nullptr;  // the coin counter (icon and text)
  GameObject* gemsObject = nullptr;
  GameObject* bonusCurrencyTransform = nullptr;
  RectTransform* coinIconTransform = nullptr;
  RectTransform* gemIconTransform = nullptr;
  RectTransform* iconLayer = nullptr;  // flying icons are made under it (the UI root)
  float currencyAnimationAudioCooldown = 0.05f;

  float timeSinceCollectSound = -1000.0f;
  float actualBonusCurrencyShown = 0.0f;
  SequenceHandle popHandle;
  SequenceHandle bonusAddHandle;

  // The one display of the running scene, or null.
  static CurrencyUI* Current();

  // CurrencyDisplayView.
  void Refresh() override;
  void ShowCoins() override;
  void ShowGems() override;
  void HideGems() override;
  void ShowBonusCurrency() override;
  void HideBonusCurrency(bool useAnimation) override;
  void HideCoins();
  bool GemsActive() const;

  // Counts the bonus counter up toward `newValue` at 150 coins a second times the coin bonus.
  void PlayBonusCurrencyAnimation(float newValue);
  // The reward burst: up to 40 icons of `type` fly from `startPoint` into their counter. With
  // `saveValue` the value is paid now (saved at once) and shown as it lands; without, it shows
  // units paid and held back before (Wallet::Pay with holdOnScreen). `worldSpace` and `posZ`
  // keep the burst's shape for callers that pass them.
  void PlayCurrencyAnimation(CurrencyType type, int value, RectTransform* startPoint, bool worldSpace, float posZ,
                             bool saveValue);
  // Icons in flight, for tests and pictures.
  int iconsInFlight() const { return iconsInFlight_; }

 protected:
  void Awake() override;
  void Start() override;
  // Balances also change without a burst (a tutorial's coins with the level's advance, a
  // purchase): the counters follow whatever the wallet shows.
  void LateUpdate() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  Sequence IconSequence(std::shared_ptr<RewardBurst> burst, Vec2 start, int index);
  Sequence RemainderSequence(std::shared_ptr<RewardBurst> burst);
  Sequence PopSequence(UiText* target, float strength);
  Sequence BonusCountSequence(float newValue);
  void CurrencyPop(CurrencyType type, float amount);
  void PlayLandingSound();
  Component& Host();

  int iconsInFlight_ = 0;
  double shownCoins_ = -1.0;
  double shownGems_ = -1.0;
};

}  // namespace velora
