#pragma once
// The screen the UI root opens when the finish line is crossed: the place, the gems it pays
// with the rewarded offer of more, the experience toward the next reward (a skin not yet
// owned, or a chest of gems) with the offer to double it or to claim a reached reward, the
// practice panel of the first level, and a bonus level's coins with their x5 offer. It then
// hands over to the chest game (three keys held) or reloads the scene for the next level.
//
// The race's payouts are saved once its place is final, before anything flies; an ad's in its
// success callback. The stages only show what the save holds.
#include <string>

#include "game/economy/level_complete_rewards.hpp"
#include "game/economy/rewarded_ad_flow.hpp"
#include "game/screens/menu_screen.hpp"

namespace velora {

class UiModelView;

class GameObject;
class UiAnimator;
class RectTransform;
class UiButton;
class UiImage;
class UiText;
class WatchAdButton;

class LevelCompleteScreen : public ComponentOf<LevelCompleteScreen, MenuScreen> {
 public:
  using RewardType = LevelCompleteRewards::RewardType;
  static constexpr const char* NAME = "LevelCompleteScreen";
  static constexpr float NORMAL_OPEN_WAIT = 2.4f;
  static constexpr float BONUS_OPEN_WAIT = 1.6f;
  // The screen's own clips (content/ui/animations.json, "LevelCompleteScreen"): the place's
  // gems pop in, the reward panel rises in as the gems go, a reached reward zooms in, and the
  // screen gets out of the way of a claimed skin. Their events sound the stages.
  static const int SHOW_REWARD_PROGRESS_TRIGGER;
  static const int SHOW_XP_PROGRESS_TRIGGER;
  static const int SHOW_CLAIM_REWARD_TRIGGER;
  static const int HIDE_TRIGGER;
  static const int RESET_TRIGGER;     // the more-gems offer pulses until its ad is taken
  static const int APPEAR_TRIGGER;    // a late no-thanks button springs in
  static const int BONUS_SCREEN_BOOL;

  // Scene data (built by Build).
  UiText* placeNumberText = nullptr;
  UiText* placeSuffixText = nullptr;
  UiText* congratsText = nullptr;
  UiText* hintText = nullptr;
  GameObject* continueButtonContent = nullptr;
  GameObject* doubleButtonContent = nullptr;
  GameObject* rewardButtonContent = nullptr;
  GameObject* moreGemsButtonContent = nullptr;
  GameObject* bonusLevelButtonContent = nullptr;
  GameObject* currencyHolder = nullptr;  // the gem chest reward
  GameObject* bonusCurrencyHolder = nullptr;
  UiText* bonusCurrencyText = nullptr;
  UiText* bonusAdRewardText = nullptr;
  UiButton* continueButton = nullptr;
  WatchAdButton* doubleButton = nullptr;
  UiButton* doubleNoThanksButton = nullptr;
  WatchAdButton* moreGemsButton = nullptr;
  UiButton* moreGemsNoThanksButton = nullptr;
  WatchAdButton* bonusLevelAdButton = nullptr;
  UiButton* bonusNoThanksButton = nullptr;
  WatchAdButton* getRewardButton = nullptr;
  UiButton* rewardNoThanksButton = nullptr;
  UiText* rewardNoThanksText = nullptr;
  UiText* currencyText = nullptr;
  GameObject* receivedGemsHolderObject = nullptr;
  UiImage* rewardProgressBar = nullptr;
  RectTransform* gemIconTransform = nullptr;
  UiText* doubleButtonText = nullptr;
  UiText* rewardProgressText = nullptr;
  UiText* gemsReceivedText = nullptr;
  UiText* adGemsText = nullptr;
  UiText* rewardItemText = nullptr;        // the reward skin's name under its model
  RectTransform* rewardObjectSpace = nullptr;
  GameObject* itemRewardHolder = nullptr;
  UiImage* vignette = nullptr;              // the screen's edges, in the stage's vignette colour
  GameObject* crossPromotionPanel = nullptr;  // another of the publisher's games, when there is one
  UiText* crossPromotionTitle = nullptr;
  UiModelView* itemModelView = nullptr;     // the reward skin's turning model
  GameObject* itemStandIn = nullptr;        // the icon shown when there is no model
  UiAnimator* screenAnimator = nullptr;
  UiAnimator* watchAdButtonAnimator = nullptr;   // the more-gems offer's pulse
  UiAnimator* noThanksButtonAnimator = nullptr;  // the more-gems no-thanks button's entrance
  GameObject* finishContent = nullptr;
  GameObject* rewardContent = nullptr;
  GameObject* practiceContent = nullptr;
  RectTransform* finishContentHolder = nullptr;

  // Run-time state.
  int gemReward = LevelCompleteRewards::GEM_REWARD;
  LevelCompleteRewards::Reward reward;
  int rewardGoal = 20;
  bool canLosePrize = false;
  bool rewardCollected = false;
  bool rewardProgressShown = false;
  bool xpSequenceShown = false;
  bool showPracticeContent = false;
  bool isBonusLevel = false;
  double bonusBaseCurrency = 1000.0;
  double adBonusCurrencyCount = 0.0;
  int place = 0;
  bool racePaid = false;  // the race's payouts are in the save
  int placeGems = 0;
  int raceXp = 0;
  LevelCompleteRewards::XpGain xpGain;
  SequenceHandle currencyGetCoroutine;
  SequenceHandle rewardProgressCoroutine;

  // Builds the screen under the UI root, in the game's look.
  static LevelCompleteScreen& Build(RectTransform& uiRoot);

  void Open(bool useAnimation, bool setPreviousMenu) override;

  void ContinueButton();
  void NoThanksButton();
  void MoreGemsButton();
  void DoubleXpButton();
  void BonusAdButton();
  void AdRewardButton();
  void Continue();
  void NextScreen();
  // Where the screen's stages show the reward bar and zoom into a reached reward.
  void RewardProgressAppear();
  void RewardZoomIn();
  void SetRewardProgress(float newProgress);
  // The cross-promotion panel's tap: the promoted game's page.
  void CrossPromotionButton();

  // The buttons a person could press now (shown and interactive), for the bot and tests.
  bool Pressable(const UiButton* button) const;
  const RewardedAdFlow& adFlow() const { return adFlow_; }

 private:
  void Refresh();
  void ShowCrossPromotion();
  void SetupRewardObject();
  void RefreshRewardObject();
  void SetButtonsInteractable(bool interactable);
  void HideButtonGroups();
  void ShowAdOffer(WatchAdButton* button, const char* place, std::function<void()> grant);
  void GetMoreGems();
  void GetMoreBonusCurrency();
  void GetMoreXp();
  Sequence PayRaceSequence();
  Sequence OpenSequence();
  Sequence ShowRewardProgressSequence();
  Sequence BonusScreenSequence();
  Sequence GetCurrencySequence(CurrencyUI::CurrencyType type, int count, RectTransform* from, bool nextScreen);
  Sequence ShowXpProgressSequence();
  Sequence GetXPSequence(LevelCompleteRewards::XpGain gain, bool autoContinue);
  Sequence GetRewardSequence();
  // The state machine's music after the result: back to the menu's loop after a bonus level,
  // faded up (run on the state machine's object, it outlives the screen).
  static Sequence PlayMainMenuLoopSequence(bool victory, bool bonusLevel);
  Sequence ShowAfter(UiButton* button, float seconds);
  // Fires one of the screen's own clips.
  void PlayStage(int trigger);

  RewardedAdFlow adFlow_;
};

}  // namespace velora
