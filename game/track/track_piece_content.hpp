#pragma once
// A ready-made arrangement placed on one or more track pieces (obstacles, ramps, coin lines,
// holes, speed lanes). Contents are templates; remote data names them by their object name.
// The lists of obstacles, animated obstacles and props join this class with those systems.
#include <array>

#include "engine/scene/component.hpp"
#include "game/track/track_piece.hpp"

namespace velora {

class TrackPieceContent : public ComponentOf<TrackPieceContent> {
 public:
  enum class TrackPieceContentType {
    Obstacles = 0,  // also the kind of finish-line contents
    Ramps = 1,
    Coins = 2,
    Void = 3,
    BigJump = 4,
    DownhillS = 5,
    DownhillM = 6,
    DownhillL = 7,
    Turn = 8,
    Spiral = 9,
    DownhillTurn90 = 10,
    DownhillTurn270 = 11,
    DownhillSpiral = 12,
    UphillStraight = 13,
    UphillTurn = 14,
    DeathLoop = 15,
    None = 100,  // no content; never matched
  };

  enum class TrackPieceSegmentType { Normal = 0, SpeedLane = 1, Hole = 2 };

  // Five lanes across the cross-section, 0 to 4 from one side to the other, 2 in the centre.
  static constexpr int LANE_COUNT = 5;
  using LaneLayout = std::array<TrackPieceSegmentType, LANE_COUNT>;

  int trackLength = 1;  // consecutive pieces the content spans
  TrackPieceContentType type = TrackPieceContentType::Obstacles;
  LaneLayout floorSegmentTypes{TrackPieceSegmentType::Normal, TrackPieceSegmentType::Normal,
                               TrackPieceSegmentType::Normal, TrackPieceSegmentType::Normal,
                               TrackPieceSegmentType::Normal};
  LaneLayout roofSegmentTypes{TrackPieceSegmentType::Hole, TrackPieceSegmentType::Hole, TrackPieceSegmentType::Hole,
                              TrackPieceSegmentType::Hole, TrackPieceSegmentType::Hole};
  bool canBeFlipped = true;
  TrackPiece::TrackPiecePhysics physics;
};

}  // namespace velora
