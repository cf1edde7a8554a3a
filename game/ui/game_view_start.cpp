/*
 * Polls the mouse button every frame, starting the race from the main menu and, if allowed,
 * reloading the scene after a finish.
 */
#include "game/ui/game_view_start.hpp"

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"

namespace velora {

void GameViewStart::Update() {
  GameLogic* logic = The::gameLogic;
  if (!logic) return;
  const GameLogic::GameState state = logic->CurrentGameState();
  // Any other state rearms the timer, so a new finish waits its full second.
  if (state != GameLogic::GameState::LevelComplete) levelCompleteSince_ = -1.0;
  if (state == GameLogic::GameState::MainMenu) {
    if (Input::GetMouseButtonDown(0)) logic->StartGame();
    return;
  }
  if (state != GameLogic::GameState::LevelComplete || !continueOnTapAfterFinish || continuing_) return;
  if (levelCompleteSince_ < 0.0) levelCompleteSince_ = Time::unscaledTime();
  if (Time::unscaledTime() - levelCompleteSince_ < CONTINUE_DELAY || !Input::GetMouseButtonDown(0)) return;
  // Nothing here clears this flag, so one component asks for at most one reload.
  continuing_ = true;
  logic->RestartScene(0.0f);
}

}  // namespace velora
