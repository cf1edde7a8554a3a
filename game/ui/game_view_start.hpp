#pragma once
// Until the main menu's screen exists, the whole game view is its start area: a tap or a
// click in the main menu starts the race exactly as the menu's start area does.
#include "engine/scene/component.hpp"

namespace velora {

class GameViewStart : public ComponentOf<GameViewStart> {
 protected:
  void Update() override;
};

}  // namespace velora
