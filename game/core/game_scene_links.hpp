#pragma once
// The state machine's links to the systems of the running game scene, found through The.
// A system that has joined the scene is called; one that is not there yet (or not in this
// level) is skipped, exactly as NoGameLogicLinks would. Each system adds its forwarding here
// when it is built.
#include "game/core/game_logic_links.hpp"

namespace velora {

class GameSceneLinks final : public GameLogicLinks {
 public:
  void GameStateSwitched(GameLogic::GameState) override {}
  void CameraGameStateChanged(GameLogic::GameState newState) override;
  void ToggleEscape() override {}
  void PlayCloseGameFade() override {}
  void HideCurrency(bool) override {}
  void UnhideCurrency(bool) override {}
  void RefreshCurrencyDisplay() override {}
  void ShowRaceDisplays() override {}
  void ShowTutorialFinger() override {}
  void RefreshDebugReadout() override {}
  void StartFpsCount() override {}
  void StopFpsCount() override {}
  bool PrepareMenuMusic(AudioSource&, bool) override { return false; }
  void PlayRaceStartSound() override {}
  // The racers: the player and the race logic's lists.
  bool PlayerExists() const override;
  void StartPlayer() override;
  int PlayerRacePosition() const override;
  double PlayerCoins() const override;
  int OpponentCount() const override;
  void StartOpponentRacing(int opponent, float delay) override;
  int OpponentRacePosition(int opponent) const override;
  void SetOpponentCoins(int opponent, double coins) override;
  int PawnCount() const override;
  void StopSkiddingSounds() override;
};

}  // namespace velora
