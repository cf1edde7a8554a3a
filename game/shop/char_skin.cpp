/*
 * Ties a rider's skin to its pawn by looking up the components on its own object, then hands
 * itself to the skeleton, if there is one.
 */
#include "game/shop/char_skin.hpp"

#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/racing/pawn_skeleton.hpp"

namespace velora {

void CharSkin::Setup(Pawn* owner) {
  pawnOwner = owner;
  body = gameObject().GetComponent<Rigidbody>();
  shapeCollider = gameObject().GetComponent<Collider>();
  parentHolder = transform().parent();
  // Taken anew at each Setup, so the holder should stand at its normal scale then.
  if (parentHolder) originalScale = parentHolder->localScale;
  skeleton = gameObject().GetComponent<PawnSkeleton>();
  if (skeleton) skeleton->Setup(this);
}

}  // namespace velora
