/*
 * Builds a small world for pawn tests and advances it one fixed step per engine frame. The
 * constructor sets up the global services and swaps in fake links, and the destructor takes them
 * out again. BuildTrack lays out pieces and a chain of path nodes, which WorldAt and RotationAt
 * then use to turn a distance along the track into a world pose. The Add methods place their
 * obstacles through those two, so the track has to be built first. RecordedPawn samples its own
 * state after each physics step.
 */
#include "support/pawn_harness.hpp"

#include <cmath>
#include <filesystem>

#include "engine/core/time.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/storage/storage.hpp"
#include "game/core/game_initializer.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/items/prop.hpp"
#include "game/racing/physics_settings.hpp"
#include "game/scene/game_scene_links.hpp"
#include "game/services/orvanta.hpp"
#include "game/track/collision_mesh.hpp"
#include "game/track/path_node.hpp"
#include "game/track/primitive_meshes.hpp"
#include "game/track/surface.hpp"
#include "game/track/track.hpp"
#include "game/track/track_piece.hpp"
#include "game/track/track_piece_skin.hpp"

namespace velora {

void RecordedPawn::FixedUpdate() {
  // The base step runs first, so the sample below holds the state after the step, not before it.
  RidePawn::FixedUpdate();
  if (!record) return;
  PawnSample s;
  s.time = Time::fixedTime();
  s.position = position;
  s.velocity = velocity;
  s.grounded = grounded;
  s.mode = physicsMode;
  s.dead = dead;
  s.jump = jump;
  s.segment = currentGroundSegmentType;
  samples.push_back(s);
}

void RecordedPawn::OnPropCollisionStay(Prop* prop, const RaycastHit& /*hit*/) {
  // Counted even when prop is null or breaking is switched off.
  ++propContacts;
  if (breakPropsOnContact && prop) prop->Break(Vec3(0.0f), this);
}

PawnHarness::PawnHarness() {
  Time::Reset();
  Orvanta::gameConfig() = OrvantaGameConfig{};
  dataFolder_ = Storage::UseTemporaryDataFolder();
  GameInitializer::initialized = true;  // no loading scene here
  GameSceneLinks::Install();  // what SetLinks(nullptr) restores, as in the game
  // These pointers refer to members of the harness, so they must be taken out again before the
  // harness is gone; the destructor does that.
  GameLogic::SetLinks(&links);
  varLinks.cameraPosition = Vec3(0.0f, 10.0f, -20.0f);
  Var::SetLinks(&varLinks);
  PhysicsSettings::Apply();
  GameObject& logic = Root("GameLogic");
  gameLogic = &logic.AddComponent<GameLogic>();
  // Covers both layers the harness uses for solid objects: platforms and ramps are on
  // GROUND_LAYER, walls on PROP_LAYER.
  gameLogic->groundLayers = static_cast<int>(LayerMatrix::Bit(GROUND_LAYER) | LayerMatrix::Bit(PROP_LAYER));
  engine.Frame(dt());  // the state machine starts in the main menu; the race starts now
  gameLogic->SetCurrentGameState(GameLogic::GameState::Gameplay);
}

PawnHarness::~PawnHarness() {
  // The destructor body runs before the members are destroyed, so the globals let go of links and
  // varLinks while both still exist.
  GameLogic::SetLinks(nullptr);
  Var::SetLinks(nullptr);
  GameInitializer::initialized = false;
  std::error_code ec;
  // The error_code overload reports a failed deletion through ec, so it does not throw out of the
  // destructor.
  std::filesystem::remove_all(dataFolder_, ec);
}

GameObject& PawnHarness::Root(const char* name) { return engine.scene().CreateGameObject(name); }

float PawnHarness::dt() const { return Time::fixedDeltaTime(); }

void PawnHarness::Step(int steps) {
  for (int i = 0; i < steps; ++i) engine.Frame(dt());
}

// Rounds to the nearest whole step. With a dt of 0.02, 0.5 s gives 25 steps; truncating could lose
// one when the float quotient lands just below 25.
void PawnHarness::StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds / dt()))); }

Track& PawnHarness::BuildStraightTrack(int pieceCount, float pieceLength) {
  std::vector<PieceLayout> layouts(static_cast<size_t>(pieceCount));
  for (PieceLayout& s : layouts) s.length = pieceLength;
  return BuildTrack(layouts);
}

