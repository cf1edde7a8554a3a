/*
 * Copies the track's roster into its own lists and, outside bonus levels, runs a coroutine that
 * sorts the pawns and hands each its place. The lists hold plain pointers that are never deleted
 * here, so a pawn has to go through Remove before it is destroyed, or the next pass would use a
 * dangling pointer.
 */
#include "game/racing/race_logic.hpp"

#include <algorithm>

#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/racing/opponent.hpp"
#include "game/racing/pawn.hpp"
#include "game/racing/race_logic_rules.hpp"
#include "game/track/track_links.hpp"

namespace velora {

void RaceLogic::Awake() { The::Register(The::raceLogic, this); }

void RaceLogic::Start() {
  // A bonus level is a run for coins: there are no places to rank.
  if (!Var::gameSaveData().transitionLevelActive) StartSequence(RankingLoop());
}

void RaceLogic::OnDestroy() { The::Unregister(The::raceLogic, this); }

void RaceLogic::Setup() { placeStrings = RaceLogicRules::PlaceStrings(static_cast<int>(pawns.size())); }

void RaceLogic::TakeRoster(const RaceRoster& roster) {
  pawns.clear();
  for (PawnView* pawn : roster.pawns) pawns.push_back(AsPawn(pawn));
  opponents.clear();
  hiddenOpponents.clear();
  for (PawnView* pawn : roster.opponents)
    if (Opponent* opponent = dynamic_cast<Opponent*>(pawn)) opponents.push_back(opponent);
  for (PawnView* pawn : roster.hiddenOpponents)
    if (Opponent* opponent = dynamic_cast<Opponent*>(pawn)) hiddenOpponents.push_back(opponent);
  // Has to follow the refill, since the number of place texts comes from pawns. Remove does not
  // shorten them again.
  Setup();
}

void RaceLogic::RankPawns() {
  RaceLogicRules::OrderByProgress(pawns);
  for (size_t i = 0; i < pawns.size(); ++i) pawns[i]->SetRacePosition(static_cast<int>(i) + 1, false);
}

void RaceLogic::Remove(const Pawn* pawn) {
  // Compares addresses only, so a pawn that is missing from a list leaves that list unchanged.
  pawns.erase(std::remove(pawns.begin(), pawns.end(), pawn), pawns.end());
  opponents.erase(std::remove(opponents.begin(), opponents.end(), pawn), opponents.end());
  hiddenOpponents.erase(std::remove(hiddenOpponents.begin(), hiddenOpponents.end(), pawn), hiddenOpponents.end());
}

Sequence RaceLogic::RankingLoop() {
  for (;;) {
    // Ranks before the first wait, so places are set as soon as the loop runs.
    RankPawns();
    co_await WaitSeconds{RaceLogicRules::RANKING_PERIOD};
  }
}

}  // namespace velora
