#pragma once
// Seedable pseudo-random generator (xorshift128). The same seed gives the same sequence on
// every platform. Integer draws in [a, b) exclude b; float draws in [a, b] include both ends.
#include <cstdint>

#include "engine/core/math.hpp"

namespace velora {

class Random {
 public:
  explicit Random(uint32_t seed = 1);

  void Seed(uint32_t seed);

  int Range(int a, int b);          // [a, b); a when b <= a
  float Range(float a, float b);    // [a, b]
  float Value01();                  // [0, 1)
  float Value();                    // [0, 1]
  Vec3 OnUnitSphere();              // random unit direction
  Vec3 InsideUnitSphere();          // uniform point in the unit ball
  uint32_t NextUInt();

  // The one generator the game reseeds (track assembly draws from it), started with GLOBAL_SEED.
  static Random& Global();
  static constexpr uint32_t GLOBAL_SEED = 12345u;

 private:
  uint32_t s_[4];
};

}  // namespace velora
