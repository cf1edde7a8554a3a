#pragma once
// The economy's own random draws (prize draws, ad offers, the scatter of flying icons), apart
// from the game's generator: what the screens draw never changes how a race plays out, and a
// run of the game draws the same economy again from its start.
#include <cstdint>

namespace velora {

class Random;

class EconomyRandom {
 public:
  static constexpr uint32_t SEED = 0xEC0;
  static Random& Get();
  // Back to the start of its sequence (each run of the game).
  static void Reset();
};

}  // namespace velora
