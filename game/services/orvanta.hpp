#pragma once
// The publisher services facade: the one door to configuration delivery, advertising,
// analytics and localized texts. For now it offers the configuration record; its other
// operations join this class as they are built.
#include "game/services/orvanta_game_config.hpp"

namespace velora {

class Orvanta {
 public:
  // The current configuration record. Always present: it holds the built-in defaults until
  // remote values are applied to it. Read fields at the time of use.
  static OrvantaGameConfig& gameConfig();
};

}  // namespace velora
