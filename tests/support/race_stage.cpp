/*
 * Puts race logic and racers on a PawnHarness with a straight track. AddPlayer and AddOpponent
 * share Spawn, which assembles the racer and registers it with the race logic.
 */
#include "support/race_stage.hpp"

#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "game/core/the.hpp"
#include "game/track/track.hpp"

namespace velora {

RaceStage::RaceStage(int pieces, float pieceLength) {
  harness.BuildStraightTrack(pieces, pieceLength);
  raceLogic = &harness.engine.scene().CreateGameObject("RaceLogic").AddComponent<RaceLogic>();
}

RaceStage::~RaceStage() {
  // Cleared before the harness member and its engine are destroyed, so the globals do not outlive
  // the racers and race logic they point to.
  The::player = nullptr;
  The::raceLogic = nullptr;
}

template <class T>
T& RaceStage::Spawn(const Vec3& pathPosition) {
  GameObject& object = harness.engine.scene().CreateGameObject("Racer");
  object.SetActive(false);  // assembled like a template, then woken
  Rigidbody& body = object.AddComponent<Rigidbody>();
  body.SetKinematic(true);
  body.SetUseGravity(false);
  object.AddComponent<SphereCollider>(Pawn::RADIUS);
  GameObject& graphics = harness.engine.scene().CreateGameObject("Graphics", &object.transform());
  T& pawn = object.AddComponent<T>();
  // Set before waking, so the pawn has its graphics and track from the start.
  pawn.graphicsHolder = &graphics.transform();
  pawn.track = harness.track;
  object.SetActive(true);
  pawn.SetPositionOnTrack(pathPosition);
  raceLogic->pawns.push_back(&pawn);
  return pawn;
}

Player& RaceStage::AddPlayer(const Vec3& pathPosition) { return Spawn<Player>(pathPosition); }

Opponent& RaceStage::AddOpponent(const Vec3& pathPosition) {
  Opponent& opponent = Spawn<Opponent>(pathPosition);
  // Opponents are in both lists; Spawn has already added this one to pawns.
  raceLogic->opponents.push_back(&opponent);
  return opponent;
}

}  // namespace velora
