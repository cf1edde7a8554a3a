#pragma once
// The chest game after a race won with three keys: an intro panel whose key slots fill, then a
// grid of nine chests opened one key each, three keys a try, two more tries for a rewarded ad
// each, and the big-reward panel for the main prize (a skin or the coin pouch). The rules are
// ChestGame's; every prize is paid into the save as its chest opens, before its burst flies.
#include <string_view>
#include <vector>

#include "game/economy/chest_game.hpp"
#include "game/economy/rewarded_ad_flow.hpp"
#include "game/screens/menu_screen.hpp"

namespace velora {

class UiModelView;

class ChestGameScreen;
class GameObject;
class KeyIndicator;
class RectTransform;
class UiButton;
class UiImage;
class UiText;
class WatchAdButton;

class ChestButton : public ComponentOf<ChestButton> {
 public:
  static const int OPEN_TRIGGER;
  static const int ATTENTION_TRIGGER;
  static const int RESIST_TRIGGER;
  static const int POP_TRIGGER;

  UiAnimator* chestAnimator = nullptr;
  UiAnimator* needKeyAnimator = nullptr;  // the "needs a key" hint over the chest
  GameObject* chestObject = nullptr;
  GameObject* prizeObject = nullptr;
  std::vector<UiImage*> currencyIcons;
  struct Rewards {
    GameObject* currency = nullptr;
    UiText* currencyAmount = nullptr;
    UiImage* bestItemPreview = nullptr;
    UiText* bestItemName = nullptr;
  } rewards;
  UiButton* button = nullptr;
  ChestGameScreen* screen = nullptr;
  bool opened = false;

  void Reset();
  void OpenChestButton();
};

class ChestGameScreen : public ComponentOf<ChestGameScreen, MenuScreen> {
 public:
  using ChestPrizeType = ChestGame::ChestPrizeType;
  static constexpr const char* NAME = "ChestGameScreen";
  static const int INTRO_TRIGGER;
  static const int INTRO_SCREEN_CLOSE_TRIGGER;
  static const int CLOSE_TRIGGER;
  static const int APPEAR_STATE;
  static constexpr float BIG_REWARD_CLOSE_SECONDS = 0.25f;  // the big-reward panel's "Close" clip

  std::vector<ChestButton*> chestButtons;
  std::vector<KeyIndicator*> keyIndicators;
  std::vector<KeyIndicator*> introScreenKeyIndicators;
  UiButton* continueButton = nullptr;
  WatchAdButton* moreKeysButton = nullptr;
  UiButton* noThanksButton = nullptr;
  UiButton* claimButton = nullptr;
  UiButton* getRewardButton = nullptr;
  GameObject* chooseChest = nullptr;
  GameObject* bigReward = nullptr;
  GameObject* bigRewardCurrency = nullptr;
  GameObject* bigRewardHeader = nullptr;
  GameObject* introScreen = nullptr;
  GameObject* grid = nullptr;
  GameObject* tooltip = nullptr;
  UiText* bestRewardPreview = nullptr;
  UiText* bigRewardPreview = nullptr;
  UiText* bigRewardCurrencyText = nullptr;
  RectTransform* bigRewardPreviewRect = nullptr;
  UiModelView* bigRewardModelView = nullptr;  // the main prize skin's turning model
  GameObject* bigRewardStandIn = nullptr;     // the icon shown when there is no model
  // The clips of the intro panel ("IntroScreenClose"), the grid ("Intro") and the big-reward
  // panel ("Close"); with the chests' own, their events play the screen's sounds.
  UiAnimator* introAnimator = nullptr;
  UiAnimator* gridAnimator = nullptr;
  UiAnimator* bigRewardAnimator = nullptr;
  float keyDelay = 0.1f;
  bool canOpenChests = false;
  double coinsWonAmount = 0.0;

  static ChestGameScreen& Build(RectTransform& uiRoot);

  void Open(bool useAnimation, bool setPreviousMenu) override;
  void Close(bool useAnimation) override;

  void GetRewardButton();
  void ClaimRewardButton();
  void MoreKeysAdButton();
  void NoThanksButton();
  void ContinueButton();
  void OpenChest(ChestButton& chest);

  // Clip events of the chests and panels, each playing its sound.
  void OnClipEvent(std::string_view name);
  void ChestJumpEvent();
  void ChestLandEvent();
  void BigChestLandEvent();
  void BigChestAppearEvent();
  void FastSwishEvent();
  void AwaySwishEvent();

  const ChestGame& game() const { return game_; }
  bool Pressable(const UiButton* button) const;
  const RewardedAdFlow& adFlow() const { return adFlow_; }

 private:
  Sequence IntroSequence();
  Sequence OpenSequence();
  Sequence AppearSequence();
  Sequence PrizeSequence(ChestButton* chest);
  Sequence NoKeySequence(ChestButton* chest);
  Sequence BigRewardSequence(ChestPrizeType prize);
  Sequence ClaimSequence();
  Sequence EndButtonsSequence(bool afterClaim);
  Sequence GetKeysSequence();
  Sequence AttentionSequence(float delay);
  void ShowEndButtons(bool afterClaim);
  void StartAttention(float delay);
  void Leave();

  ChestGame game_;
  RewardedAdFlow adFlow_;
  SequenceHandle endButtons_;
  SequenceHandle attention_;
  SequenceHandle appear_;
  bool leaving_ = false;
};

}  // namespace velora
