#include "page_status.hpp"

#include <emscripten.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/device.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_input_field.hpp"
#include "engine/ui/ui_selectable.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/items/pickup_feedback.hpp"
#include "game/racing/player.hpp"
#include "game/screens/menu_screen.hpp"
#include "game/ui/game_ui.hpp"

namespace velora {
namespace {
int backPresses = 0;  // the back key's presses the game saw

std::string& Snapshot() {
  static std::string snapshot = "{}";
  return snapshot;
}

// {"x":..,"y":..}, the drawing-buffer pixel at the centre of the game UI's widget of that name
// that a tap would reach; "null" when there is none in view.
std::string FindWidget(const std::string& name) {
  if (!The::gameUI) return "null";
  for (const RectTransform* rect : The::gameUI->gameObject().GetComponentsInChildren<RectTransform>()) {
    const GameObject& object = rect->gameObject();
    if (object.name != name || !object.activeInHierarchy() || rect->rect().empty()) continue;
    const UiSelectable* widget = object.GetComponent<UiSelectable>();
    const Canvas* canvas = object.GetComponentInParent<Canvas>();
    if (!widget || !UiSystem::Reachable(*widget) || !canvas) continue;
    const Vec2 centre = canvas->CanvasToScreen(rect->rect().center());
    return nlohmann::json{{"x", centre.x}, {"y", centre.y}}.dump();
  }
  return "null";
}

// {"left":..,"top":..,"right":..,"bottom":..}, the drawing-buffer box of the text field being
// edited; "null" when none is.
std::string EditedField() {
  const UiSystem* ui = UiSystem::Current();
  const UiInputField* field = ui ? ui->focusedField() : nullptr;
  const RectTransform* rect = field ? field->gameObject().GetComponent<RectTransform>() : nullptr;
  const Canvas* canvas = field ? field->gameObject().GetComponentInParent<Canvas>() : nullptr;
  if (!rect || !canvas || rect->rect().empty()) return "null";
  const Vec2 a = canvas->CanvasToScreen(Vec2(rect->rect().xMin(), rect->rect().yMin()));
  const Vec2 b = canvas->CanvasToScreen(Vec2(rect->rect().xMax(), rect->rect().yMax()));
  return nlohmann::json{{"left", std::min(a.x, b.x)},
                        {"top", std::min(a.y, b.y)},
                        {"right", std::max(a.x, b.x)},
                        {"bottom", std::max(a.y, b.y)}}
      .dump();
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
      {"pickupSounds", PickupFeedback::record().sounds},  // one a coin, key or box picked up
      {"vibrationsAsked", Device::record().vibrations},
      {"drawCalls", stats.drawCalls},
      {"triangles", stats.triangles},
      {"width", static_cast<int>(screenSize.x)},
      {"height", static_cast<int>(screenSize.y)},
  };
  Snapshot() = status.dump();
}

}  // namespace velora

extern "C" EMSCRIPTEN_KEEPALIVE const char* velora_page_status() { return velora::Snapshot().c_str(); }

// For the page, which keeps the field being edited above the phone's keyboard.
extern "C" EMSCRIPTEN_KEEPALIVE const char* velora_page_edited_field() {
  static std::string field;
  field = velora::EditedField();
  return field.c_str();
}

// For the browser test, which taps the page's widgets by name as a player would by sight.
extern "C" EMSCRIPTEN_KEEPALIVE const char* velora_page_find(const char* name) {
  static std::string found;
  found = velora::FindWidget(name ? name : "");
  return found.c_str();
}
