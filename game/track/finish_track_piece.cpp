/*
 * Adds confetti and switchable coins to a track piece. Bind finds the named objects in the piece's
 * own tree, and either may be absent, so the later steps check for the confetti before using it.
 */
#include "game/track/finish_track_piece.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_search.hpp"
#include "game/track/content_item.hpp"
#include "game/track/path_node.hpp"

namespace velora {

void FinishTrackPiece::Bind() {
  TrackPiece::Bind();
  Transform* confetti = FindInTree(transform(), "Confetti");
  confettiEffect = confetti ? &confetti->gameObject() : nullptr;
  Transform* node = FindInTree(transform(), "CenterNode");
  centerNode = node ? node->gameObject().GetComponent<PathNode>() : nullptr;
}

void FinishTrackPiece::Start() {
  if (confettiEffect) confettiEffect->SetActive(false);
}

void FinishTrackPiece::LateSetup() {
  TrackPiece::LateSetup();
  // coinsActive starts as true, so this call passes the equality check in SetCoinsActiveStatus and
  // really switches the coins off.
  SetCoinsActiveStatus(false);
}

void FinishTrackPiece::PathNodeTriggered(PathNode& /*node*/, PawnView* pawn) {
  if (pawn && confettiEffect) confettiEffect->SetActive(true);
}

void FinishTrackPiece::SetCoinsActiveStatus(bool newValue) {
  if (coinsActive == newValue) return;
  coinsActive = newValue;
  for (ContentItem* coin : coins)
    if (coin) coin->gameObject().SetActive(newValue);
}

}  // namespace velora
