#pragma once
// The kinds of prop a content places. The environments' prop skins are keyed by them, so the
// kind is known below the props themselves; Prop::PropType names the same type.

namespace velora {

enum class PropType {
  Unique = 0, Box = 1, Barrel = 2, RoadBlocker = 3, Pole = 4, Cone = 5,
  RotatingWallOutline = 9, Water = 10, RotatingWall = 11, CrossWall = 12, BlockSide = 13,
  BlockCenter = 14, BlockSideSpeed = 15, BlockCenterSpeed = 16, TrackPieceCenter = 17,
  TrackPieceSide1 = 18, TrackPieceSide2 = 19, BlockSideWedge = 21, BlockCenterWedge = 22,
  BlockDoubleWedge = 23, SpiralTrack = 24, SpiralTrackSpeed = 25,
  RollingWall = 100, MovingWall = 101, QuarterWall = 102, SwingingBall = 103,
  RampMidPipeBasic = 1000, RampSidePipeBasic = 1001, RampMidSidePipeBasic = 1002, RampFullPipeBasic = 1003,
  RampMidPipe = 2000, RampSidePipe = 2001, RampMidSidePipe = 2002, RampFullPipe = 2003,
};

}  // namespace velora
