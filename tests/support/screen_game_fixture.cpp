/*
 * Drives the whole game headlessly by passing scripted input through the process-wide Input state
 * and stepping the engine a frame at a time. Every helper that advances the game ends in Frame, so
 * taps, the back key, the bot and waiting all take the same path. Finding a button turns its
 * layout rectangle into screen pixels, and the tap then goes through the input system instead of
 * calling the button directly. SetUp must run first, because it sets the screen size and hooks the
 * UI update into the engine's frame.
 */
#include "support/screen_game_fixture.hpp"

#include <fstream>

#include "engine/core/time.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/storage/storage.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_input_field.hpp"
#include "game/core/the.hpp"
#include "game/scene/game.hpp"
#include "game/ui/game_ui.hpp"

namespace velora::test {

void ScreenGameFixture::SetUp() {
  GameFixture::SetUp();
  GameLogic::SetLinks(nullptr);  // the game's own wiring
  Input::State().SetScreenSize(WIDTH, HEIGHT);
  // The scene is fetched inside the hook, so each frame updates the UI of whichever scene the
  // engine holds at that time.
  engine_->AddFrameHook([this] { ui_.Update(engine_->scene(), Vec2(WIDTH, HEIGHT), Input::State()); });
}

GameLogic::GameState ScreenGameFixture::State() {
  return The::gameLogic ? The::gameLogic->CurrentGameState() : GameLogic::GameState::None;
}

void ScreenGameFixture::Frame(const std::function<void(InputState&)>& events) {
  InputState& input = Input::State();
  input.BeginFrame();
  if (events) events(input);
  input.EndEvents(FRAME_TIME);
  // The bot drives after the frame's own events are closed and before the engine steps, so its
  // input counts in this same frame. Outside Gameplay it stays idle even while racing_ is set.
  if (racing_ && State() == GameLogic::GameState::Gameplay) bot_.Drive(input, Time::fixedDeltaTime());
  engine_->Frame(FRAME_TIME);
}

void ScreenGameFixture::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

bool ScreenGameFixture::FramesUntil(const std::function<bool()>& condition, int limit) {
  // The condition is tested before each frame, so one that already holds runs no frames. The test
  // after the loop catches a condition met by the very last allowed frame.
  for (int i = 0; i < limit && !condition(); ++i) Frame();
  return condition();
}

void ScreenGameFixture::Tap(const Vec2& pixels) {
  Frame([&](InputState& in) {
    in.PointerMove(pixels.x, pixels.y);
    in.PointerDown();
  });
  Frame([](InputState& in) { in.PointerUp(); });
}

void ScreenGameFixture::PressBack() {
  Frame([](InputState& in) { in.KeyDown(InputState::Key::Back); });
  Frame([](InputState& in) { in.KeyUp(InputState::Key::Back); });
}

bool ScreenGameFixture::Find(const std::string& name, Vec2& pixels, bool buttonsOnly) const {
  if (!The::gameUI) return false;
  for (RectTransform* rect : The::gameUI->gameObject().GetComponentsInChildren<RectTransform>()) {
    GameObject& object = rect->gameObject();
    if (object.name != name || !object.activeInHierarchy() || rect->rect().empty()) continue;
    const UiSelectable* pressable = object.GetComponent<UiButton>();
    // The input field is looked up only when the object has no button; with buttonsOnly, an object
    // with neither is passed over and the search goes on.
    if (!pressable) pressable = object.GetComponent<UiInputField>();
    if (buttonsOnly && (!pressable || !UiSystem::Reachable(*pressable))) continue;
    pixels = object.GetComponentInParent<Canvas>()->CanvasToScreen(rect->rect().center());
    return true;
  }
  return false;
}

bool ScreenGameFixture::TapButton(const std::string& name) {
  Vec2 pixels;
  if (!Find(name, pixels)) return false;
  Tap(pixels);
  return true;
}

bool ScreenGameFixture::TapButton(const UiButton* button) {
  if (!button || !UiSystem::Reachable(*button) || !button->gameObject().activeInHierarchy()) return false;
  const RectTransform* rect = button->gameObject().GetComponent<RectTransform>();
  if (!rect || rect->rect().empty()) return false;
  Tap(button->gameObject().GetComponentInParent<Canvas>()->CanvasToScreen(rect->rect().center()));
  return true;
}

bool ScreenGameFixture::BootGame() {
  Game::RegisterScenes(*engine_);
  Game::Boot(*engine_);
  // The comma expression runs the extra frame only when the menu was reached, and still yields
  // true.
  return FramesUntil([] { return State() == GameLogic::GameState::MainMenu; }, 1200) && (Frame(), true);
}

void ScreenGameFixture::WriteSave(const std::string& json) {
  std::ofstream(Storage::DataPath("SaveData.json"), std::ios::binary | std::ios::trunc) << json;
}

}  // namespace velora::test
