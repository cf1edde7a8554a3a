/*
 * Assembles a level's track and answers position queries along it. `Initialize` picks the content
 * sets, then `SetupTrackPieces` builds a hand-made or generated chain in which each piece is
 * attached to the end point of the one before. `BuildPath` then turns the pieces' nodes into one
 * line measured by distance, and only after that can pawns be placed, since their path-space z is
 * looked up there. `previousTrackPiece` carries the end of the chain between the creating methods.
 * Layout choices share one random generator, so adding, removing or reordering a draw changes the
 * tracks that a level seed produces.
 */
#include "game/track/track.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_search.hpp"
#include "game/services/orvanta.hpp"
#include "game/track/content_item.hpp"
#include "game/track/finish_track_piece.hpp"
#include "game/track/path_node.hpp"
#include "game/track/pawn_view.hpp"
#include "game/track/prop_view.hpp"
#include "game/track/resource_manager.hpp"
#include "game/track/start_track_piece.hpp"
#include "game/track/track_constants.hpp"
#include "game/track/track_links.hpp"

namespace velora {

namespace {
using Shape = Track::TrackShapeType;
using ContentType = Track::TrackPieceContentType;

Random& Draws() { return Random::Global(); }
}  // namespace

// The shapes that alternate left and right when they follow each other; the longer 270-degree turn
// and the spiral are not among them.
bool Track::CheckTurnShapeGeometry(TrackShapeType shape) {
  return shape == Shape::Turn || shape == Shape::DownhillTurn90 || shape == Shape::UphillTurn;
}

bool Track::IsMirrorableShape(TrackShapeType shape) {
  return shape == Shape::Turn || shape == Shape::DeathLoop || shape == Shape::DownhillTurn90 ||
         shape == Shape::DownhillTurn270 || shape == Shape::DownhillSpiral || shape == Shape::UphillTurn;
}

bool Track::MirrorCoin() { return Draws().Value01() < 0.5f; }

// The coin is tossed only for a mirrorable shape, so other shapes use up no random draw.
bool Track::FlipGeometryNeeded(TrackShapeType pieceShape) { return IsMirrorableShape(pieceShape) && MirrorCoin(); }

// Needs `resources` and `links` to be set beforehand. The three holders are created in any case,
// but without both pointers no piece is made.
void Track::Initialize() {
  trackPieceHolder = &scene().CreateGameObject("TrackPieces", &transform()).transform();
  contentHolder = &scene().CreateGameObject("Track Piece Contents", &transform()).transform();
  pawnSpaceHolder = &scene().CreateGameObject("Pawn spaces", &transform()).transform();
  if (!resources || !links) {
    Log::Error("The track has no resource registry or level links; nothing is built");
    return;
  }
  // Must precede the content set requests below, because the registry reads the level and the
  // bonus state through these links.
  resources->links = links;
  type = links->counters.transitionLevelActive ? TrackType::Bonus : TrackType::Normal;
  if (type == TrackType::Bonus) {
    canSpawnOpponents = false;
    finishLineContentSet = nullptr;
  } else {
    canSpawnOpponents = true;
    finishLineContentSet = resources->GetCurrentFinishLineContentSet();
  }
  allTrackPieces.clear();
  contentSet = resources->GetCurrentContentSet();
  SetupTrackPieces();
}

// The order matters: pieces first, then the path over them, then their late setup and the prop
// skins, and the pawns last, as they are positioned on the finished path.
void Track::SetupTrackPieces() {
  links->gameLogic.tutorial = false;
  const std::vector<Level>& tutorials = resources->GetTutorialLevels();
  const LevelCounters& counters = links->counters;
  if (links->gameLogic.debugLevel) {
    BuildHandMadeLevel(*links->gameLogic.debugLevel, false);
  } else if (!counters.allTutorialsFinished && counters.tutorialLevel >= 0 &&
             counters.tutorialLevel < static_cast<int>(tutorials.size()) && type != TrackType::Bonus) {
    BuildHandMadeLevel(tutorials[static_cast<size_t>(counters.tutorialLevel)], true);
  } else {
    BuildGeneratedTrack();
  }
  // Building failed at the start piece, which was already logged; there is no path to set pawns
  // on.
  if (!startPiece) return;

  BuildPath();
  for (TrackPiece* piece : allTrackPieces) {
    if (TrackPieceContent* content = piece->trackPieceContent) {
      obstacles.insert(obstacles.end(), content->obstacles.begin(), content->obstacles.end());
      props.insert(props.end(), content->props.begin(), content->props.end());
    }
    piece->LateSetup();
  }
  for (PropView* prop : props) prop->SetupSkin();
  PlacePawns();
}

// Builds the chain from a fixed list. The first entry gives only the start shape, and the last
// entry's place is taken by the standard finish: with five entries, those at 1, 2 and 3 become
// pieces between start and finish.
void Track::BuildHandMadeLevel(const Level& level, bool isTutorial) {
  if (isTutorial) {
    // Only tutorial 0 counts as the tutorial proper and runs without opponents; later ones allow
    // them.
    links->gameLogic.tutorial = links->counters.tutorialLevel < 1;
    canSpawnOpponents = !links->gameLogic.tutorial;
  }
  if (level.trackPieces.empty()) {
    Log::Error("The hand-made level " + level.name + " has no pieces");
    return;
  }
  if (!CreateStartTrackPiece(level.trackPieces.front().shape)) return;
  for (size_t i = 1; i + 1 < level.trackPieces.size(); ++i) {
    const Level::ManualTrackPiece& entry = level.trackPieces[i];
    const TrackPiece* original = resources->GetTrackPiece(entry.shape);
    const bool flip = FlipGeometryNeeded(entry.shape);
    TrackPiece* piece = CreateNextTrackPiece(original, entry.content, false, flip);
    CheckPowerUpSpawn(piece, static_cast<int>(i));
  }
  CreateFinishTrackPiece(Shape::Finish);
}

// Turns one letter into shape, content type, roof and mirroring. Case decides the roof: 'C' is
// coins under a roof, 'c' coins without one, and digits have no roof. Letters that leave a choice
// take draws from the shared generator, so the number of draws depends on the letter and on its
// outcome.
Track::RhythmStep Track::ReadRhythmLetter(char letter, const TrackPiece* previousPiece) {
  RhythmStep step;
  // The character functions are undefined for negative values, which a plain char can hold.
  const unsigned char raw = static_cast<unsigned char>(letter);
  step.enableRoof = std::isupper(raw) != 0;
  switch (std::toupper(raw)) {
    case 'C': step.contentType = ContentType::Coins; break;
    case 'O': step.contentType = ContentType::Obstacles; break;
    case 'R': step.contentType = ContentType::Ramps; break;
    case 'J': step.contentType = ContentType::BigJump; break;
    case 'V': step.contentType = ContentType::Void; break;
    case 'U':
      step.shape = Shape::UphillStraight;
      step.contentType = ContentType::UphillStraight;
      break;
    case 'S':
      step.shape = Shape::DeathLoop;
      step.contentType = ContentType::DeathLoop;
      step.flipGeometry = MirrorCoin();
      break;
    // These four letters mean the same: one of five downhill shapes. Only the 270-degree turn and
    // the spiral toss a mirror coin as well.
    case 'D':
    case '1':
    case '2':
    case '3':
      switch (Draws().Range(0, 5)) {
        case 0: step.shape = Shape::DownhillS; step.contentType = ContentType::DownhillS; break;
        case 1: step.shape = Shape::DownhillM; step.contentType = ContentType::DownhillM; break;
        case 2: step.shape = Shape::DownhillL; step.contentType = ContentType::DownhillL; break;
        case 3:
          step.shape = Shape::DownhillTurn270;
          step.contentType = ContentType::DownhillTurn270;
          step.flipGeometry = MirrorCoin();
          break;
        default:
          step.shape = Shape::DownhillSpiral;
          step.contentType = ContentType::DownhillSpiral;
          step.flipGeometry = MirrorCoin();
          break;
      }
      break;
    case 'T': {
      switch (Draws().Range(0, 3)) {
        case 0: step.shape = Shape::DownhillTurn90; step.contentType = ContentType::DownhillTurn90; break;
        case 1: step.shape = Shape::UphillTurn; step.contentType = ContentType::UphillTurn; break;
        default: step.shape = Shape::Turn; step.contentType = ContentType::Turn; break;
      }
      // Turns in a row swing to opposite sides: if the first came out mirrored, the second is not,
      // and no coin is tossed for it. Any other piece in between brings the coin back.
      if (previousPiece && CheckTurnShapeGeometry(previousPiece->shape))
        step.flipGeometry = !previousPiece->geometryFlipped;  // consecutive turns alternate
      else
        step.flipGeometry = MirrorCoin();
      break;
    }
    default: break;  // a plain wide pipe without content
  }
  return step;
}

// Lays out start, plain intro, one step per rhythm letter, plain outro and finish.
void Track::BuildGeneratedTrack() {
  const OrvantaGameConfig& config = Orvanta::gameConfig();
  const LevelCounters& counters = links->counters;
  const StartUpLists& lists = links->StartUp();
  const bool bonus = type == TrackType::Bonus;
  // Seeding with the level number makes a level come out the same each time, as long as the
  // content, lists and configuration stay the same.
  Draws().Seed(static_cast<uint32_t>(counters.overallLevel));

  if (!CreateStartTrackPiece(bonus ? Shape::DownhillStart : Shape::Start)) return;
  const TrackPiece* plain = resources->GetTrackPiece(Shape::WidePipe);
  for (int i = 0; i < config.trackIntroLength; ++i) CreateNextTrackPiece(plain, nullptr, false, false);

  rhythmString = bonus ? TrackConstants::DEFAULT_BONUS_TRACK_RYTHM : TrackConstants::DEFAULT_TRACK_RYTHM;
  const std::vector<std::string>& rhythms = bonus ? lists.bonusTrackRhythms : lists.trackRhythms;
  // The default rhythm remains when start-up supplies no list, and then no draw is made for it.
  if (!rhythms.empty()) rhythmString = rhythms[static_cast<size_t>(Draws().Range(0, static_cast<int>(rhythms.size())))];

  int n = DEFAULT_TRACK_LENGTH;
  if (bonus) {
    n = config.trackBonusLength;
  } else if (!lists.trackLengthRhythm.empty()) {
    const int count = static_cast<int>(lists.trackLengthRhythm.size());
    // The second modulo keeps the index in range for a negative level: with five entries, level 7
    // gives 2 and level -1 gives 4.
    const int index = ((counters.basicLevel % count) + count) % count;
    n = lists.trackLengthRhythm[static_cast<size_t>(index)] + links->trackUpgradeValue;
  }
  // Upgrades or configuration can't push the length below one step.
  n = std::max(1, n);

  size_t cursor = 0;
  // Counts letters, not pieces: content that spans several pieces lengthens the track without
  // using up further steps.
  for (int k = 0; k < n && !rhythmString.empty(); ++k) {
    const RhythmStep step = ReadRhythmLetter(rhythmString[cursor], previousTrackPiece);
    const TrackPiece* original = resources->GetTrackPiece(step.shape);
    const TrackPieceContent* content = contentSet ? contentSet->GetRandomByType(step.contentType) : nullptr;
    TrackPiece* piece = CreateNextTrackPiece(original, content, step.enableRoof, step.flipGeometry);
    CheckPowerUpSpawn(piece, k);
    // The rhythm repeats: three letters over five steps are read as 0, 1, 2, 0, 1.
    cursor = cursor + 1 < rhythmString.size() ? cursor + 1 : 0;
  }

  for (int i = 0; i < config.trackOutroLength; ++i) CreateNextTrackPiece(plain, nullptr, false, false);
  CreateFinishTrackPiece(bonus ? Shape::DownhillFinish : Shape::Finish);
  // Leaves the level's sequence, so later draws such as opponent names and spacing are not tied to
  // the level number.
  Draws().Seed(static_cast<uint32_t>(std::llround(Time::time())));
}

// Begins the chain by setting both `startPiece` and `previousTrackPiece`. On failure it returns
// null and changes neither, and the callers stop building.
StartTrackPiece* Track::CreateStartTrackPiece(TrackShapeType shape) {
  const TrackPiece* original = resources->GetTrackPiece(shape);
  if (!original) return nullptr;
  GameObject& object = scene().Instantiate(original->gameObject(), trackPieceHolder);
  StartTrackPiece* piece = object.GetComponent<StartTrackPiece>();
  if (!piece) {
    Log::Error(std::string("The template for ") + TrackPieceTypes::ShapeName(shape) + " is not a start piece");
    // The wrong kind of object must not linger in the scene beside the track.
    scene().DestroyImmediate(&object);
    return nullptr;
  }
  piece->Bind();
  piece->track = this;
  startPiece = piece;
  previousTrackPiece = piece;
  piece->SetTrackPieceSkin();
  allTrackPieces.push_back(piece);
  return piece;
}

// Appends a piece and returns the end of the chain, not necessarily the piece made first: with
// content of length 3 it returns the third. When nothing can be made it returns the old end, so
// the caller can't tell failure from the pointer being non-null.
TrackPiece* Track::CreateNextTrackPiece(const TrackPiece* original, const TrackPieceContent* content, bool enableRoof,
                                        bool flipGeometry) {
  // Without a template for the shape the chain cannot go on; the registry logged why.
  if (!original || !previousTrackPiece) return previousTrackPiece;
  GameObject& object = scene().Instantiate(original->gameObject(), trackPieceHolder);
  TrackPiece* piece = object.GetComponent<TrackPiece>();
  piece->Bind();
  piece->track = this;
  piece->SetTrackPieceSkin();
  TrackPiece* previous = previousTrackPiece;
  previous->nextTrackPiece = piece;
  piece->previousTrackPiece = previous;

  piece->geometryFlipped = flipGeometry;
  // Mirrored across its own x axis by a negative scale, which turns a left bend into a right one.
  if (flipGeometry) object.transform().SetLocalScale(object.transform().localScale * Vec3(-1.0f, 1.0f, 1.0f));
  if (!previous->pathNodes.empty() && !piece->pathNodes.empty())
    previous->pathNodes.back()->nextNode = piece->pathNodes.front();

  previousTrackPiece = piece;
  piece->isFinish = dynamic_cast<FinishTrackPiece*>(piece) != nullptr;
  // Joins the piece to the previous one's end. The previous piece must already be in its final
  // place, which building strictly from front to back ensures.
  if (previous->endPoint)
    object.transform().SetPositionAndRotation(previous->endPoint->position(), FrameRotation(*previous->endPoint));

  piece->ClearLanes();
  piece->ToggleNormalRoof(enableRoof);
  // Comes after mirroring and positioning, so the piece stands where it will stay when its content
  // arrives.
  piece->Initialize(content);
  allTrackPieces.push_back(piece);

  // Long content is spawned once, on the first piece, and the pieces after it point to that same
  // instance. They are created with null content, which also keeps this recursion one level deep.
  if (content && content->trackLength > 1 && piece->trackPieceContent) {
    TrackPiece* first = piece;
    for (int i = 1; i < content->trackLength; ++i) {
      TrackPiece* further = CreateNextTrackPiece(original, nullptr, enableRoof, flipGeometry);
      if (further == first || !further) break;
      further->trackPieceContent = first->trackPieceContent;
      further->physics = first->physics;
      further->flipped = first->flipped;
      // The shared instance holds the layout as placed, mirrored when the content is.
      further->RefreshTrackpieceLanes(*first->trackPieceContent);
      further->canRespawnOn = first->canRespawnOn;
      // Lets the power-up check find the content from the last piece, which is the one returned to
      // the builders.
      further->spawnedContentTransform = first->spawnedContentTransform;
    }
  }
  return previousTrackPiece;
}

// Appends the last piece, with random content from the finish-line set; bonus tracks have no such
// set and get a bare finish.
FinishTrackPiece* Track::CreateFinishTrackPiece(TrackShapeType shape) {
  const TrackPieceContent* content =
      finishLineContentSet ? finishLineContentSet->GetRandomByType(ContentType::Obstacles) : nullptr;
  TrackPiece* piece = CreateNextTrackPiece(resources->GetTrackPiece(shape), content, false, false);
  // If the template was missing, the returned piece is the old end of the chain, so this cast is
  // what reveals the failure.
  finishPiece = dynamic_cast<FinishTrackPiece*>(piece);
  if (!finishPiece) {
    Log::Error(std::string("The track has no finish piece of shape ") + TrackPieceTypes::ShapeName(shape));
    return nullptr;
  }
  if (finishPiece->trackPieceContent && finishPiece->trackPieceContent->keySpawners) {
    // Switched-off keys too: the content is off once the piece is initialised.
    finishKeys = ContentItem::InTree(*finishPiece->trackPieceContent->keySpawners, ContentItem::Kind::Key);
    for (ContentItem* key : finishKeys) key->MarkFinishKey();
  }
  return finishPiece;
}

// Keeps power-ups apart by step index. With a gap of 3 and one at step 4, those on steps 5 to 7
// are switched off; step 7 lifts the block, so step 8 is the first that may keep one. A step
// without candidates leaves the permission standing.
void Track::CheckPowerUpSpawn(TrackPiece* trackPiece, int index) {
  std::vector<ContentItem*> candidates;
  if (trackPiece && trackPiece->spawnedContentTransform)
    candidates = ContentItem::InTree(trackPiece->spawnedContentTransform->gameObject(), ContentItem::Kind::PowerUp);
  if (!canSpawnPowerUp) {
    for (ContentItem* item : candidates) item->gameObject().SetActive(false);
    if (index - lastPieceWithPowerUp >= Orvanta::gameConfig().powerUpSpawnGap) canSpawnPowerUp = true;
    return;
  }
  if (!candidates.empty()) {
    lastPieceWithPowerUp = index;
    canSpawnPowerUp = false;
  }
}

// Numbers and links all nodes in piece order and gives each its distance from the first, measured
// in straight lines: gaps of 10 and 15 yield 0, 10 and 25 when the first node is at 0. The first
// node's own `position` is not written here and offsets the rest.
void Track::BuildPath() {
  pathNodes.clear();
  for (TrackPiece* piece : allTrackPieces)
    for (PathNode* node : piece->pathNodes) {
      node->index = static_cast<int>(pathNodes.size());
      pathNodes.push_back(node);
    }
  if (pathNodes.empty()) return;
  Vec3 previousPosition = pathNodes.front()->WorldPosition();
  for (size_t i = 1; i < pathNodes.size(); ++i) {
    const Vec3 here = pathNodes[i]->WorldPosition();
    pathNodes[i]->position = pathNodes[i - 1]->position + glm::length(here - previousPosition);
    pathNodes[i]->previousNode = pathNodes[i - 1];
    pathNodes[i - 1]->nextNode = pathNodes[i];
    previousPosition = here;
  }
  length = pathNodes.back()->position;
  // World poses are copied for the lookups, so moving a piece afterwards has no effect on them
  // until the path is built again.
  nodePoses_.clear();
  nodePoses_.reserve(pathNodes.size());
  for (const PathNode* node : pathNodes) nodePoses_.push_back({node->WorldPosition(), node->WorldRotation()});
}

// Makes a pawn from its template, puts it on the track and enters it in the race lists. Null when
// the template is unset or has no racer component.
PawnView* Track::SpawnPawn(const Template& pawn, const Vec3& position) {
  if (!pawn.valid()) return nullptr;
  GameObject& object = scene().Instantiate(pawn);
  PawnView* entrant = object.GetComponent<PawnView>();
  if (!entrant) {
    Log::Error("The pawn template " + pawn.name() + " has no racer");
    scene().DestroyImmediate(&object);
    return nullptr;
  }
  // Set first, because the placement call is given only the position and not the track.
  entrant->track = this;
  entrant->SetPositionOnTrack(position);
  links->race.pawns.push_back(entrant);
  // Any piece may come to hold every racer; room made now keeps the fixed step from allocating.
  for (TrackPiece* piece : allTrackPieces)
    if (piece) piece->pawns.reserve(links->race.pawns.size());
  PawnView::MakeSequenceFramesReady(links->race.pawns);
  if (entrant->IsOpponent()) {
    links->race.opponents.push_back(entrant);
    std::string name = "Big Chungus";
    // The fixed name stands in for an empty list and never gets a number; listed names get one
    // when the draw exceeds 0.7.
    if (!resources->userNames.empty()) {
      name = resources->userNames[static_cast<size_t>(Draws().Range(0, static_cast<int>(resources->userNames.size())))];
      if (Draws().Value() > 0.7f) name += std::to_string(Draws().Range(16, 666));
    }
    entrant->SetPawnName(name);
  }
  return entrant;
}

// The player is spawned first, since the camera and the opponents' starting places follow from it.
void Track::PlacePawns() {
  const OrvantaGameConfig& config = Orvanta::gameConfig();
  const float start = startPiece->startPathNode ? startPiece->startPathNode->position : 0.0f;
  player = SpawnPawn(resources->templates.player, Vec3(0.0f, 0.0f, start));
  if (player && links->snapCamera) links->snapCamera(*player);

  if (canSpawnOpponents) {
    int gap = config.opponentSpawnGap;
    const int padding = Draws().Range(config.opponentSpawnMinPadding, config.opponentSpawnMaxPadding);
    const int count = static_cast<int>(allTrackPieces.size());
    for (int i = 0; i < count; ++i) {
      // The last `padding` pieces stay free of hidden opponents, and so does a tutorial.
      if (i >= count - padding || links->gameLogic.tutorial) continue;
      // With a gap of 3 the pieces at index 3, 6, 9 and so on get one. If a piece yields none, the
      // gap isn't reset and the next piece is tried.
      if (gap < 1) {
        const Vec3 offset(Draws().Range(-16.0f, 16.0f), 0.0f, 20.0f);
        if (PawnView* hidden = allTrackPieces[static_cast<size_t>(i)]->AddHiddenOpponent(offset)) {
          links->race.hiddenOpponents.push_back(hidden);
          gap = config.opponentSpawnGap;
        }
      }
      --gap;
    }
    const float p = player ? player->position.z : start;
    // Four opponents wait ahead of the player on alternating sides, 10 apart: for p = 5 they stand
    // at 25, 35, 45 and 55.
    const Vec3 starts[4] = {{-10.0f, 0.0f, p + 20.0f}, {10.0f, 0.0f, p + 30.0f}, {-10.0f, 0.0f, p + 40.0f},
                            {10.0f, 0.0f, p + 50.0f}};
    for (const Vec3& position : starts)
      if (PawnView* opponent = SpawnPawn(resources->templates.opponent, position)) {
        opponent->RefreshRaceProgress();
        opponent->SetZDamping(true);
      }
    // The player begins in last place: five pawns in the list make it 5.
    if (player) player->racePosition = static_cast<int>(links->race.pawns.size());
  }
  if (links->raceReady) links->raceReady();
}

// Interpolates between the two nodes around a distance. With nodes at 0, 10 and 25, position 16
// lies 6 of 15 past the second, so t = 0.4. Positions at or before the first node give its pose,
// those beyond the last give the last one, and without a built path the result is a default point.
Track::PathPoint Track::GetPointAtPosition(float position) const {
  if (pathNodes.empty() || nodePoses_.size() != pathNodes.size()) return {};
  // The last node strictly below `position`; node positions never decrease along the path.
  const auto it = std::lower_bound(pathNodes.begin(), pathNodes.end(), position,
                                   [](const PathNode* node, float value) { return node->position < value; });
  if (it == pathNodes.begin()) return nodePoses_.front();
  // The search found the first node not below the position, so the one before it is where the
  // segment starts.
  const size_t index = static_cast<size_t>(it - pathNodes.begin()) - 1;
  const PathNode* node = pathNodes[index];
  if (index + 1 >= pathNodes.size()) return nodePoses_[index];
  const PathNode* next = pathNodes[index + 1];
  const float span = next->position - node->position;
  const float t = span > 0.0f ? math::Clamp01((position - node->position) / span) : 1.0f;
  return {math::Lerp(nodePoses_[index].position, nodePoses_[index + 1].position, t),
          math::Slerp(nodePoses_[index].rotation, nodePoses_[index + 1].rotation, t)};
}

// Wakes a waiting opponent and sets it racing. It takes over the player's downhill speed bonus,
// and also the forward speed when the configuration value is 1.
void Track::ShowHiddenOpponent(PawnView& opponent) {
  opponent.gameObject().SetActive(true);
  opponent.StartRacing(0.0f);
  if (player) {
    opponent.addedDownhillMaxSpeed = player->addedDownhillMaxSpeed;
    if (Orvanta::gameConfig().opponentUsePlayerSpeedOnAwake == 1) opponent.velocity.z = player->velocity.z;
  }
  if (opponent.racePosition == 1) opponent.ToggleRewardObject(true);
  if (links) {
    std::vector<PawnView*>& hidden = links->race.hiddenOpponents;
    // Shrinks the shared list, so a caller must not be iterating over it; the pawn object itself
    // stays alive.
    hidden.erase(std::remove(hidden.begin(), hidden.end(), &opponent), hidden.end());
  }
}

}  // namespace velora
