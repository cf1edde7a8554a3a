#pragma once
// The pop-up that presents one reward just earned from the main menu's skin offer: a skin as
// its turning model, or a pouch of gems. The claim makes the skin owned and worn (saved at
// once) or pays the gems (saved at once, then flown into the counter).
#include <string>

#include "game/economy/currency_ui.hpp"
#include "game/screens/menu_screen.hpp"

namespace velora {

class UiModelView;

class GameObject;
class RectTransform;
class UiButton;
class UiText;

class RewardPopUp : public ComponentOf<RewardPopUp, MenuScreen> {
 public:
  enum class RewardType { Item = 0, Currency = 1 };
  static constexpr const char* NAME = "RewardPopUp";
  static constexpr float CLAIM_DELAY = 0.7f;
  static const int CLOSE_TRIGGER;

  // What is presented: a skin by name, or a pouch of a currency.
  struct Reward {
    RewardType type = RewardType::Currency;
    std::string name;            // the skin's name
    bool characterSkin = false;  // a character skin, else a vehicle skin
    CurrencyUI::CurrencyType currencyType = CurrencyUI::CurrencyType::Gems;
  };

  GameObject* currencyRewardObject = nullptr;  // the gem pouch
  UiButton* claimButton = nullptr;
  GameObject* currencyTextHolder = nullptr;
  RectTransform* rewardObjectSpace = nullptr;
  GameObject* itemRewardHolder = nullptr;
  GameObject* currencyRewardHolder = nullptr;
  RectTransform* rewardPivot = nullptr;
  UiText* currencyText = nullptr;
  UiText* itemNameText = nullptr;
  GameObject* instantiatedRewardObject = nullptr;
  UiModelView* itemModelView = nullptr;  // the skin's turning model
  GameObject* itemStandIn = nullptr;     // the icon shown when there is no model
  bool rewardObjectAnimation = false;
  RewardType rewardType = RewardType::Currency;
  bool claimed = false;

  static RewardPopUp& Build(RectTransform& uiRoot);

  void Setup(const Reward& reward);
  void ClaimReward();
  void Close(bool useAnimation) override;
  bool Pressable(const UiButton* button) const;
  // Clip events of the pop-up's opening and closing, each playing its swish.
  void FastSwishEvent();
  void AwaySwishEvent();

 protected:
  void LateUpdate() override;

 private:
  Sequence OpeningSequence();
  Sequence ClaimRewardSequence();
  Sequence DelayedCloseSequence(float seconds);

  Reward reward_;
  float spinTime_ = 0.0f;
};

}  // namespace velora
