#include "support/race_stage.hpp"

#include "engine/physics/physics_body.hpp"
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
  The::player = nullptr;
  The::raceLogic = nullptr;
}

template <class T>
T& RaceStage::Spawn(const Vec3& pathPosition) {
  GameObject& object = harness.engine.scene().CreateGameObject("Racer");
  BodyDesc bodyDesc;
  bodyDesc.type = PhysicsBody::Type::Kinematic;
  bodyDesc.useGravity = false;
  bodyDesc.userData = &object;
  PhysicsBody* body = harness.world.CreateBody(bodyDesc);
  ColliderDesc colliderDesc;
  colliderDesc.shape = ColliderShape::Sphere(Pawn::RADIUS);
  colliderDesc.userData = &object;
  PhysicsCollider* collider = harness.world.AddCollider(*body, colliderDesc);
  GameObject& graphics = harness.engine.scene().CreateGameObject("Graphics", &object.transform());
  T& pawn = object.AddComponent<T>();
  pawn.body = body;
  pawn.collider = collider;
  pawn.graphicsHolder = &graphics.transform();
  pawn.track = harness.track;
  pawn.physicsWorld = &harness.world;
  pawn.SetPositionOnTrack(pathPosition);
  raceLogic->pawns.push_back(&pawn);
  return pawn;
}

Player& RaceStage::AddPlayer(const Vec3& pathPosition) { return Spawn<Player>(pathPosition); }

Opponent& RaceStage::AddOpponent(const Vec3& pathPosition) {
  Opponent& opponent = Spawn<Opponent>(pathPosition);
  raceLogic->opponents.push_back(&opponent);
  return opponent;
}

}  // namespace velora
