#pragma once
// A pawn harness with the race logic, and players and opponents placed on its straight track.
#include "engine/physics/physics_world.hpp"
#include "game/racing/opponent.hpp"
#include "game/racing/player.hpp"
#include "game/racing/race_logic.hpp"
#include "support/pawn_harness.hpp"

namespace velora {

class RaceStage {
 public:
  explicit RaceStage(int pieces = 6, float pieceLength = 100.0f);
  ~RaceStage();

  PawnHarness harness;
  RaceLogic* raceLogic = nullptr;

  Player& AddPlayer(const Vec3& pathPosition);
  Opponent& AddOpponent(const Vec3& pathPosition);
  // Place texts for the pawns added so far.
  void Setup() { raceLogic->Setup(); }

  void Step(int steps = 1) { harness.Step(steps); }
  void StepSeconds(float seconds) { harness.StepSeconds(seconds); }

 private:
  template <class T>
  T& Spawn(const Vec3& pathPosition);
};

}  // namespace velora
