/*
 * Stores a power-up's owner and reads the owner's path frame, falling back to the pawn's own
 * transform when it has no path space.
 */
#include "game/items/power_up.hpp"

#include "engine/scene/transform.hpp"
#include "game/track/pawn_view.hpp"

namespace velora {

void PowerUp::Setup(PawnView& owner) { ownerPawn = &owner; }

Quat PowerUp::PathRotation(const PawnView& pawn) {
  const Quat frame = pawn.pathSpace ? pawn.pathSpace->rotation() : pawn.transform().rotation();
  // Order matters: the pawn's local turn applies first, then the frame's.
  return frame * pawn.pathLocalRotation;
}

Vec3 PowerUp::PathPosition(const PawnView& pawn) {
  return pawn.pathSpace ? pawn.pathSpace->position() : pawn.transform().position();
}

Vec3 PowerUp::PathForward(const PawnView& pawn) {
  return pawn.pathSpace ? pawn.pathSpace->forward() : pawn.transform().forward();
}

}  // namespace velora
