/*
 * Draws all numbers from four 32-bit words that NextUInt shifts and mixes. Seed fills the words
 * and discards eight outputs to blend them. Each draw moves the state on, so adding or removing
 * one changes all later results.
 */
#include "engine/core/random.hpp"

#include <cmath>

namespace velora {

Random::Random(uint32_t seed) { Seed(seed); }

void Random::Seed(uint32_t seed) {
  // Same expansion as a 32-bit Mersenne twister's state init, so nearby seeds diverge.
  s_[0] = seed;
  for (uint32_t i = 1; i < 4; ++i) s_[i] = 1812433253u * (s_[i - 1] ^ (s_[i - 1] >> 30)) + i;
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
  for (int i = 0; i < 8; ++i) NextUInt();
}

uint32_t Random::NextUInt() {
  uint32_t t = s_[0] ^ (s_[0] << 11);
  s_[0] = s_[1];
  s_[1] = s_[2];
  s_[2] = s_[3];
  s_[3] = s_[3] ^ (s_[3] >> 19) ^ t ^ (t >> 8);
  return s_[3];
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // Widened to 64 bits because b - a can exceed an int, as with the full int range.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  return static_cast<int>(a + static_cast<int64_t>(NextUInt() % span));
}

float Random::Value01() { return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777216.0f); }

// The remainder runs from 0 to 16777216, so exactly 1 can come up, unlike in Value01.
float Random::Value() { return static_cast<float>(NextUInt() % 16777217u) * (1.0f / 16777216.0f); }

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

Vec3 Random::InsideUnitSphere() {
  for (;;) {
    const Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

// Points very near the centre are redrawn, since dividing by a tiny length would give a poor
// direction.
Vec3 Random::OnUnitSphere() {
  for (;;) {
    const Vec3 p = InsideUnitSphere();
    const float len = std::sqrt(glm::dot(p, p));
    if (len > 1e-3f) return p / len;
  }
}

Random& Random::Global() {
  static Random generator(GLOBAL_SEED);
  return generator;
}

}  // namespace velora
