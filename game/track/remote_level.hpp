#pragma once
// The remote form of a hand-made level: contents by object name. Start-up turns each into a
// Level. A piece without "shape" is a start piece.
#include <string>
#include <vector>

#include "game/track/track_piece.hpp"

namespace velora {

struct RemoteLevel {
  struct RemoteTrackPiece {
    TrackPiece::TrackShapeType shape = TrackPiece::TrackShapeType::Start;
    bool enableRoof = false;
    std::string contentKey;  // empty for none

    template <class Self, class Visit>
    static void VisitFields(Self& self, Visit& visit) {
      visit("shape", self.shape);
      visit("enableRoof", self.enableRoof);
      visit("contentKey", self.contentKey);
    }
  };

  std::vector<RemoteTrackPiece> trackPieces;

  template <class Self, class Visit>
  static void VisitFields(Self& self, Visit& visit) {
    visit("trackPieces", self.trackPieces);
  }
};

}  // namespace velora
