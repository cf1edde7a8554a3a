/*
 * Ties a vehicle skin to its pawn: Setup finds the pivots by name in the skin's own tree and
 * passes the same owner to each seated rider, so one call readies them together.
 */
#include "game/shop/pawn_skin.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/shop/char_skin.hpp"
#include "game/track/scene_search.hpp"

namespace velora {

// The owner stays null too. A new setting has to be added to this list, or copies silently get its
// default.
PawnSkin::PawnSkin(const PawnSkin& other)
    : ComponentOf<PawnSkin>(other),
      characterPosition(other.characterPosition),
      allowFlipping(other.allowFlipping),
      normalFlipAxis(other.normalFlipAxis),
      sideRampFlipAxis(other.sideRampFlipAxis),
      infoPointOffset(other.infoPointOffset),
      headInfoPoint(other.headInfoPoint) {}

void PawnSkin::Setup(Pawn* owner) {
  pawnOwner = owner;
  centerPivot = FindInTree(transform(), CENTER_PIVOT_NAME);
  flipPivot = FindInTree(transform(), FLIP_PIVOT_NAME);
  for (CharSkin* rider : SeatedCharacters()) rider->Setup(owner);
}

std::vector<CharSkin*> PawnSkin::SeatedCharacters() const { return gameObject().GetComponentsInChildren<CharSkin>(true); }

}  // namespace velora
