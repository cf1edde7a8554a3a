#include "game/track/pawn_view.hpp"

namespace velora {

void PawnView::MakeSequenceFramesReady(const std::vector<PawnView*>& pawns) {
  std::vector<Sequence> frames;
  frames.reserve(SEQUENCES_PER_PAWN * pawns.size());
  // A sequence runs nothing until it is started: making and dropping one only makes its frame.
  for (PawnView* pawn : pawns)
    if (pawn) pawn->AddUnstartedSequences(frames);
}

}  // namespace velora
