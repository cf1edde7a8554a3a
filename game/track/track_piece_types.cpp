/*
 * Converts shapes and piece types to names and back through two tables indexed by the enum's
 * integer value. A number outside the table gives "?", and an unknown name gives no value, which
 * leaves the error report to the caller.
 */
#include "game/track/track_piece_types.hpp"

namespace velora {

namespace {
// The order must follow TrackShapeType: Turn is 8, so "Turn" is entry 8. A shape inserted in one
// place only would shift every name after it.
constexpr const char* SHAPE_NAMES[TrackPieceTypes::SHAPE_COUNT] = {
    "Start",    "Finish",        "Flat",           "Pipe",           "WidePipe",       "DownhillS",
    "DownhillM", "DownhillL",    "Turn",           "DeathLoop",      "Spiral",         "DownhillStart",
    "DownhillFinish", "DownhillTurn90", "DownhillTurn270", "DownhillSpiral", "UphillStraight", "UphillTurn"};
constexpr const char* PIECE_TYPE_NAMES[] = {"Normal", "Start", "Finish"};
}  // namespace

const char* TrackPieceTypes::ShapeName(TrackShapeType shape) {
  const int i = static_cast<int>(shape);
  return i >= 0 && i < SHAPE_COUNT ? SHAPE_NAMES[i] : "?";
}

std::optional<TrackPieceTypes::TrackShapeType> TrackPieceTypes::ShapeFromName(std::string_view name) {
  for (int i = 0; i < SHAPE_COUNT; ++i)
    if (name == SHAPE_NAMES[i]) return static_cast<TrackShapeType>(i);
  return std::nullopt;
}

const char* TrackPieceTypes::PieceTypeName(TrackPieceType type) {
  const int i = static_cast<int>(type);
  return i >= 0 && i < 3 ? PIECE_TYPE_NAMES[i] : "?";
}

std::optional<TrackPieceTypes::TrackPieceType> TrackPieceTypes::PieceTypeFromName(std::string_view name) {
  for (int i = 0; i < 3; ++i)
    if (name == PIECE_TYPE_NAMES[i]) return static_cast<TrackPieceType>(i);
  return std::nullopt;
}

}  // namespace velora
