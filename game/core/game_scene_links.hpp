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
  bool PlayerExists() const override { return false; }
  void StartPlayer() override {}
  int PlayerRacePosition() const override { return 0; }
  double PlayerCoins() const override { return 0.0; }
  int OpponentCount() const override { return 0; }
  void StartOpponentRacing(int, float) override {}
  int OpponentRacePosition(int) const override { return 0; }
  void SetOpponentCoins(int, double) override {}
  int PawnCount() const override { return 0; }
  void StopSkiddingSounds() override {}
};

}  // namespace velora
