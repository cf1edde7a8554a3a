#pragma once
// One link of the track. It carries the shape and kind enumerations every track system shares
// and the record of the collision checks pawns make on it; the piece's behaviour (skin,
// content, path nodes, neighbours) joins this class with the track pieces themselves.
#include "engine/scene/component.hpp"

namespace velora {

class TrackPiece : public ComponentOf<TrackPiece> {
 public:
  // Stored and transmitted as int (remote hand-made levels carry these values).
  enum class TrackShapeType {
    Start = 0,
    Finish = 1,
    Flat = 2,
    Pipe = 3,
    WidePipe = 4,
    DownhillS = 5,
    DownhillM = 6,
    DownhillL = 7,
    Turn = 8,
    DeathLoop = 9,
    Spiral = 10,
    DownhillStart = 11,
    DownhillFinish = 12,
    DownhillTurn90 = 13,
    DownhillTurn270 = 14,
    DownhillSpiral = 15,
    UphillStraight = 16,
    UphillTurn = 17,
  };

  enum class TrackPieceType { Normal = 0, Start = 1, Finish = 2 };

  // Whether pawns on the piece look for platforms (floor objects) and for walls.
  struct TrackPiecePhysics {
    bool platformCollisionDetection = true;
    bool wallCollisionDetection = true;

    TrackPiecePhysics() = default;
    // A cleared record (both checks off), for a piece without content.
    explicit TrackPiecePhysics(bool clear) : platformCollisionDetection(!clear), wallCollisionDetection(!clear) {}
  };
};

}  // namespace velora
