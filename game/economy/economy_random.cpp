/*
 * Hands out one shared generator, created on first use; Reset seeds it again.
 */
#include "game/economy/economy_random.hpp"

#include "engine/core/random.hpp"

namespace velora {

Random& EconomyRandom::Get() {
  static Random random(SEED);
  return random;
}

void EconomyRandom::Reset() { Get().Seed(SEED); }

}  // namespace velora