// Needs at least one layout, because the finish node is attached to the last piece. pieces and
// nodes_ are appended to and not cleared, so a harness takes one track.
Track& PawnHarness::BuildTrack(const std::vector<PieceLayout>& layouts) {
  GameObject& trackObject = Root("Track");
  track = &trackObject.AddComponent<Track>();
  track->pawnSpaceHolder = &engine.scene().CreateGameObject("Pawn spaces", &trackObject.transform()).transform();
  // cursor is the world position of the next piece's start, while pathPosition is the distance
  // travelled along the track. They part on slopes: after a flat 100 and a 100 climbing at 30
  // degrees, pathPosition is 200 but cursor is at about y = 50, z = 186.6.
  Vec3 cursor(0.0f);
  float pathPosition = 0.0f;
  TrackPiece* previous = nullptr;
  for (size_t i = 0; i < layouts.size(); ++i) {
    const PieceLayout& layout = layouts[i];
    GameObject& pieceObject = engine.scene().CreateGameObject("Piece", &trackObject.transform());
    const Quat rotation = math::Euler(-layout.slopeDegrees, 0.0f, 0.0f);  // a negative pitch climbs
    pieceObject.transform().SetPositionAndRotation(cursor, rotation);
    TrackPiece& piece = pieceObject.AddComponent<TrackPiece>();
    TrackPieceSkin& skin = pieceObject.AddComponent<TrackPieceSkin>();
    skin.floorSegmentTypes = layout.floor;
    skin.roofSegmentTypes = layout.roof;
    piece.trackPieceSkin = &skin;
    piece.canRespawnOn = layout.canRespawnOn;
    piece.startTrackPosition = pathPosition;
    piece.length = layout.length;
    piece.endTrackPosition = pathPosition + layout.length;
    piece.previousTrackPiece = previous;
    if (previous) previous->nextTrackPiece = &piece;
    for (int n = 0; n < layout.nodes; ++n) {
      // Divides by the node count, not count - 1, so the piece's end gets no node of its own. A
      // length of 100 with 5 nodes gives 0, 20, 40, 60 and 80; the position 100 belongs to the
      // next piece's first node or to the finish, which avoids duplicates.
      const float along = layout.length * static_cast<float>(n) / static_cast<float>(layout.nodes);
      GameObject& nodeObject = engine.scene().CreateGameObject("PathNode", &pieceObject.transform());
      nodeObject.transform().SetPositionAndRotation(cursor + rotation * Vec3(0.0f, 0.0f, along), rotation);
      PathNode& node = nodeObject.AddComponent<PathNode>();
      node.position = pathPosition + along;
      node.owner = &piece;
      node.allowSideJumps = layout.allowSideJumps;
      piece.pathNodes.push_back(&node);
      nodes_.push_back(&node);
    }
    cursor += rotation * Vec3(0.0f, 0.0f, layout.length);
    pathPosition += layout.length;
    pieces.push_back(&piece);
    track->allTrackPieces.push_back(&piece);
    previous = &piece;
  }
  // Closes the node chain at the full track length. Without it, positions past the last piece's
  // final regular node would have no pair of nodes around them in WorldAt and RotationAt.
  GameObject& finishObject = engine.scene().CreateGameObject("FinishNode", &previous->transform());
  finishObject.transform().SetPositionAndRotation(cursor, previous->transform().rotation());
  PathNode& finish = finishObject.AddComponent<PathNode>();
  finish.position = pathPosition;
  finish.owner = previous;
  finish.nodeType = PathNode::PathNodeType::Finish;
  previous->pathNodes.push_back(&finish);
  nodes_.push_back(&finish);
  // Linking waits until all nodes exist, since each one needs its successor, and the finish node
  // is added last. Indices run on across piece borders.
  for (size_t i = 0; i < nodes_.size(); ++i) {
    nodes_[i]->index = static_cast<int>(i);
    if (i > 0) nodes_[i]->previousNode = nodes_[i - 1];
    if (i + 1 < nodes_.size()) nodes_[i]->nextNode = nodes_[i + 1];
    track->pathNodes.push_back(nodes_[i]);
  }
  track->length = pathPosition;
  return *track;
}

RecordedPawn& PawnHarness::SpawnPawn(const Vec3& pathPosition, Pawn::PhysicsMode mode, bool startDriving) {
  GameObject& object = Root("Pawn");
  object.SetActive(false);  // assembled like a template, then woken
  Rigidbody& body = object.AddComponent<Rigidbody>();
  // Kinematic and without gravity, so the physics solver does not move the body; the pawn's own
  // code does.
  body.SetKinematic(true);
  body.SetUseGravity(false);
  object.AddComponent<SphereCollider>(Pawn::RADIUS);
  RecordedPawn& pawn = object.AddComponent<RecordedPawn>();
  // Track and mode are set while the object is still inactive, so they are in place when it wakes.
  // The track pointer is copied here, so a track built later does not reach this pawn.
  pawn.track = track;
  pawn.physicsMode = mode;
  object.SetActive(true);
  pawn.SetPositionOnTrack(pathPosition);
  if (startDriving) pawn.StartRacing();
  return pawn;
}

