#pragma once
// Base of every full-screen panel (main menu, in-race screen, level complete, shop, options,
// ...): a component on a UI object under the UI root. The class keeps a registry of all screens
// of the scene, the screen that is current (the head of the back chain) and the one that is
// active, and implements the open/close protocol every screen follows:
//
//   open     object active, interactive, `open` true ("Open" trigger or the open sequence)
//   closing  object active, not interactive, `open` false, until the close animation is over
//   closed   object inactive
//
// A screen opened through the static Open becomes the only open screen and remembers the
// screen that was current as its previousMenu, so Back returns there. Subclasses override
// Open/Close/Back and call the base first. Screens are found by type or by their object's
// name (each screen's object is named after its class: "MainMenu", "LevelCompleteScreen").
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "game/screens/animation_sequence.hpp"

namespace velora {

class Animator;
class AudioClip;
class CanvasGroup;
class Transform;
class UiAnimator;
class UiSelectable;
class UiText;

class MenuScreen : public ComponentOf<MenuScreen> {
 public:
  static const int OPEN_TRIGGER;
  static const int CLOSE_TRIGGER;
  // The state an animator is put in when a screen opens without animation, if it has one.
  static const int SHOWN_STATE;

  bool autoOpen = false;
  UiText* title = nullptr;
  UiText* description = nullptr;
  UiSelectable* defaultSelectable = nullptr;
  MenuScreen* previousMenu = nullptr;
  bool closePreviousMenu = true;
  bool autoOrder = true;
  UiAnimator* animator = nullptr;  // the UiAnimator on the screen's object when not set
  bool resetAlphaOnOpen = true;
  float closeDuration = 0.24f;
  SequenceHandle closingCoroutine;
  SequenceHandle closeSequenceCoroutine;
  SequenceHandle openSequenceCoroutine;
  bool useAnimationSequence = false;
  AnimationSequence openSequence;
  AnimationSequence closeSequence;
  std::shared_ptr<AudioClip> openSound;
  std::shared_ptr<AudioClip> closeSound;
  bool open = false;
  CanvasGroup* canvasGroup = nullptr;  // the CanvasGroup on the screen's object when not set

  static inline MenuScreen* activeScreen = nullptr;
  static inline MenuScreen* currentMenu = nullptr;
  // The selectable a screen selected as it opened (its defaultSelectable).
  static inline UiSelectable* selected = nullptr;
  static const std::vector<MenuScreen*>& screens() { return screens_; }

  MenuScreen() = default;
  MenuScreen(const MenuScreen& other);
  ~MenuScreen() override;

  // Registry ---------------------------------------------------------------------------
  // Every screen under `menuParent`, inactive ones included, in hierarchy order; the objects
  // of screens without autoOpen are switched off. The links of the last scene start empty.
  static void SetupMenuScreens(Transform& menuParent);
  // The first registered screen that is a T. Throws std::logic_error when none is: every
  // screen the game asks for this way is part of the UI root.
  template <class T>
  static T& GetMenuScreen() {
    if (T* screen = FindMenuScreen<T>()) return *screen;
    throw std::logic_error(std::string("no menu screen of type ") + typeid(T).name() + " under the UI root");
  }
  // The same, or null: for screens that are optional in this build.
  template <class T>
  static T* FindMenuScreen() {
    for (MenuScreen* screen : screens_)
      if (T* typed = dynamic_cast<T*>(screen)) return typed;
    return nullptr;
  }
  static MenuScreen* GetByName(const std::string& targetName);
  // False for a name no screen has.
  static bool IsOpen(const std::string& targetMenuName);

  // Static open and close -----------------------------------------------------------------
  // Opens `targetMenu` as the only open screen (when it closes the others) with its back link
  // to the current screen. Returns it, or null when it already is the current screen.
  static MenuScreen* Open(MenuScreen* targetMenu, bool useAnimation);
  // The same by name; logs "Can't find menu screen NAME" and returns null for an unknown one.
  static MenuScreen* Open(const std::string& targetMenuName, bool useAnimation);
  // (A name as a literal would otherwise pick the instance Open(bool, bool).)
  static MenuScreen* Open(const char* targetMenuName, bool useAnimation) {
    return Open(std::string(targetMenuName), useAnimation);
  }
  static void Close(const std::string& targetMenuName, bool whipeCurrentMenu, bool useAnimation);
  static void Close(MenuScreen* targetMenu, bool whipeCurrentMenu, bool useAnimation);
  static void CloseAll(bool whipeCurrentMenu, bool useAnimation);
  // Forgets the current screen when it has a previous one, or when asked to.
  static void TestWhipeCurrentMenu(bool whipeCurrentMenu);
  // Back on the current screen, without waiting for its close.
  static void OpenPrevious();

  // Instance protocol ------------------------------------------------------------------------
  virtual void Confirm() {}
  virtual void Cancel() {}
  void SetCurrent();
  virtual void SetCurrent(const std::string& menuName);
  virtual void SetCurrent(MenuScreen* targetMenu);
  virtual void Open(bool useAnimation, bool setPreviousMenu);
  virtual void Close(bool useAnimation);
  // Closes this screen and opens the previous one: at once, or once this one's close is over
  // (run by the UI root's sequence host, which stays active).
  virtual void Back(bool waitForAnimation);
  // Closes the current screen, waits its close duration of real time, then opens this one.
  // Run it on an object that stays active (GameUILinks::SequenceHost), not on a screen.
  Sequence OpenAfterClosedPrevious(bool useAnimation, bool setPreviousMenu);
  void FindComponents();

  bool isOpen() const { return open; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Sequence ClosingCoroutine();
  void Forget();

  static inline std::vector<MenuScreen*> screens_;
};

}  // namespace velora
