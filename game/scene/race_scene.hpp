#pragma once
// The race's part of the game scene: the fixed step and gravity the pawns ride with, and the
// race logic, which takes the track's roster of pawns (every pawn, the opponents, the hidden
// ones) once the track has placed them.
namespace velora {

class Scene;

class RaceScene {
 public:
  // Builds after the world, whose track links carry the roster.
  static constexpr int ORDER_OFFSET = 10;

  static void Build(Scene& scene);
  static void AddSetupSteps();
};

}  // namespace velora
