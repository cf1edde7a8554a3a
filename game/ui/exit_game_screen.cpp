#include "game/ui/exit_game_screen.hpp"

#include "engine/core/application.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/screens/game_ui_links.hpp"
#include "game/services/orvanta.hpp"

namespace velora {

bool ExitGameScreen::InRace() {
  return The::gameLogic && The::gameLogic->CurrentGameState() == GameLogic::GameState::Gameplay;
}

void ExitGameScreen::Open(bool useAnimation, bool setPreviousMenu) {
  MenuScreen::Open(useAnimation, setPreviousMenu);
  const bool race = InRace();
  if (exitTitleText) exitTitleText->text = Orvanta::getLocalizedString(race ? "returnToMainMenu" : "exitTheGame");
  if (quitButtonText) quitButtonText->text = Orvanta::getLocalizedString(race ? "mainMenu" : "exitGame");
  // A second open while paused keeps the scale from before the first.
  if (!paused_) prevTimeScale = Time::timeScale();
  paused_ = true;
  Time::SetTimeScale(0.0f);
}

void ExitGameScreen::Close(bool useAnimation) {
  MenuScreen::Close(useAnimation);
  if (paused_) Time::SetTimeScale(prevTimeScale);
  paused_ = false;
  // The screen under the dialog heads the back chain again (open again if the dialog closed
  // it), so the next screen's back returns there and not to the closed dialog.
  if (MenuScreen::currentMenu == this && previousMenu) {
    MenuScreen* under = previousMenu;
    MenuScreen::currentMenu = under;
    if (!under->open) under->Open(true, false);
  }
}

void ExitGameScreen::Yes() {
  if (paused_) Time::SetTimeScale(prevTimeScale);
  paused_ = false;
  GameUILinks::Current().ClickFeedback();
  if (InRace()) {
    // The race is abandoned; the reloaded level opens on its main menu.
    if (The::gameLogic) The::gameLogic->RestartScene(0.0f);
    return;
  }
  Application::Quit();
}

void ExitGameScreen::No() {
  GameUILinks::Current().ClickFeedback();
  Close(true);
}

}  // namespace velora
