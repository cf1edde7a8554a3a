#pragma once
// The whole game booted through its own wiring and driven like a phone: frames of input, taps
// on the buttons a thumb can reach, the back key, and the bot driving the race when asked.
#include <functional>
#include <string>

#include "engine/core/math.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/core/game_logic.hpp"
#include "game/racing/bot/bot.hpp"
#include "support/game_fixture.hpp"

namespace velora::test {

class ScreenGameFixture : public GameFixture {
 protected:
  static constexpr int WIDTH = 540;
  static constexpr int HEIGHT = 960;

  // The game's own links, a portrait phone screen, and the UI updated every frame.
  void SetUp() override;

  static GameLogic::GameState State();

  // One frame; `events` adds this frame's touches and keys, as a backend does. While `racing_`
  // is set, the bot drives the race.
  void Frame(const std::function<void(InputState&)>& events = {});
  void Frames(int count);
  // Frames until `condition` holds, at most `limit`; true when it held.
  bool FramesUntil(const std::function<bool()>& condition, int limit);
  // A touch down and up at `pixels`, over two frames.
  void Tap(const Vec2& pixels);
  void PressBack();
  // The pixel centre of a laid-out, active object of that name under the UI root: by default
  // only a button or input field a thumb can reach. False when there is none.
  bool Find(const std::string& name, Vec2& pixels, bool buttonsOnly = true) const;
  bool TapButton(const std::string& name);
  // Taps the button where a thumb would: false when it is not on screen and reachable.
  bool TapButton(const UiButton* button);
  // Registers the scenes, boots through the loading scene and runs one frame past the main
  // menu's opening; false when the main menu never came.
  bool BootGame();
  // Writes `json` as the player's save in the data folder.
  static void WriteSave(const std::string& json);

  UiSystem ui_;
  Bot bot_;
  bool racing_ = false;
};

}  // namespace velora::test
