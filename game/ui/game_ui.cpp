/*
 * Drives the game scene's menus, currency display, race hint and fades, for the game logic and for
 * screens that call in through GameUILinks. Awake publishes the root and fills the menu pointers,
 * Start plays the open fade, and GameStateSwitched opens the menu that belongs to a new state. The
 * show and hide calls for the currency share two sequence handles, so that showing it can cancel a
 * hide still under way. The timed blocker and the race hint run their sequences on The::gameLogic
 * instead of on this component.
 */
#include "game/ui/game_ui.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/ui_animator.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/track/resource_manager.hpp"
#include "game/track/velora_initializer.hpp"
#include "game/util/audio.hpp"
#include "game/screens/currency_display_view.hpp"
#include "game/screens/interactivity_blocker.hpp"
#include "game/screens/menu_screen.hpp"
#include "game/ui/game_fade.hpp"
#include "game/ui/hud_ui.hpp"
#include "game/ui/in_game_screen.hpp"
#include "game/ui/main_menu.hpp"
#include "game/world/world.hpp"

namespace velora {

const int GameUI::OPEN_GAME = Animator::StringToHash("OpenGame");
const int GameUI::CLOSE_GAME = Animator::StringToHash("CloseGame");
const int GameUI::HIDE_TRIGGER = Animator::StringToHash("HIDE");

void GameUI::Awake() {
  The::Register(The::gameUI, this);
  GameUILinks::SetCurrent(this);
  SetupMenus();
}

void GameUI::OnDestroy() {
  The::Unregister(The::gameUI, this);
  // Cleared only while the links still point here, so a root that has already taken over keeps its
  // own.
  if (&GameUILinks::Current() == this) GameUILinks::SetCurrent(nullptr);
}

void GameUI::SetupMenus() {
  // This builds the registry from the screens under this transform; the lookups below read it, so
  // it has to run first.
  MenuScreen::SetupMenuScreens(transform());
  mainMenu = MenuScreen::FindMenuScreen<MainMenu>();
  ingameScreen = MenuScreen::FindMenuScreen<InGameScreen>();
  shopScreen = MenuScreen::GetByName(SHOP_SCREEN);
  chestGameScreen = MenuScreen::GetByName(CHEST_GAME_SCREEN);
  rewardPopup = MenuScreen::GetByName(REWARD_POPUP);
}

void GameUI::Start() {
  if (keys) keys->SetActive(false);
  if (currency) currency->Refresh();
  PlayOpenGameFade();
}

// A state without a case leaves the menus as they are. Gameplay also restarts the hint, so it
// shows on every switch to that state.
void GameUI::GameStateSwitched(GameLogic::GameState newState) {
  using State = GameLogic::GameState;
  switch (newState) {
    case State::MainMenu:
      MenuScreen::Open(mainMenu, true);
      break;
    case State::Gameplay:
      MenuScreen::Open(ingameScreen, true);
      ShowInGameTutorial();
      break;
    case State::GameOver:
      MenuScreen::Open(GAME_OVER_SCREEN, true);
      break;
    case State::LevelComplete:
      // The economy's screen when this build has it; the state machine goes on without it.
      if (MenuScreen::GetByName(LEVEL_COMPLETE_SCREEN)) MenuScreen::Open(LEVEL_COMPLETE_SCREEN, true);
      break;
    case State::Shop:
      MenuScreen::Open(shopScreen, true);
      break;
    default:
      break;
  }
}

// One press does at most one thing. An open level-complete screen swallows it; otherwise the first
// open screen in the list below goes back, and the || chain stops there. Only when none of them is
// open does the game state decide about the exit dialog.
void GameUI::ToggleEscape() {
  const auto backOn = [](const char* name) {
    MenuScreen* screen = MenuScreen::GetByName(name);
    if (!screen || !screen->open) return false;
    screen->Back(false);
    return true;
  };
  if (MenuScreen::IsOpen(LEVEL_COMPLETE_SCREEN)) return;
  if (backOn(OPTIONS_SCREEN) || backOn(DUELS_SCREEN) || backOn(SHOP_SCREEN) || backOn(RATE_US_SCREEN)) return;
  const GameLogic* logic = The::gameLogic;
  // Without game logic the state is None, which matches neither test below, so the press does
  // nothing.
  const GameLogic::GameState state = logic ? logic->CurrentGameState() : GameLogic::GameState::None;
  if (state == GameLogic::GameState::Gameplay) {
    ToggleExitDialog();
    return;
  }
  const bool slowMotion = The::world && The::world->slowMotionEnabled;
  // The platform's API level ("SDK_INT" on Android) as it stands at the press; none elsewhere.
  const std::optional<int>& level = VeloraInitializer::platformApiLevel;
  const bool ignoredLevel = level && *level == IGNORED_BACK_API_LEVEL;
  if (state == GameLogic::GameState::MainMenu && !slowMotion && !ignoredLevel) ToggleExitDialog();
}

// Opens the dialog with setPreviousMenu true, so that closing it can find the screen it came from.
// ExitGameScreen::Close already puts that screen back at the head; the check after Close then
// finds currentMenu changed and does nothing more.
void GameUI::ToggleExitDialog() {
  MenuScreen* exit = MenuScreen::GetByName(EXIT_GAME_SCREEN);
  if (!exit) return;
  if (!exit->open) {
    exit->Open(true, true);
    return;
  }
  exit->Close(true);
  // The dialog stood over the screen it came from: that one is the head of the back chain
  // again (and open again if the dialog closed it), so a later screen's back returns there
  // rather than to the closed dialog.
  if (MenuScreen::currentMenu == exit && exit->previousMenu) {
    MenuScreen* under = exit->previousMenu;
    MenuScreen::currentMenu = under;
    if (!under->open) under->Open(true, false);
  }
}

void GameUI::ClickFeedback() { Audio::PlayClip(The::resources ? The::resources->sounds.click : nullptr); }

void GameUI::PlayClip(const std::shared_ptr<AudioClip>& clip) {
  if (clip) Audio::PlayClip(clip.get(), nullptr, 1.0f, 1.0f, false);
}

Component* GameUI::SequenceHost() { return The::gameLogic; }

// Currency display -------------------------------------------------------------------------

void GameUI::HideCurrency(bool useAnimation) {
  if (!currencyObject) return;
  if (!useAnimation || !currencyAnimator) {
    currencyObject->SetActive(false);
    return;
  }
  // Only the running hide is replaced. The delayed handle is left alone because
  // DelayedHideSequence itself calls this method.
  StopSequence(hideCurrencyCoroutine);
  hideCurrencyCoroutine = StartSequence(HideCurrencySequence());
}

// Needs a non-null currencyAnimator, which HideCurrency checks before starting it. The 0.2 s wait
// gives the hide animation time to show before the object goes inactive.
Sequence GameUI::HideCurrencySequence() {
  currencyAnimator->animator().SetTrigger(HIDE_TRIGGER);
  co_await WaitSeconds{0.2f};
  if (currencyObject) currencyObject->SetActive(false);
}

// A new call replaces the pending one, so the wait counts from the latest call: 2 s asked for at 0
// s and again at 1 s hides at 3 s.
void GameUI::HideCurrencyAfterTime(float waitTime, bool useAnimation) {
  StopSequence(delayedCurrencyHideCoroutine);
  delayedCurrencyHideCoroutine = StartSequence(DelayedHideSequence(waitTime, useAnimation));
}

Sequence GameUI::DelayedHideSequence(float waitTime, bool useAnimation) {
  co_await WaitSeconds{waitTime};
  HideCurrency(useAnimation);
}

void GameUI::UnhideCurrency(bool showGems) {
  // Both hides are stopped first; one left running would switch the display off again after it is
  // shown.
  StopSequence(hideCurrencyCoroutine);
  StopSequence(delayedCurrencyHideCoroutine);
  hideCurrencyCoroutine = {};
  delayedCurrencyHideCoroutine = {};
  if (currency) currency->ShowCoins();
  if (currency && !Var::gameSaveData().transitionLevelActive) currency->HideBonusCurrency(false);
  if (currencyObject) currencyObject->SetActive(true);
  if (currencyAnimator) currencyAnimator->animator().SetTrigger(MenuScreen::OPEN_TRIGGER);
  if (currency) {
    if (showGems)
      currency->ShowGems();
    else
      currency->HideGems();
  }
}

void GameUI::ShowBonusCurrency() {
  // Has to come first: outside a transition level UnhideCurrency hides the bonus counter, and
  // would undo the call below.
  UnhideCurrency(true);
  if (currency) currency->ShowBonusCurrency();
}

// Blocker, HUD parts, fades, hint ------------------------------------------------------------

void GameUI::ShowInteractivityBlocker(const std::string& blockerText, float blockerOpacity) {
  if (interactivityBlocker) interactivityBlocker->Show(blockerText, blockerOpacity);
}

void GameUI::ShowInteractivityBlocker(float closeAfter, const std::string& blockerText, float blockerOpacity) {
  ShowInteractivityBlocker(blockerText, blockerOpacity);
  // The timer belongs to the game logic; without one the blocker stays up until
  // HideInteractivityBlocker is called.
  if (The::gameLogic)
    The::gameLogic->StartSequence(CallbackAfterTime(closeAfter, [this] { HideInteractivityBlocker(); }));
}

void GameUI::HideInteractivityBlocker() {
  if (interactivityBlocker) interactivityBlocker->Hide();
}

Sequence GameUI::CallbackAfterTime(float seconds, std::function<void()> callback) {
  co_await WaitSeconds{seconds};
  if (callback) callback();
}

void GameUI::ShowPlaceText() {
  if (hud) hud->ShowPlaceText();
}
void GameUI::HidePlaceText() {
  if (hud) hud->HidePlaceText();
}
void GameUI::ShowProgressBar() {
  if (hud) hud->ShowProgressBar();
}
void GameUI::HideProgressBar() {
  if (hud) hud->HideProgressBar();
}

// A missing animator is passed on as null, and GameFade then moves just the camera.
void GameUI::PlayOpenGameFade() { GameFade::PlayOpen(fadeAnimator ? &fadeAnimator->animator() : nullptr); }
void GameUI::PlayCloseGameFade() { GameFade::PlayClose(fadeAnimator ? &fadeAnimator->animator() : nullptr); }

void GameUI::ShowInGameTutorial() {
  if (!inGameTutorial || !The::gameLogic) return;
  The::gameLogic->StartSequence(InGameTutorialSequence());
}

Sequence GameUI::InGameTutorialSequence() {
  // 1.5 s of real time whatever the physics step: one step's worth of alpha per 1.5 steps.
  CanvasGroup* group = inGameTutorial;
  group->gameObject().SetActive(true);
  float level = 1.0f;
  const float step = Time::fixedDeltaTime();
  // With a step of 0.02 the alpha falls in about 50 rounds of 0.03 s each, 1.5 s in all. A larger
  // step means fewer, longer rounds and the same total.
  while (level > 0.0f) {
    group->alpha = level;
    level -= step;
    co_await WaitRealtime{1.5f * step};
  }
  group->gameObject().SetActive(false);
}

bool GameUI::SocialLogIn(bool /*openLeaderBoard*/) {
  Log::Info("LEADERBOARD: starting to log in");
  return Var::loggedIn;
}

void GameUI::ShowLeaderboard() {
  if (!Var::loggedIn) SocialLogIn(false);
}

}  // namespace velora
