#pragma once
// The dialog the device's back key opens over the race or the main menu: during a race it
// asks whether to return to the main menu (the race is abandoned), elsewhere whether to leave
// the game. The game stands still while it is open (time scale 0) and goes on at the time
// scale it had (slow motion included) when it closes.
#include "game/screens/menu_screen.hpp"

namespace velora {

class UiText;

class ExitGameScreen : public ComponentOf<ExitGameScreen, MenuScreen> {
 public:
  UiText* exitTitleText = nullptr;
  UiText* quitButtonText = nullptr;
  float prevTimeScale = 1.0f;

  void Open(bool useAnimation, bool setPreviousMenu) override;
  void Close(bool useAnimation) override;

  void Yes();
  void No();

 private:
  static bool InRace();
  bool paused_ = false;  // the time scale is ours to give back
};

}  // namespace velora
