#pragma once
// Until the main menu's screen exists, the whole game view is its start area: a tap or a
// click in the main menu starts the race exactly as the menu's start area does. Until the
// level complete screen exists, the window may also let a tap after the finish go on to the
// next level the way that screen ends (the headless runner drives the reload itself).
#include "engine/scene/component.hpp"

namespace velora {

class GameViewStart : public ComponentOf<GameViewStart> {
 public:
  // Set by the window program.
  static inline bool continueOnTapAfterFinish = false;
  // Real seconds the finish stays on screen before a tap may go on.
  static constexpr float CONTINUE_DELAY = 1.0f;

 protected:
  void Update() override;

 private:
  double levelCompleteSince_ = -1.0;
  bool continuing_ = false;
};

}  // namespace velora
