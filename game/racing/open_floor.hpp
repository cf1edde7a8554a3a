#pragma once
// The floor a rider can see ahead of it, across the pipe: the floor lanes of the piece there
// that are not holes, and the floors its content lays over the pipe (platforms, pads, ramps).
// Distances are along the track from the rider, lateral places are path-space x.
#include <vector>

#include "engine/core/math.hpp"

namespace velora {

class Pawn;
class Surface;
class TrackPiece;

class OpenFloor {
 public:
  // Path-space x bounds of the floor lanes: the floor strip, then the lower wall quarter in
  // its inner and outer halves (as the pawn's pipe tracking reads them).
  static constexpr float FLOOR_HALF = 6.8f;
  static constexpr float INNER_END = 19.37f;  // 6.8 + a quarter of the wall's 50.27
  static constexpr float OUTER_END = 31.93f;  // 6.8 + half of it

  // Whether lateral place `x` has floor `ahead` of the rider, `margin` inside its edges.
  bool At(const Pawn& rider, float ahead, float x, float margin);

 private:
  struct Patch {
    const Surface* surface;
    bool ramp;
    float length;  // along the track
    float width;   // across it
  };
  const TrackPiece* PieceAt(const Pawn& rider, float z) const;
  const std::vector<Patch>& Patches(const TrackPiece& piece);

  const TrackPiece* patchesOf_ = nullptr;
  std::vector<Patch> patches_;
  std::vector<Surface*> found_;
};

}  // namespace velora
