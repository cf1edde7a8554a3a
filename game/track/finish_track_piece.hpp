#pragma once
#include "game/track/track_piece.hpp"

namespace velora {

class GameObject;

class FinishTrackPiece : public ComponentOf<FinishTrackPiece, TrackPiece> {
 public:
  SceneRef<GameObject> confettiEffect;  // "Confetti", off until a pawn finishes
  SceneRef<PathNode> centerNode;        // "CenterNode", the finish reference node
  bool coinsActive = true;

  void Bind() override;
  void LateSetup() override;
  void PathNodeTriggered(PathNode& node, PawnView* pawn) override;
  void SetCoinsActiveStatus(bool newValue);

 protected:
  void Start() override;
};

}  // namespace velora
