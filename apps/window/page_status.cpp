#include "page_status.hpp"

#include <emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/game_object.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/racing/player.hpp"
#include "game/screens/menu_screen.hpp"

namespace velora {
namespace {
int backPresses = 0;  // the back key's presses the game saw

std::string& Snapshot() {
  static std::string snapshot = "{}";
  return snapshot;
}
}  // namespace

void PageStatus::Publish(const std::string& scene, const RenderStats& stats, Vec2 screenSize) {
  if (Input::GetKeyDown(Input::Key::Back)) ++backPresses;
  const GameLogic::GameState state = The::gameLogic ? The::gameLogic->CurrentGameState() : GameLogic::GameState::None;
  nlohmann::json status{
      {"scene", scene},
      {"state", GameLogic::GameStateName(state)},
      {"level", Var::gameSaveData().levelPack.overallLevel + 1},
      {"playerX", The::player ? The::player->position.x : 0.0f},  // across the track
      {"playerHeading", The::player ? The::player->directionTarget : 0.0f},  // the controls' wanted heading
      {"frames", Time::frameCount()},
      {"time", Time::unscaledTime()},
      {"backPresses", backPresses},
      {"screen", MenuScreen::currentMenu ? MenuScreen::currentMenu->gameObject().name : std::string()},
      {"timeScale", Time::timeScale()},
      {"drawCalls", stats.drawCalls},
      {"triangles", stats.triangles},
      {"width", static_cast<int>(screenSize.x)},
      {"height", static_cast<int>(screenSize.y)},
  };
  Snapshot() = status.dump();
}

}  // namespace velora

extern "C" EMSCRIPTEN_KEEPALIVE const char* velora_page_status() { return velora::Snapshot().c_str(); }
