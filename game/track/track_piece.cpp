/*
 * Assembles one piece of the track from a skin, a content and roadside props, then ties it to the
 * finished path. Bind must come first, as the props need the path nodes and the content looks for
 * its spawn point. SetTrackPieceSkin comes before Initialize, which sets lanes on that skin, hangs
 * props on its environment holder and leaves the piece switched off. LateSetup waits until the
 * nodes carry their positions and nextTrackPiece is set. Several pieces may share one content
 * instance, so SetActive asks the content's owner list before hiding it.
 */
#include "game/track/track_piece.hpp"

#include "engine/core/assert.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_search.hpp"
#include "game/track/content_item.hpp"
#include "game/track/content_spawner.hpp"
#include "game/track/material_replacement.hpp"
#include "game/track/object_randomizer.hpp"
#include "game/track/obstacle_animator.hpp"
#include "game/track/path_node.hpp"
#include "game/track/pawn_view.hpp"
#include "game/track/resource_manager.hpp"
#include "game/track/spawn_random_objects.hpp"
#include "game/track/track.hpp"
#include "game/track/track_links.hpp"
#include "game/track/track_piece_skin.hpp"

namespace velora {

namespace {
using SegmentType = TrackPieceContent::TrackPieceSegmentType;

// Null without a track, links or a chosen variation; callers then skip the palette and the props.
const Environment::EnvironmentVariation* VariationOf(const TrackPiece& piece) {
  return piece.track && piece.track->links ? piece.track->links->currentVariation : nullptr;
}
}  // namespace

void TrackPiece::Bind() {
  endPoint = FindInTree(transform(), "EndPoint");
  obstacleSpawnPoint = FindInTree(transform(), "ObstacleSpawnPoint");
  // Cleared first so that binding again does not list the same nodes twice. The order is the
  // holder's child order, and front and back are later taken as the piece's start and end.
  pathNodes.clear();
  // Only the piece's own nodes: the skin and decoration hold none.
  if (Transform* holder = FindInTree(transform(), "PathNodes"))
    for (Transform* child : holder->children())
      if (PathNode* node = child->gameObject().GetComponent<PathNode>()) pathNodes.push_back(node);
}

void TrackPiece::SetTrackPieceSkin() {
  if (trackPieceSkin) {
    scene().DestroyImmediate(&trackPieceSkin->gameObject());
    trackPieceSkin = nullptr;
  }
  // A piece is only ever built by a track that has its registry; a piece left bare would
  // drive as an invisible floor.
  VELORA_ASSERT(track && track->resources);
  if (!track || !track->resources) return;
  const ResourceManager& resources = *track->resources;
  const Environment::TrackGeometrySkin* geometrySkin = resources.GetTrackGeometrySkin(shape);
  // Both failures below leave trackPieceSkin null; the lane, prop and activation code checks for
  // that and skips the skin.
  if (!geometrySkin) {
    Log::Error(std::string("No geometry skin for the shape ") + ShapeName(shape));
    return;
  }
  // Only the template falls back to the defaults; the track material still comes from the shape's
  // own geometry skin.
  const TrackPieceSkin* original = geometrySkin->trackPieceSkin;
  if (!original)
    if (const Environment::TrackGeometrySkin* fallback = resources.GetDefaultsTrackGeometrySkin(shape))
      original = fallback->trackPieceSkin;
  if (!original) {
    Log::Error(std::string("No track piece skin template for the shape ") + ShapeName(shape));
    return;
  }
  original->PrepareTemplate();
  GameObject& instance = scene().Instantiate(original->gameObject(), &transform());
  trackPieceSkin = instance.GetComponent<TrackPieceSkin>();
  trackPieceSkin->Bind();
  if (geometrySkin->trackMaterial && trackPieceSkin->geometryHolder)
    ChangeMaterialInRendererList(trackPieceSkin->geometryHolder->gameObject().GetComponentsInChildren<MeshRenderer>(true),
                                 geometrySkin->trackMaterial);
  const Environment::EnvironmentVariation* variation = VariationOf(*this);
  if (variation && variation->palette && trackPieceSkin->environmentHolder)
    ChangeMaterialInRendererList(
        trackPieceSkin->environmentHolder->gameObject().GetComponentsInChildren<MeshRenderer>(true), variation->palette);
}

void TrackPiece::SetLane(SceneRef<Transform>& lane, bool on) {
  if (lane) lane->gameObject().SetActive(on);
}

// Shows a full normal floor and no roof by switching meshes alone; the segment types stored on the
// skin stay as they are.
void TrackPiece::ClearLanes() {
  if (!trackPieceSkin) return;
  TrackPieceSkin& skin = *trackPieceSkin;
  for (int i = 0; i < LANE_COUNT; ++i) {
    SetLane(skin.normalFloorLanes[i], true);
    SetLane(skin.speedBoostFloorLanes[i], false);
    SetLane(skin.normalRoofLanes[i], false);
    SetLane(skin.speedBoostRoofLanes[i], false);
  }
}

void TrackPiece::ToggleNormalRoof(bool enableRoof) {
  if (!trackPieceSkin) return;
  for (int i = 0; i < LANE_COUNT; ++i) SetLane(trackPieceSkin->normalRoofLanes[i], enableRoof);
}

void TrackPiece::RefreshTrackpieceLanes(const TrackPieceContent& content) {
  RefreshTrackpieceLanes(content.floorSegmentTypes, content.roofSegmentTypes);
}

// Finish and spiral pieces keep the lanes their skin came with. Elsewhere each lane shows the mesh
// matching its type, and a Hole matches neither test, so both of its meshes go off.
void TrackPiece::RefreshTrackpieceLanes(const LaneLayout& floor, const LaneLayout& roof) {
  if (isFinish || shape == TrackShapeType::Spiral || !trackPieceSkin) return;
  TrackPieceSkin& skin = *trackPieceSkin;
  for (int i = 0; i < LANE_COUNT; ++i) {
    SetLane(skin.normalFloorLanes[i], floor[i] == SegmentType::Normal);
    SetLane(skin.speedBoostFloorLanes[i], floor[i] == SegmentType::SpeedLane);
    SetLane(skin.normalRoofLanes[i], roof[i] == SegmentType::Normal);
    SetLane(skin.speedBoostRoofLanes[i], roof[i] == SegmentType::SpeedLane);
  }
  skin.floorSegmentTypes = floor;
  skin.roofSegmentTypes = roof;
}

void TrackPiece::Initialize(const TrackPieceContent* content) {
  // Content goes first because it may move the environment holder to another parent; the props are
  // then created under the holder in its final place.
  CreateContent(content);
  if (shape != TrackShapeType::DeathLoop) {
    CreateEnvironmentProps(false);
    CreateEnvironmentProps(true);
  }
  SetActive(false);
}

void TrackPiece::CreateContent(const TrackPieceContent* content) {
  // Without content the piece gets no instance, and its lanes, flip state and canRespawnOn stay as
  // they were.
  if (!content) {
    physics = TrackPiecePhysics(true);
    return;
  }
  // Mirrored geometry always mirrors the content; the random draw can only add a flip, never undo
  // one. The draw is made only for flippable content, so reordering the condition would shift
  // later draws from the shared generator.
  flipped = geometryFlipped;
  if (content->canBeFlipped && Random::Global().Value() > 0.5f) flipped = true;

  Transform* holder = track ? track->contentHolder : nullptr;
  GameObject& instance = scene().Instantiate(content->gameObject(), holder);
  TrackPieceContent& placed = *instance.GetComponent<TrackPieceContent>();
  placed.Bind();
  trackPieceContent = &placed;
  instance.transform().SetLocalScale(flipped ? Vec3(-1.0f, 1.0f, 1.0f) : Vec3(1.0f));
  const Transform& spawnPoint = obstacleSpawnPoint ? *obstacleSpawnPoint : transform();
  instance.transform().SetPositionAndRotation(spawnPoint.position(), FrameRotation(spawnPoint));
  physics = placed.physics;

  // The negative x scale mirrors the objects but not the lane arrays, so these are reversed to
  // match: a layout that starts with SpeedLane now ends with it. This has to precede the lane
  // refresh and the centre lane check below.
  if (flipped) {
    if (!isFinish) {
      std::reverse(placed.floorSegmentTypes.begin(), placed.floorSegmentTypes.end());
      std::reverse(placed.roofSegmentTypes.begin(), placed.roofSegmentTypes.end());
    }
    // A spiral's lanes are never refreshed, so the whole piece is mirrored instead, taking the
    // skin beneath it along. The content has its own mirrored scale and is not a child of the
    // piece.
    if (shape == TrackShapeType::Spiral) transform().SetLocalScale(Vec3(-1.0f, 1.0f, 1.0f));
  }
  if (!isFinish && shape != TrackShapeType::Spiral) {
    RefreshTrackpieceLanes(placed.floorSegmentTypes, placed.roofSegmentTypes);
    canRespawnOn = placed.floorSegmentTypes[CENTER_LANE] != SegmentType::Hole;
  }

  for (ObjectRandomizer* randomizer : instance.GetComponentsInChildren<ObjectRandomizer>(true)) randomizer->Randomize();
  for (SpawnRandomObjects* choice : instance.GetComponentsInChildren<SpawnRandomObjects>(true)) choice->Choose();

  // Gathered after the random choices above, so the list reflects the hierarchy they leave behind.
  const std::vector<ContentSpawner*> spawners = instance.GetComponentsInChildren<ContentSpawner>(true);
  if (!spawners.empty()) {
    GameObject& spawned = scene().CreateGameObject("SpawnedContent", &instance.transform());
    spawnedContentTransform = &spawned.transform();
    if (track)
      for (ContentSpawner* spawner : spawners) spawner->Spawn(&spawned.transform(), *track, this);
  }

  if (trackPieceSkin && trackPieceSkin->environmentHolder) {
    GameObject& decoration = trackPieceSkin->environmentHolder->gameObject();
    // Under the world's holder the decoration no longer follows the piece's active state, which is
    // why SetActive switches it separately.
    decoration.name = instance.name;
    if (track && track->links && track->links->environmentObjectHolder)
      decoration.transform().SetParent(track->links->environmentObjectHolder, true);
  }
}

void TrackPiece::CreateEnvironmentProps(bool leftSideProps) {
  const Environment::EnvironmentVariation* variation = VariationOf(*this);
  if (!variation || variation->environmentProps.empty() || pathNodes.empty() || !trackPieceSkin ||
      !trackPieceSkin->environmentHolder)
    return;
  const int n = variation->environmentPropsPerSegment;
  if (n <= 0) return;
  // The first prop lands at the first node plus the offset, and each later one advances by s plus
  // offset.z along world z. With 30 units between the end nodes, 3 props and offset.z 2, s is 10
  // and the props stand 2, 14 and 26 past the first node.
  const float d = glm::length(pathNodes.back()->WorldPosition() - pathNodes.front()->WorldPosition());
  const float s = d / static_cast<float>(n);
  Vec3 offset = variation->offsetFromStartPoint;
  // The left side mirrors the offset across the track.
  if (leftSideProps) offset.x = -offset.x;
  std::vector<const EnvironmentProp*> working = variation->environmentProps;
  Vec3 cursor = pathNodes.front()->WorldPosition() - Vec3(0.0f, 0.0f, s);
  Transform* holder = trackPieceSkin->environmentHolder;
  for (int i = 0; i < n; ++i) {
    const int pick = Random::Global().Range(0, static_cast<int>(working.size()));
    if (const EnvironmentProp* original = working[static_cast<size_t>(pick)]) {
      GameObject& prop = scene().Instantiate(original->gameObject(), holder);
      prop.transform().SetPosition(cursor + offset + Vec3(0.0f, 0.0f, s));
      if (!original->constantRotation) prop.transform().SetRotation(math::Euler(0.0f, 90.0f * static_cast<float>(i), 0.0f));
      cursor += Vec3(0.0f, 0.0f, offset.z + s);
    }
    // Drawn entries leave the working list, so none repeats until all have been drawn and the list
    // refills. A null entry uses up a draw without moving the cursor, so the next prop takes that
    // spot.
    working.erase(working.begin() + pick);
    if (working.empty()) working = variation->environmentProps;
  }
}

void TrackPiece::SetActive(bool active) {
  gameObject().SetActive(active);
  if (trackPieceSkin && trackPieceSkin->environmentHolder) trackPieceSkin->environmentHolder->gameObject().SetActive(active);
  if (!trackPieceContent) return;
  if (active) {
    trackPieceContent->gameObject().SetActive(true);
    return;
  }
  // This piece was switched off above, so only other owners can keep the content visible. If two
  // pieces share it, switching off the first changes nothing while the second is on; switching off
  // the second hides it.
  for (const TrackPiece* owner : trackPieceContent->ownerTrackpieces)
    if (owner && owner->gameObject().activeSelf()) return;
  trackPieceContent->gameObject().SetActive(false);
}

void TrackPiece::LateSetup() {
  for (PathNode* node : pathNodes) node->owner = this;
  if (!pathNodes.empty()) {
    startTrackPosition = pathNodes.front()->position;
    // Ending at the next piece's first node leaves no gap between pieces. With own nodes at 40 and
    // 60 and the next piece starting at 70, the end is 70 and the length 30; a last piece would
    // end at 60 with length 20.
    endTrackPosition = nextTrackPiece && !nextTrackPiece->pathNodes.empty() ? nextTrackPiece->pathNodes.front()->position
                                                                          : pathNodes.back()->position;
  }
  length = endTrackPosition - startTrackPosition;
  if (!trackPieceContent) return;
  // The first piece to register becomes the front owner, so pieces sharing an instance must run
  // LateSetup in track order, and once each.
  trackPieceContent->ownerTrackpieces.push_back(this);
  // Switched-off coins too: the content is off while the track is assembled.
  coins = ContentItem::InTree(trackPieceContent->gameObject(), ContentItem::Kind::Coin);
  // The instance stands on its first piece. The pieces further along share it; measured again
  // from their own starts, its movers would stand a piece or more further down the track and
  // fire their triggers that much late.
  if (trackPieceContent->ownerTrackpieces.front() != this) return;
  for (ObstacleAnimator* animator : trackPieceContent->obstacleAnimators) animator->Setup(*this);
}

void TrackPiece::PathNodeTriggered(PathNode& /*node*/, PawnView* /*pawn*/) {}

// The given z counts from the start of the piece: z 5 on a piece whose first node is at 120 spawns
// the pawn at 125. The nodes therefore need their path positions first. Returns null when there is
// no node or the spawn fails; otherwise the pawn is kept in hiddenOpponent and left switched off.
PawnView* TrackPiece::AddHiddenOpponent(const Vec3& position) {
  VELORA_ASSERT(track && track->resources);  // only the track that built the piece places its opponents
  if (!track || !track->resources || pathNodes.empty()) return nullptr;
  PawnView* opponent =
      track->SpawnPawn(track->resources->templates.opponent, Vec3(position.x, position.y, position.z + pathNodes.front()->position));
  if (!opponent) return nullptr;
  hiddenOpponent = opponent;
  opponent->RefreshRaceProgress();
  opponent->gameObject().SetActive(false);
  opponent->SetZDamping(false);
  return opponent;
}

}  // namespace velora
