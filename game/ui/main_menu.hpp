#pragma once
// The screen before every race, over the parked vehicle: the start area (the whole screen)
// with its pulsing hint ("Tap to ride" / "Hold to ride"), the settings, shop and duel buttons,
// the upgrade buttons and the skin offer, the part shown from a configured level on, and the
// rating prompt once the menu has closed. Buttons whose screens this build lacks stay hidden.
#include <vector>

#include "game/screens/menu_screen.hpp"

namespace velora {

class GameObject;
class SkinOfferView;
class UiButton;
class UpgradeButtonView;

class MainMenu : public ComponentOf<MainMenu, MenuScreen> {
 public:
  static const int SHOW_TRIGGER;
  static const int HIDE_TRIGGER;
  static const int PULSATE_BOOL;
  static constexpr float HINT_HIDE_SECONDS = 0.17f;
  // Levels completed in this run of the application after which the hint stops showing.
  static constexpr int HINT_SESSION_LEVELS = 3;

  UiAnimator* tutorialAnimator = nullptr;
  UiButton* settingsButton = nullptr;
  UiButton* shopButton = nullptr;
  UiButton* duelButton = nullptr;
  GameObject* advancedContent = nullptr;
  SkinOfferView* skinAttentionButton = nullptr;
  UiText* tutorialText = nullptr;
  std::vector<UpgradeButtonView*> upgradeButtons;
  bool attentionButtonActive = false;

  void Open(bool useAnimation, bool setPreviousMenu) override;
  void Close(bool useAnimation) override;

  void StartGameButton();
  void ShopButton();
  void SettingsButton();
  void DuelsButton();
  bool ShowRateUs();
  void UpdateTutorialText();
  void ShowTutorial();
  void HideTutorial();
  void AttentionButtonsActive();
  void SetAttentionButtonStatus(bool value);
  void RefreshUpgradeButtons();
  // The buttons' shuffles start their sequence again (each run of the game plays alike).
  static void ResetShuffle();
  void ToggleButtons(bool toggle);

 private:
  Sequence HideTutorialSequence();
  static bool BonusLevel();
  static bool Advanced();  // from the configured level on
};

}  // namespace velora
