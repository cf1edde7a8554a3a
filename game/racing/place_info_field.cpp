/*
 * Fills a results row from a pawn's place, name and coins; a null pawn is stored but leaves the
 * texts unchanged.
 */
#include "game/racing/place_info_field.hpp"

#include "game/racing/pawn.hpp"
#include "game/racing/race_logic_rules.hpp"

namespace velora {

void PlaceInfoField::Setup(Pawn* pawn) {
  ownerPawn = pawn;
  if (!pawn) return;
  placeText = RaceLogicRules::PlaceText(pawn->racePosition, RaceLogicRules::RESULTS_PLACE_SUFFIX_SIZE);
  nameText = pawn->pawnName;
  coinText = RaceLogicRules::CoinText(pawn->coins);
}

}  // namespace velora
