#pragma once
// The economy screens' interface sounds: a group of the resource registry's sound table by
// member, played flat. Without a registry (a test without the game scene) nothing plays.
#include "game/util/sounds.hpp"

namespace velora {

class EconomySound {
 public:
  using Group = const AudioGroup* Sounds::*;
  static void Play(Group group);
  // The registry's sound table; none without a registry.
  static const Sounds* Table();
};

}  // namespace velora
