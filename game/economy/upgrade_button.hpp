#pragma once
// The upgrade buttons of the main menu: speed, coin bonus and start boost, each with its level
// as a percentage and the coin price of the next one, or, now and then, the next level free for
// a rewarded ad. A purchase the balance cannot pay is refused with the "notEnough" feedback.
// The kinds are shared by the save data's upgrade levels and every reader of Var's values.
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "game/core/var.hpp"
#include "game/economy/rewarded_ad_flow.hpp"
#include "game/screens/main_menu_offers.hpp"

namespace velora {

class GameObject;
class RectTransform;
class UiAnimator;
class UiButton;
class UiImage;
class UiText;

class UpgradeButton : public ComponentOf<UpgradeButton>, public UpgradeButtonView {
 public:
  using UpgradeType = Var::UpgradeType;
  static const int POP_TRIGGER;
  static const int PULSATE_TRIGGER;
  static const int IDLE_TRIGGER;
  static const int PRESSED_TRIGGER;
  static const int BURST_STATE;  // the upgrade effect's clip
  static constexpr float NOT_ENOUGH_SECONDS = 1.2f;

  // Which type holds the free-upgrade ad offer and how many main-menu checks in a row it has
  // been shown. Class-wide: it outlives scene reloads within a run and is not saved.
  static inline UpgradeType currentAdButtonUpgradeType = UpgradeType::Speed;
  static inline int upgradeAdShowCount = 0;

  struct TextColors {
    Vec4 normalPercentColor{1.0f};
    Vec4 adPercentColor{1.0f};
    Vec4 noCoinsColor{1.0f, 0.3f, 0.37f, 1.0f};
  };

  UpgradeType type = UpgradeType::Speed;
  UiButton* button = nullptr;
  GameObject* attentionObject = nullptr;
  GameObject* buttonUpgradeEffect = nullptr;
  UiText* titleText = nullptr;
  UiText* percentageText = nullptr;
  UiText* priceText = nullptr;
  UiText* notEnoughText = nullptr;
  TextColors textColors;
  UiImage* currencyIcon = nullptr;
  UiImage* backgroundImage = nullptr;
  GameObject* normalContent = nullptr;
  GameObject* adContent = nullptr;
  UiAnimator* notEnoughCoinsAnimator = nullptr;
  UiAnimator* buttonAnimator = nullptr;
  UiAnimator* upgradeEffectAnimator = nullptr;  // on buttonUpgradeEffect
  bool upgradeForAd_ = false;

  // Builds a button of `type` under `parent` (the main menu's upgrade row).
  static UpgradeButton& Build(RectTransform& parent, UpgradeType type, const Vec2& anchor, const Vec2& offset);

  // UpgradeButtonView.
  void Setup() override;
  void Refresh() override;
  void CheckIsAdButton() override;
  bool upgradeForAd() const override { return upgradeForAd_; }

  void Click();
  // Refreshes every upgrade button of the scene (after an upgrade or a declined ad).
  static void RefreshAll();
  bool notEnoughShown() const;

 private:
  void Upgrade();
  void PlayUpgradeEffect();
  Sequence NotEnoughSequence();
  SequenceHandle notEnough_;
  RewardedAdFlow adFlow_;
};

}  // namespace velora
