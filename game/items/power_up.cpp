#include "game/items/power_up.hpp"

#include "engine/scene/transform.hpp"
#include "game/racing/pawn.hpp"

namespace velora {

void PowerUp::Setup(Pawn& owner) { ownerPawn = &owner; }

Quat PowerUp::PathRotation(const Pawn& pawn) {
  const Quat frame = pawn.pathSpace ? pawn.pathSpace->rotation() : pawn.transform().rotation();
  return frame * pawn.pathLocalRotation;
}

Vec3 PowerUp::PathPosition(const Pawn& pawn) {
  return pawn.pathSpace ? pawn.pathSpace->position() : pawn.transform().position();
}

Vec3 PowerUp::PathForward(const Pawn& pawn) {
  return pawn.pathSpace ? pawn.pathSpace->forward() : pawn.transform().forward();
}

}  // namespace velora
