#pragma once
// A hand-made level (tutorial or debug level). The first piece gives the start piece's shape,
// the pieces between follow in order, the last one stands for the finish.
#include <vector>

#include "game/track/track_piece.hpp"
#include "game/track/track_piece_content.hpp"

namespace velora {

struct Level {
  struct ManualTrackPiece {
    TrackPiece::TrackShapeType shape = TrackPiece::TrackShapeType::WidePipe;
    bool enableRoof = false;  // carried by the data; track assembly does not apply it
    TrackPieceContent* content = nullptr;  // a content template, or none; not owned
  };

  std::vector<ManualTrackPiece> trackPieces;
};

}  // namespace velora
