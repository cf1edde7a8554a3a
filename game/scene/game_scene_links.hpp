#pragma once
// The state machine's links to the systems of the running game scene, found through The.
// A system that has joined the scene is called; one that is not there yet (or not in this
// level) is skipped. Calls not forwarded here keep NoGameLogicLinks' no-ops; each system adds
// its forwarding here when it is built.
#include "game/core/game_logic_links.hpp"

namespace velora {

class GameSceneLinks final : public NoGameLogicLinks {
 public:
  // Makes one instance the state machine's scene links; every builder of a game scene calls it.
  static void Install();

  // The UI root: the screen of each state, the back key, the fades and displays.
  void GameStateSwitched(GameLogic::GameState newState) override;
  void ToggleEscape() override;
  void HideCurrency(bool useAnimation) override;
  void UnhideCurrency(bool showGems) override;
  void RefreshCurrencyDisplay() override;
  void ShowRaceDisplays() override;
  void ShowTutorialFinger() override;
  void RefreshDebugReadout() override;
  // The developer menu's race measurement.
  void StartFpsCount() override;
  void StopFpsCount() override;
  void CameraGameStateChanged(GameLogic::GameState newState) override;
  void ShakeCamera(float duration, float position, float roll) override;
  void StopCameraSpeedParticles() override;
  const Transform* CameraTransform() const override;
  Transform* GarbageHolder() const override;
  // The close fade before a reload (the UI root's): the game camera moves up and away behind it.
  void PlayCloseGameFade() override;
  // The racers: the player and the race logic's lists.
  bool PlayerExists() const override;
  void StartPlayer() override;
  int PlayerRacePosition() const override;
  bool PlayerFinishGrabPending() const override;
  double PlayerCoins() const override;
  int OpponentCount() const override;
  void StartOpponentRacing(int opponent, float delay) override;
  int OpponentRacePosition(int opponent) const override;
  void SetOpponentCoins(int opponent, double coins) override;
  int PawnCount() const override;
  // The registry's sound groups: the menu music (on the music mixer group unless the group
  // names its own) and the race start.
  bool PrepareMenuMusic(AudioSource& source, bool bonusLevel) override;
  void PlayRaceStartSound() override;
  void StopSkiddingSounds() override;
  MaterialPtr FlashMaterial() const override;
};

}  // namespace velora
