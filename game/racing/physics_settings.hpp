#pragma once
// The engine's fixed physics step and gravity, in one place.
//
// The game renders at 120 frames per second, so one fixed step per frame keeps the pawns'
// integration in lockstep with what is drawn (no interpolation, no double steps). Gravity is
// three times Earth's in track units (a pawn is 4 units long). With the damping of upward
// speed in the air, the player's jump of 35 rises 6.7 units and lands after 1.2 s; a ramp
// taken at full boosted speed flies about 1.7 s, room for two flips at 420 degrees a second;
// a pawn dropping off the ceiling (32 up) lands in 1.5 s; a side jump up the wall at full
// lateral speed turns back after 0.5 s. Earth's value would float every jump for seconds.
#include "engine/core/math.hpp"

namespace velora {

struct PhysicsSettings {
  static constexpr float FIXED_TIME_STEP = 1.0f / 120.0f;
  static constexpr float GRAVITY_Y = -30.0f;

  // Sets the engine's fixed step and, when the scene has physics, its gravity.
  static void Apply();
  // The vertical gravity the pawns integrate with: the scene physics', or GRAVITY_Y without.
  static float GravityY();
};

}  // namespace velora
