/*
 * Measures from the owner's startTrackPosition, so Setup gives a track position only after
 * TrackPiece::LateSetup has filled that in.
 */
#include "game/track/track_element.hpp"

#include "engine/scene/game_object.hpp"
#include "game/track/track_piece.hpp"

namespace velora {

void TrackElement::Setup(TrackPiece& newOwner) {
  ownerTrackPiece = &newOwner;
  position = newOwner.startTrackPosition +
             glm::length(transform().position() - newOwner.transform().position());
}

}  // namespace velora
