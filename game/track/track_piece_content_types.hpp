#pragma once
// Content kinds and lane segment kinds; TrackPieceContent inherits them.
#include <array>
#include <optional>
#include <string_view>

namespace velora {

struct TrackPieceContentTypes {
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
  static constexpr int CONTENT_TYPE_COUNT = 16;  // 0..15

  enum class TrackPieceSegmentType { Normal = 0, SpeedLane = 1, Hole = 2 };

  // Five lanes across the pipe, 0 on the left (-x) to 4 on the right, 2 the centre.
  static constexpr int LANE_COUNT = 5;
  static constexpr int CENTER_LANE = 2;
  using LaneLayout = std::array<TrackPieceSegmentType, LANE_COUNT>;
  static constexpr LaneLayout AllLanes(TrackPieceSegmentType type) { return {type, type, type, type, type}; }

  static const char* ContentTypeName(TrackPieceContentType type);
  static std::optional<TrackPieceContentType> ContentTypeFromName(std::string_view name);
  static const char* SegmentTypeName(TrackPieceSegmentType type);
  static std::optional<TrackPieceSegmentType> SegmentTypeFromName(std::string_view name);
};

}  // namespace velora
