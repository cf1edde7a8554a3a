#include "game/ui/game_view_start.hpp"

#include "engine/input/input.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"

namespace velora {

void GameViewStart::Update() {
  GameLogic* logic = The::gameLogic;
  if (!logic || logic->CurrentGameState() != GameLogic::GameState::MainMenu) return;
  if (Input::GetMouseButtonDown(0)) logic->StartGame();
}

}  // namespace velora
