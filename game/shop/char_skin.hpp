#pragma once
// The skins the pawns wear live with the pawns now; this header forwards for code written
// before the move. Include "game/racing/skins/char_skin.hpp" instead.
#include "game/racing/skins/char_skin.hpp"
