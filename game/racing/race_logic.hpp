#pragma once
// Keeps every pawn of the level and ranks them ten times a second by how far along the track
// they are. The places drive the leader's crown, the HUD's place text, the opponents' labels
// and the race result.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"

namespace velora {

class Opponent;
class Pawn;
struct RaceRoster;

class RaceLogic : public ComponentOf<RaceLogic> {
 public:
  std::vector<Pawn*> pawns;                 // place order after each ranking pass
  std::vector<Opponent*> opponents;         // every opponent, hidden ones included
  std::vector<Opponent*> hiddenOpponents;   // not yet revealed by the player
  std::vector<std::string> placeStrings;    // index = place - 1

  // Called when the player's place changes while racing (the HUD's place text).
  std::function<void()> onPlayerPlaceChanged;

  RaceLogic() = default;
  RaceLogic(const RaceLogic& other) : ComponentOf<RaceLogic>(other) {}

  // The place texts for places 1 .. number of pawns; called once all pawns exist.
  void Setup();
  // Takes the track's roster once it has placed every pawn (the opponents of the lists are
  // the roster's Opponent pawns), then Setup.
  void TakeRoster(const RaceRoster& roster);
  // One ranking pass: order by progress (stable), then places 1..n without force.
  void RankPawns();
  // The pawn leaves the race (destroyed with its object).
  void Remove(const Pawn* pawn);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Sequence RankingLoop();
};

}  // namespace velora
