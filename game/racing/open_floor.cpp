#include "game/racing/open_floor.hpp"

#include <cmath>

#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/items/surface.hpp"
#include "game/racing/pawn.hpp"
#include "game/track/track.hpp"
#include "game/track/track_piece.hpp"
#include "game/track/track_piece_content.hpp"
#include "game/track/track_piece_skin.hpp"

namespace velora {

namespace {
using Segment = TrackPieceContentTypes::TrackPieceSegmentType;
constexpr float LANE_EDGES[6] = {-OpenFloor::OUTER_END, -OpenFloor::INNER_END, -OpenFloor::FLOOR_HALF,
                                 OpenFloor::FLOOR_HALF,  OpenFloor::INNER_END,  OpenFloor::OUTER_END};
constexpr bool Near(float a, float b) { return a - b < 0.01f && b - a < 0.01f; }
// The lane bounds are the pawn's own.
static_assert(Near(OpenFloor::FLOOR_HALF, Pawn::SIDE_RAMP_START));
static_assert(Near(OpenFloor::INNER_END, Pawn::SIDE_RAMP_START + 0.25f * (Pawn::RAMP_START_TO_TOP_DISTANCE - Pawn::SIDE_RAMP_START)));
static_assert(Near(OpenFloor::OUTER_END, Pawn::SIDE_RAMP_START + 0.5f * (Pawn::RAMP_START_TO_TOP_DISTANCE - Pawn::SIDE_RAMP_START)));
}  // namespace

bool OpenFloor::At(const Pawn& rider, float ahead, float x, float margin) {
  const TrackPiece* piece = PieceAt(rider, rider.position.z + ahead);
  if (!piece) return false;
  if (const TrackPieceSkin* skin = piece->trackPieceSkin) {
    for (int lane = 0; lane < 5; ++lane)
      if (skin->floorSegmentTypes[static_cast<size_t>(lane)] != Segment::Hole && x >= LANE_EDGES[lane] + margin &&
          x <= LANE_EDGES[lane + 1] - margin)
        return true;
  }
  const Transform* space = rider.pathSpace;
  if (!space) return false;
  for (const Patch& patch : Patches(*piece)) {
    if (!patch.surface->gameObject().activeInHierarchy()) continue;
    const Vec3 local = space->InverseTransformDirection(patch.surface->transform().position() - space->position());
    // A ramp rises from where it stands; platforms and pads are centred on theirs.
    const float from = patch.ramp ? local.z : local.z - 0.5f * patch.length;
    if (ahead < from || ahead > from + patch.length) continue;
    if (std::fabs(x - local.x) <= 0.5f * patch.width - margin) return true;
  }
  return false;
}

const TrackPiece* OpenFloor::PieceAt(const Pawn& rider, float z) const {
  // The pieces the rider is on or nearing come first; the whole track only past them.
  for (const TrackPiece* piece : {rider.currentTrackPiece, rider.nextTrackPiece})
    if (piece && z >= piece->startTrackPosition && z < piece->endTrackPosition) return piece;
  if (!rider.track) return nullptr;
  for (const TrackPiece* piece : rider.track->allTrackPieces)
    if (piece && z >= piece->startTrackPosition && z < piece->endTrackPosition) return piece;
  return nullptr;
}

const std::vector<OpenFloor::Patch>& OpenFloor::Patches(const TrackPiece& piece) {
  // A content spanning pieces is one object: its floors serve all of them.
  if (patchesOf_ == &piece) return patches_;
  patchesOf_ = &piece;
  patches_.clear();
  if (!piece.trackPieceContent) return patches_;
  found_.clear();
  piece.trackPieceContent->gameObject().GetComponentsInChildren(found_, true);
  for (const Surface* surface : found_) {
    if (!surface->useAsFloor) continue;
    Patch patch{surface, surface->isJumpRamp, 0.0f, 0.0f};
    for (const Transform* child : surface->transform().children())
      if (child->gameObject().name == "Model") {
        patch.length = std::fabs(child->lossyScale().z);
        patch.width = std::fabs(child->lossyScale().x);
      }
    patches_.push_back(patch);
  }
  return patches_;
}

}  // namespace velora
