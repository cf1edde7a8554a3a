#pragma once
#include "game/track/track_piece.hpp"

namespace velora {

class StartTrackPiece : public ComponentOf<StartTrackPiece, TrackPiece> {
 public:
  SceneRef<PathNode> startPathNode;  // where the player starts: the node named "StartNode"
  void Bind() override;
};

}  // namespace velora
