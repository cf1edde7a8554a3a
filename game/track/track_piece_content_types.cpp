/*
 * Turns content and segment kinds into names and back, with the enum value as index into a table.
 * An unknown name gives nullopt, a value outside the table "?".
 */
#include "game/track/track_piece_content_types.hpp"

namespace velora {

namespace {
// Must stay in the order of the enum values 0 to 15; None is 100, so it has no entry and is
// handled apart in both directions.
constexpr const char* CONTENT_NAMES[TrackPieceContentTypes::CONTENT_TYPE_COUNT] = {
    "Obstacles", "Ramps",          "Coins",           "Void",           "BigJump",        "DownhillS",
    "DownhillM", "DownhillL",      "Turn",            "Spiral",         "DownhillTurn90", "DownhillTurn270",
    "DownhillSpiral", "UphillStraight", "UphillTurn", "DeathLoop"};
constexpr const char* SEGMENT_NAMES[] = {"Normal", "SpeedLane", "Hole"};
}  // namespace

const char* TrackPieceContentTypes::ContentTypeName(TrackPieceContentType type) {
  if (type == TrackPieceContentType::None) return "None";
  const int i = static_cast<int>(type);
  return i >= 0 && i < CONTENT_TYPE_COUNT ? CONTENT_NAMES[i] : "?";
}

std::optional<TrackPieceContentTypes::TrackPieceContentType> TrackPieceContentTypes::ContentTypeFromName(
    std::string_view name) {
  if (name == "None") return TrackPieceContentType::None;
  // The match is exact, case included: "Coins" gives 2, "coins" falls through to nullopt.
  for (int i = 0; i < CONTENT_TYPE_COUNT; ++i)
    if (name == CONTENT_NAMES[i]) return static_cast<TrackPieceContentType>(i);
  return std::nullopt;
}

const char* TrackPieceContentTypes::SegmentTypeName(TrackPieceSegmentType type) {
  const int i = static_cast<int>(type);
  // The 3 here and in SegmentTypeFromName is the length of SEGMENT_NAMES; change them together.
  return i >= 0 && i < 3 ? SEGMENT_NAMES[i] : "?";
}

std::optional<TrackPieceContentTypes::TrackPieceSegmentType> TrackPieceContentTypes::SegmentTypeFromName(
    std::string_view name) {
  for (int i = 0; i < 3; ++i)
    if (name == SEGMENT_NAMES[i]) return static_cast<TrackPieceSegmentType>(i);
  return std::nullopt;
}

}  // namespace velora
