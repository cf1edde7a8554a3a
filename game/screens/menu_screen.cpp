/*
 * Opens and closes full-screen panels and keeps the back chain between them. The static Open and
 * Close calls look a screen up in the registry and hand over to its instance methods, which set
 * the flags, play the sound and start the trigger or sequence. currentMenu and the previousMenu
 * links form the chain that Back walks, while activeScreen is set by Open and cleared by Close.
 * SetupMenuScreens has to fill the registry first, since lookups and the static calls work on
 * registered screens.
 */
#include "game/screens/menu_screen.hpp"

#include <algorithm>

#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/ui_animator.hpp"
#include "game/screens/game_ui_links.hpp"

namespace velora {

const int MenuScreen::OPEN_TRIGGER = Animator::StringToHash("Open");
const int MenuScreen::CLOSE_TRIGGER = Animator::StringToHash("Close");
const int MenuScreen::SHOWN_STATE = Animator::StringToHash("Shown");

// A copy is a new screen: it has no links, handles or open state of its own yet.
MenuScreen::MenuScreen(const MenuScreen& other)
    : ComponentOf<MenuScreen>(other),
      autoOpen(other.autoOpen),
      closePreviousMenu(other.closePreviousMenu),
      autoOrder(other.autoOrder),
      resetAlphaOnOpen(other.resetAlphaOnOpen),
      closeDuration(other.closeDuration),
      useAnimationSequence(other.useAnimationSequence),
      openSound(other.openSound),
      closeSound(other.closeSound) {}

MenuScreen::~MenuScreen() { Forget(); }

// Drops the raw pointers that the registry, the two static links and the other registered screens
// hold to this one. OnDestroy and the destructor both call it, and a second run finds nothing left
// to remove. A screen whose previousMenu is cleared here just closes on Back.
void MenuScreen::Forget() {
  screens_.erase(std::remove(screens_.begin(), screens_.end(), this), screens_.end());
  if (activeScreen == this) activeScreen = nullptr;
  if (currentMenu == this) currentMenu = nullptr;
  for (MenuScreen* screen : screens_)
    if (screen->previousMenu == this) screen->previousMenu = nullptr;
}

void MenuScreen::Awake() { FindComponents(); }

void MenuScreen::Start() {
  if (autoOpen) Open(true, true);
}

void MenuScreen::OnDestroy() { Forget(); }

// Fills in only links that are still null, so repeated calls are cheap and links set by hand are
// kept.
void MenuScreen::FindComponents() {
  if (!animator) animator = gameObject().GetComponent<UiAnimator>();
  if (!canvasGroup) canvasGroup = gameObject().GetComponent<CanvasGroup>();
}

// Registry ----------------------------------------------------------------------------------

void MenuScreen::SetupMenuScreens(Transform& menuParent) {
  screens_.clear();
  activeScreen = nullptr;
  currentMenu = nullptr;
  selected = nullptr;
  menuParent.gameObject().GetComponentsInChildren<MenuScreen>(screens_, true);
  for (MenuScreen* screen : screens_) {
    screen->FindComponents();
    // An autoOpen screen stays active because its own Start is what opens it.
    if (!screen->autoOpen) screen->gameObject().SetActive(false);
  }
}

MenuScreen* MenuScreen::GetByName(const std::string& targetName) {
  // The match is exact, and with duplicate names the first registered screen wins.
  for (MenuScreen* screen : screens_)
    if (screen->gameObject().name == targetName) return screen;
  return nullptr;
}

bool MenuScreen::IsOpen(const std::string& targetMenuName) {
  const MenuScreen* screen = GetByName(targetMenuName);
  return screen && screen->open;
}

// Static open and close ---------------------------------------------------------------------

MenuScreen* MenuScreen::Open(MenuScreen* targetMenu, bool useAnimation) {
  if (!targetMenu || targetMenu == currentMenu) return nullptr;
  if (targetMenu->closePreviousMenu) {
    // The others close before the target opens: Close clears activeScreen, and the target's Open
    // then sets it to itself.
    for (MenuScreen* screen : screens_)
      if (screen != targetMenu && screen->open) screen->Close(true);
  }
  if (std::find(screens_.begin(), screens_.end(), targetMenu) != screens_.end()) targetMenu->Open(useAnimation, true);
  return targetMenu;
}

MenuScreen* MenuScreen::Open(const std::string& targetMenuName, bool useAnimation) {
  MenuScreen* screen = GetByName(targetMenuName);
  if (!screen) {
    Log::Error("Can't find menu screen " + targetMenuName);
    return nullptr;
  }
  return Open(screen, useAnimation);
}

void MenuScreen::Close(const std::string& targetMenuName, bool whipeCurrentMenu, bool useAnimation) {
  TestWhipeCurrentMenu(whipeCurrentMenu);
  if (MenuScreen* screen = GetByName(targetMenuName)) screen->Close(useAnimation);
}

void MenuScreen::Close(MenuScreen* targetMenu, bool whipeCurrentMenu, bool useAnimation) {
  TestWhipeCurrentMenu(whipeCurrentMenu);
  if (std::find(screens_.begin(), screens_.end(), targetMenu) != screens_.end()) targetMenu->Close(useAnimation);
}

void MenuScreen::CloseAll(bool whipeCurrentMenu, bool useAnimation) {
  TestWhipeCurrentMenu(whipeCurrentMenu);
  for (MenuScreen* screen : screens_) screen->Close(useAnimation);
}

void MenuScreen::TestWhipeCurrentMenu(bool whipeCurrentMenu) {
  if (currentMenu && (currentMenu->previousMenu || whipeCurrentMenu)) currentMenu = nullptr;
}

void MenuScreen::OpenPrevious() {
  if (currentMenu) currentMenu->Back(false);
}

// Instance protocol -------------------------------------------------------------------------

void MenuScreen::SetCurrent() { activeScreen = this; }
void MenuScreen::SetCurrent(const std::string& menuName) { activeScreen = GetByName(menuName); }
void MenuScreen::SetCurrent(MenuScreen* targetMenu) { activeScreen = targetMenu; }

void MenuScreen::Open(bool useAnimation, bool setPreviousMenu) {
  // A second Open changes nothing: no sound, no new trigger and no change to the back link.
  if (open) return;
  gameObject().SetActive(true);
  FindComponents();
  if (canvasGroup) canvasGroup->interactable = true;
  open = true;
  activeScreen = this;
  if (defaultSelectable) selected = defaultSelectable;
  if (openSound) GameUILinks::Current().PlayClip(openSound);
  if (canvasGroup && resetAlphaOnOpen) canvasGroup->alpha = 0.0f;
  if (useAnimation) {
    if (useAnimationSequence) {
      openSequenceCoroutine = StartSequence(openSequence.StartAnimation());
    } else if (animator) {
      animator->animator().SetTrigger(OPEN_TRIGGER);
    }
  } else {
    // Without its open animation nothing would bring the faded-out screen up: it shows at rest.
    if (animator && animator->HasState(SHOWN_STATE)) {
      animator->animator().Play(SHOWN_STATE);
      animator->ApplyPose();
    } else if (canvasGroup) {
      canvasGroup->alpha = 1.0f;
    }
  }
  if (autoOrder) {
    // Back passes setPreviousMenu as false so that a reopened screen keeps its own link. If B was
    // opened from A, going back to A with true would set A's previousMenu to B, and further Backs
    // would swap between the two for ever.
    if (setPreviousMenu && currentMenu != this) previousMenu = currentMenu;
    currentMenu = this;
  }
  if (closePreviousMenu && previousMenu) previousMenu->Close(true);
}

void MenuScreen::Close(bool useAnimation) {
  if (!open || !gameObject().activeInHierarchy()) return;
  // Ends the countdown of an earlier close, which could otherwise switch the object off before
  // this close has had its full closeDuration.
  StopSequence(closingCoroutine);
  if (canvasGroup) canvasGroup->interactable = false;
  open = false;
  activeScreen = nullptr;
  if (closeSound) GameUILinks::Current().PlayClip(closeSound);
  if (!useAnimation || !animator) {
    gameObject().SetActive(false);
    return;
  }
  if (useAnimationSequence) {
    closeSequenceCoroutine = StartSequence(closeSequence.StartAnimation());
    return;
  }
  animator->animator().SetTrigger(CLOSE_TRIGGER);
  closingCoroutine = StartSequence(ClosingCoroutine());
}

Sequence MenuScreen::ClosingCoroutine() {
  // Real time: a close finishes while the game is paused or in slow motion.
  float counter = 0.0f;
  // Reopening the screen ends the wait early. With the default 0.24 and frames of 0.05 s it runs
  // five frames: 0.20 is still below the limit, 0.25 is not.
  while (counter < closeDuration && !open) {
    co_await WaitFrame{};
    counter += Time::unscaledDeltaTime();
  }
  // Uses `open` rather than false, so a screen reopened during the wait stays active.
  gameObject().SetActive(open);
}

void MenuScreen::Back(bool waitForAnimation) {
  // Closing comes first so that the previous screen's Open has the last word on activeScreen.
  // currentMenu still points to the closed screen until then, which OpenAfterClosedPrevious relies
  // on.
  Close(true);
  if (!previousMenu) return;
  if (!waitForAnimation) {
    previousMenu->Open(true, false);
    return;
  }
  if (Component* host = GameUILinks::Current().SequenceHost()) {
    host->StartSequence(previousMenu->OpenAfterClosedPrevious(true, false));
  } else {
    previousMenu->Open(true, false);  // nothing outlives the close to wait on it
  }
}

Sequence MenuScreen::OpenAfterClosedPrevious(bool useAnimation, bool setPreviousMenu) {
  // After Back on the current screen this is the screen already closing, so the base Close returns
  // at once and only its closeDuration matters here. With no current screen there is no wait.
  if (MenuScreen* closing = currentMenu) {
    closing->Close(true);
    co_await WaitRealtime{closing->closeDuration};
  }
  Open(useAnimation, setPreviousMenu);
}

}  // namespace velora
