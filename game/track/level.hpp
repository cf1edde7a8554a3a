#pragma once
// Hand-made levels (tutorials, the debug level) and their remote form.
#include <string>
#include <vector>

#include "game/track/track_piece_types.hpp"

namespace velora {

class TrackPieceContent;

// The first entry gives the start piece's shape, the entries between become the pieces between,
// the last one stands for the finish.
struct Level {
  struct ManualTrackPiece {
    TrackPieceTypes::TrackShapeType shape = TrackPieceTypes::TrackShapeType::WidePipe;
    bool enableRoof = false;  // carried, not applied by assembly
    TrackPieceContent* content = nullptr;  // a content template, or none; not owned
  };
  std::string name;  // for messages
  std::vector<ManualTrackPiece> trackPieces;
};

}  // namespace velora
