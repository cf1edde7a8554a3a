#pragma once
// The screen of the GameOver state: a title and a button that goes on to the level again (the
// scene reloads), so the state never leaves the player without a way on.
#include "game/screens/menu_screen.hpp"

namespace velora {

class GameOverScreen : public ComponentOf<GameOverScreen, MenuScreen> {};

}  // namespace velora
