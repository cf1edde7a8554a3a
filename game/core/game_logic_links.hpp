#pragma once
// What the state machine asks of the rest of the game scene: the UI root and its displays,
// the camera, the debug menu, the sound groups, and the racers. The game runs on
// GameSceneLinks, which calls each system through The once it exists; NoGameLogicLinks is
// the scene with none of them: no screen opens, no camera moves, nothing sounds, and there
// is no player and no opponent, so the state machine runs by its own rules and nothing is
// invented.
#include "engine/audio/audio_source.hpp"
#include "engine/render/material.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/game_logic.hpp"

namespace velora {

class GameLogicLinks {
 public:
  virtual ~GameLogicLinks() = default;

  // UI root: opens the screen of the state; the game camera: chooses its framing.
  virtual void GameStateSwitched(GameLogic::GameState newState) = 0;
  virtual void CameraGameStateChanged(GameLogic::GameState newState) = 0;
  // The game camera shakes for `duration` seconds, by up to `position` units and `roll`
  // degrees (a weapon's hit); without a camera nothing shakes.
  virtual void ShakeCamera(float /*duration*/, float /*position*/, float /*roll*/) {}
  // The game camera's speed lines stop (the player's death); without a camera nothing does.
  virtual void StopCameraSpeedParticles() {}
  // Where the game camera stands and looks (the opponents' labels turn to it); null without one.
  virtual const Transform* CameraTransform() const { return nullptr; }
  // Where a smashed prop's pieces go to outlive it (the world's garbage holder); null: the
  // scene's root.
  virtual Transform* GarbageHolder() const { return nullptr; }
  // UI root: the device back key; the close fade before a reload.
  virtual void ToggleEscape() = 0;
  virtual void PlayCloseGameFade() = 0;
  // Currency display: hide (with or without animation), show (with gems or without), redraw.
  virtual void HideCurrency(bool useAnimation) = 0;
  virtual void UnhideCurrency(bool showGems) = 0;
  virtual void RefreshCurrencyDisplay() = 0;
  // A normal race begins: hide the environment progress, show the HUD's progress bar and
  // place text and the keys display.
  virtual void ShowRaceDisplays() = 0;
  virtual void ShowTutorialFinger() = 0;
  virtual void RefreshDebugReadout() = 0;
  // Debug menu: the per-race frame-rate measurement.
  virtual void StartFpsCount() = 0;
  virtual void StopFpsCount() = 0;

  // Routes `source` to the menu music group of the level (the bonus track loop on a bonus
  // level) and gives it a clip from the group. False when that group is not set.
  virtual bool PrepareMenuMusic(AudioSource& source, bool bonusLevel) = 0;
  virtual void PlayRaceStartSound() = 0;

  // The racers. Opponents are indexed in the race logic's order; race positions are 1-based.
  virtual bool PlayerExists() const = 0;
  virtual void StartPlayer() = 0;
  virtual int PlayerRacePosition() const = 0;
  // A grab begun at the finish whose throw has not yet moved the player up a place.
  virtual bool PlayerFinishGrabPending() const = 0;
  virtual double PlayerCoins() const = 0;
  virtual int OpponentCount() const = 0;
  virtual void StartOpponentRacing(int opponent, float delay) = 0;
  virtual int OpponentRacePosition(int opponent) const = 0;
  virtual void SetOpponentCoins(int opponent, double coins) = 0;
  virtual int PawnCount() const = 0;  // every pawn in the race, the player included
  virtual void StopSkiddingSounds() = 0;

  // The resource registry's white hit flash; null when there is none.
  virtual MaterialPtr FlashMaterial() const = 0;
};

class NoGameLogicLinks : public GameLogicLinks {
 public:
  void GameStateSwitched(GameLogic::GameState) override {}
  void CameraGameStateChanged(GameLogic::GameState) override {}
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
  bool PlayerFinishGrabPending() const override { return false; }
  double PlayerCoins() const override { return 0.0; }
  int OpponentCount() const override { return 0; }
  void StartOpponentRacing(int, float) override {}
  int OpponentRacePosition(int) const override { return 0; }
  void SetOpponentCoins(int, double) override {}
  int PawnCount() const override { return 0; }
  void StopSkiddingSounds() override {}
  MaterialPtr FlashMaterial() const override { return nullptr; }
};

}  // namespace velora
