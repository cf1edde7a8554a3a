/*
 * Answers whether a place ahead of a rider has floor under it. At finds the track piece there,
 * tries its skin's lanes, then the floors of its content. Those floors are gathered once per piece
 * and kept until another piece is asked for, while their positions and active state are read
 * afresh on each query.
 */
#include "game/racing/open_floor.hpp"

#include <cmath>

#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/racing/pawn.hpp"
#include "game/track/surface.hpp"
#include "game/track/track.hpp"
#include "game/track/track_piece.hpp"
#include "game/track/track_piece_content.hpp"
#include "game/track/track_piece_skin.hpp"

namespace velora {

namespace {
using Segment = TrackPieceContentTypes::TrackPieceSegmentType;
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
  for (const ContentFloor& patch : Patches(*piece)) {
    // The search takes in inactive objects too, so a floor switched on or off later is judged here
    // without a new search.
    if (!patch.surface->gameObject().activeInHierarchy()) continue;
    const Vec3 local = space->InverseTransformDirection(patch.surface->transform().position() - space->position());
    // A ramp rises from where it stands; platforms and pads are centred on theirs.
    const float from = patch.ramp ? local.z : local.z - 0.5f * patch.length;
    // With a length of 4 at 10 ahead, a pad covers 8 to 12 and a ramp 10 to 14.
    if (ahead < from || ahead > from + patch.length) continue;
    if (std::fabs(x - local.x) <= 0.5f * patch.width - margin) return true;
  }
  return false;
}

// The start is inclusive and the end exclusive, so a seam belongs to the piece that begins there.
// Null means no piece covers z.
const TrackPiece* OpenFloor::PieceAt(const Pawn& rider, float z) const {
  // The pieces the rider is on or nearing come first; the whole track only past them.
  for (const TrackPiece* piece : {rider.currentTrackPiece, rider.nextTrackPiece})
    if (piece && z >= piece->startTrackPosition && z < piece->endTrackPosition) return piece;
  if (!rider.track) return nullptr;
  for (const TrackPiece* piece : rider.track->allTrackPieces)
    if (piece && z >= piece->startTrackPosition && z < piece->endTrackPosition) return piece;
  return nullptr;
}

const std::vector<OpenFloor::ContentFloor>& OpenFloor::Patches(const TrackPiece& piece) {
  // A content spanning pieces is one object: its floors serve all of them.
  if (patchesOf_ == &piece) return patches_;
  patchesOf_ = &piece;
  // ReadContentFloors appends, so the last piece's floors must go first.
  patches_.clear();
  ReadContentFloors(piece, patches_, found_);
  return patches_;
}

void OpenFloor::ReadContentFloors(const TrackPiece& piece, std::vector<ContentFloor>& out, std::vector<Surface*>& scratch) {
  if (!piece.trackPieceContent) return;
  scratch.clear();
  piece.trackPieceContent->gameObject().GetComponentsInChildren(scratch, true);
  for (const Surface* surface : scratch) {
    if (!surface->useAsFloor) continue;
    // Without a child named Model both sizes stay 0, and no place passes the width test with a
    // positive margin.
    ContentFloor floor{surface, surface->isJumpRamp, surface->type == Surface::SurfaceType::SpeedBoost, 0.0f, 0.0f};
    for (const Transform* child : surface->transform().children())
      if (child->gameObject().name == "Model") {
        floor.length = std::fabs(child->lossyScale().z);
        floor.width = std::fabs(child->lossyScale().x);
      }
    out.push_back(floor);
  }
}

}  // namespace velora