// Blends the rotations of the two nodes around pathZ: between nodes at 80 and 100, a pathZ of 85
// gives t = 0.25. On a shared node the earlier pair matches first, with t = 1. Outside the node
// range the result is the identity rotation.
Quat PawnHarness::RotationAt(float pathZ) const {
  for (size_t i = 0; i + 1 < nodes_.size(); ++i)
    if (nodes_[i]->position <= pathZ && pathZ <= nodes_[i + 1]->position) {
      const float t = math::InverseLerp(nodes_[i]->position, nodes_[i + 1]->position, pathZ);
      return glm::normalize(glm::slerp(nodes_[i]->WorldRotation(), nodes_[i + 1]->WorldRotation(), t));
    }
  return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Interpolates along the straight line between the two surrounding nodes, then adds the local
// offset turned into the track's direction there. Outside the node range, local comes back
// unchanged, as if it were a world position.
Vec3 PawnHarness::WorldAt(float pathZ, const Vec3& local) const {
  for (size_t i = 0; i + 1 < nodes_.size(); ++i)
    if (nodes_[i]->position <= pathZ && pathZ <= nodes_[i + 1]->position) {
      const float t = math::InverseLerp(nodes_[i]->position, nodes_[i + 1]->position, pathZ);
      const Vec3 a = nodes_[i]->WorldPosition();
      return a + (nodes_[i + 1]->WorldPosition() - a) * t + RotationAt(pathZ) * local;
    }
  return local;
}

GameObject& PawnHarness::AddPlatform(float pathZ, const Vec3& localCenter, const Vec3& size, bool speedBoost) {
  GameObject& object = Root("Platform");
  object.layer = GROUND_LAYER;
  object.transform().SetPositionAndRotation(WorldAt(pathZ, localCenter), RotationAt(pathZ));
  Surface& surface = object.AddComponent<Surface>();
  surface.useAsFloor = true;
  surface.type = speedBoost ? Surface::SurfaceType::SpeedBoost : Surface::SurfaceType::Normal;
  object.AddComponent<BoxCollider>(size);
  return object;
}

JumpRamp& PawnHarness::AddRamp(float pathZ, float x, const Vec3& size, bool speedBoost) {
  GameObject& object = Root("Ramp");
  // Stays inactive until the surface, the model and the take-off point are all attached, so the
  // ramp wakes complete.
  object.SetActive(false);
  object.layer = GROUND_LAYER;
  object.transform().SetPositionAndRotation(WorldAt(pathZ, Vec3(x, 0, 0)), RotationAt(pathZ));
  JumpRamp& ramp = object.AddComponent<JumpRamp>();
  ramp.breakable = false;
  Surface& surface = object.AddComponent<Surface>();
  surface.isJumpRamp = true;
  surface.useAsFloor = true;
  surface.type = speedBoost ? Surface::SurfaceType::SpeedBoost : Surface::SurfaceType::Normal;
  GameObject& model = engine.scene().CreateGameObject("Model", &object.transform());
  model.layer = GROUND_LAYER;
  // The scale sits on the model child and not on the root, so JumpPoint, its sibling, can be
  // placed in unscaled units.
  model.transform().SetLocalScale(size);
  model.AddComponent<MeshCollider>(BuildCollisionMesh(*PrimitiveMeshes::Wedge()));
  GameObject& jumpPoint = engine.scene().CreateGameObject("JumpPoint", &object.transform());
  jumpPoint.transform().SetLocalPosition(Vec3(0.0f, size.y, size.z));
  // Tilts the take-off point to the slope's angle; a negative pitch climbs, as in BuildTrack. A
  // ramp 3 high and 4 long gives about -36.87 degrees.
  jumpPoint.transform().SetLocalRotation(math::AngleAxis(-std::atan2(size.y, size.z) * math::RAD2DEG, Vec3(1, 0, 0)));
  object.SetActive(true);
  return ramp;
}

Liquid& PawnHarness::AddLiquid(float pathZ, const Vec3& size) {
  GameObject& object = Root("Liquid");
  object.SetActive(false);
  object.layer = 12;
  object.transform().SetPositionAndRotation(WorldAt(pathZ, Vec3(0, 0, 0)), RotationAt(pathZ));
  Liquid& liquid = object.AddComponent<Liquid>();
  BoxCollider& volume = object.AddComponent<BoxCollider>(size);
  // Raises the box by half its height so that its bottom rests on the floor: a height of 2 spans 0
  // to 2 instead of -1 to 1.
  volume.SetCenter(Vec3(0.0f, size.y * 0.5f, 0.0f));
  volume.SetTrigger(true);
  object.SetActive(true);
  return liquid;
}

Prop& PawnHarness::AddWall(float pathZ, const Vec3& localCenter, const Vec3& size, bool breakable, bool dynamic) {
  GameObject& object = Root("Wall");
  object.SetActive(false);  // the prop's fields are set before it wakes, as in a template
  object.layer = PROP_LAYER;
  object.transform().SetPositionAndRotation(WorldAt(pathZ, localCenter), RotationAt(pathZ));
  object.AddComponent<Surface>();
  // Without a Rigidbody the wall is just a fixed collider.
  if (dynamic) object.AddComponent<Rigidbody>();
  object.AddComponent<BoxCollider>(size);
  Prop& prop = object.AddComponent<Prop>();
  prop.breakable = breakable;
  object.SetActive(true);
  return prop;
}

}  // namespace velora
