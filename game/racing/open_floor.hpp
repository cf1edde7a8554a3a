#pragma once
// The floor a rider can see ahead of it, across the pipe: the floor lanes of the piece there
// that are not holes, and the floors its content lays over the pipe (platforms, pads, ramps).
// Distances are along the track from the rider, lateral places are path-space x.
#include <vector>

#include "engine/core/math.hpp"
#include "game/racing/pawn.hpp"

namespace velora {

class Surface;
class TrackPiece;

class OpenFloor {
 public:
  // Path-space x bounds of the floor lanes: the floor strip, then the lower wall quarter in
  // its inner and outer halves (as the pawn's pipe tracking reads them).
  static constexpr float FLOOR_HALF = Pawn::SIDE_RAMP_START;
  static constexpr float INNER_END = FLOOR_HALF + 0.25f * (Pawn::RAMP_START_TO_TOP_DISTANCE - FLOOR_HALF);
  static constexpr float OUTER_END = FLOOR_HALF + 0.5f * (Pawn::RAMP_START_TO_TOP_DISTANCE - FLOOR_HALF);
  // The five floor lanes' bounds, left to right.
  static constexpr float LANE_EDGES[6] = {-OUTER_END, -INNER_END, -FLOOR_HALF, FLOOR_HALF, INNER_END, OUTER_END};

  // A floor a content lays over the pipe (a ramp, pad or platform), measured by its model.
  struct ContentFloor {
    const Surface* surface;
    bool ramp;
    bool speed;
    float length;  // along the track
    float width;   // across it
  };
  // Appends the floors of the piece's content to `out`; `scratch` holds the search.
  static void ReadContentFloors(const TrackPiece& piece, std::vector<ContentFloor>& out, std::vector<Surface*>& scratch);

  // Whether lateral place `x` has floor `ahead` of the rider, `margin` inside its edges.
  bool At(const Pawn& rider, float ahead, float x, float margin);

 private:
  const TrackPiece* PieceAt(const Pawn& rider, float z) const;
  const std::vector<ContentFloor>& Patches(const TrackPiece& piece);

  const TrackPiece* patchesOf_ = nullptr;
  std::vector<ContentFloor> patches_;
  std::vector<Surface*> found_;
};

}  // namespace velora
