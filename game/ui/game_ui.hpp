#pragma once
// The UI root of the game scene (The::gameUI): builds the screen registry from the screens
// under it, opens the screen of each game state, handles the device's back key, shows and
// hides the currency display, plays the click sound and the full-screen scene fade, and
// holds the HUD, the in-race hint and the interactivity blocker. Screens below it in the
// layers reach it through GameUILinks, which it fills while it is in the scene.
#include <functional>
#include <string>

#include "engine/scene/component.hpp"
#include "game/core/game_logic.hpp"
#include "game/screens/game_ui_links.hpp"

namespace velora {

class Canvas;
class CanvasGroup;
class CurrencyDisplayView;
class EnvironmentProgressionHudUI;
class GameObject;
class HudUI;
class InGameScreen;
class InteractivityBlocker;
class MainMenu;
class MenuScreen;
class RectTransform;
class UiAnimator;

class GameUI : public ComponentOf<GameUI>, public GameUILinks {
 public:
  static const int OPEN_GAME;
  static const int CLOSE_GAME;
  static const int HIDE_TRIGGER;
  // Screens the root opens by name, each object named after its class.
  static constexpr const char* LEVEL_COMPLETE_SCREEN = "LevelCompleteScreen";
  static constexpr const char* GAME_OVER_SCREEN = "GameOverScreen";
  static constexpr const char* OPTIONS_SCREEN = "OptionsScreen";
  static constexpr const char* DUELS_SCREEN = "DuelsScreen";
  static constexpr const char* SHOP_SCREEN = "ShopScreen";
  static constexpr const char* EXIT_GAME_SCREEN = "ExitGameScreen";
  static constexpr const char* CHEST_GAME_SCREEN = "ChestGameScreen";
  static constexpr const char* REWARD_POPUP = "RewardPopUp";
  static constexpr const char* RATE_US_SCREEN = "RateUsScreen";
  // The platform's API level at which the back key in the main menu does nothing.
  static constexpr int IGNORED_BACK_API_LEVEL = 28;

  // Scene data.
  InteractivityBlocker* interactivityBlocker = nullptr;
  HudUI* hud = nullptr;
  EnvironmentProgressionHudUI* environmentProgressionHud = nullptr;
  UiAnimator* fadeAnimator = nullptr;
  GameObject* keys = nullptr;            // the keys display
  GameObject* currencyObject = nullptr;  // the currency display's object (top right)
  UiAnimator* currencyAnimator = nullptr;
  CurrencyDisplayView* currency = nullptr;  // its counters, once the economy gives them
  CanvasGroup* inGameTutorial = nullptr;
  Canvas* canvas = nullptr;
  RectTransform* canvasRect = nullptr;

  // Looked up in the registry at set-up (none where this build has no such screen).
  MainMenu* mainMenu = nullptr;
  InGameScreen* ingameScreen = nullptr;
  MenuScreen* shopScreen = nullptr;
  MenuScreen* chestGameScreen = nullptr;
  MenuScreen* rewardPopup = nullptr;

  SequenceHandle hideCurrencyCoroutine;
  SequenceHandle delayedCurrencyHideCoroutine;

  GameUI() = default;

  void SetupMenus();
  void GameStateSwitched(GameLogic::GameState newState);
  void ToggleEscape();

  // GameUILinks.
  void ClickFeedback() override;
  void PlayClip(const std::shared_ptr<AudioClip>& clip) override;
  Component* SequenceHost() override;
  void UnhideCurrency(bool showGems) override;
  void HideCurrency(bool useAnimation) override;
  void HideCurrencyAfterTime(float waitTime, bool useAnimation) override;
  void ShowBonusCurrency() override;
  void ShowInteractivityBlocker(const std::string& blockerText, float blockerOpacity) override;
  void ShowInteractivityBlocker(float closeAfter, const std::string& blockerText, float blockerOpacity) override;
  void HideInteractivityBlocker() override;
  void ShowPlaceText() override;
  void HidePlaceText() override;
  void ShowProgressBar() override;
  void HideProgressBar() override;

  void PlayOpenGameFade();
  void PlayCloseGameFade();
  void ShowInGameTutorial();
  static Sequence CallbackAfterTime(float seconds, std::function<void()> callback);

  // Leaderboard hooks: nothing behind them yet.
  bool SocialLogIn(bool openLeaderBoard);
  void ShowLeaderboard();
  void OnAddLevelToLeaderboard(int /*level*/) {}
  void OnAddScoreToLeaderboard(int /*score*/) {}

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Sequence HideCurrencySequence();
  Sequence DelayedHideSequence(float waitTime, bool useAnimation);
  Sequence InGameTutorialSequence();
  void ToggleExitDialog();
};

}  // namespace velora
