#pragma once
// A clean process for game core tests: a fresh data folder, the publisher facade and the
// configuration back at their defaults, empty save records and start-up lists, an empty
// registry `The`, a fixed calendar day, and scene links that record what the state machine
// asks of the rest of the game.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/scene_physics.hpp"
#include "engine/scene/engine.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/game_logic_links.hpp"
#include "game/services/orvanta_game_config.hpp"

namespace velora::test {

// Answers like a scene with a player and opponents, and writes every call into `journal`.
class FakeGameLogicLinks : public GameLogicLinks {
 public:
  std::vector<std::string> journal;
  bool playerExists = true;
  int playerRacePosition = 1;
  bool playerFinishGrabPending = false;
  double playerCoins = 0.0;
  std::vector<int> opponentRacePositions;  // one per opponent
  std::vector<double> opponentCoins;       // set by the finish
  std::vector<float> opponentStartDelays;  // set by the start
  bool musicGroupSet = false;
  const AudioClip* musicClip = nullptr;

  void GameStateSwitched(GameLogic::GameState s) override { Note("ui:", s); }
  void CameraGameStateChanged(GameLogic::GameState s) override { Note("camera:", s); }
  void ToggleEscape() override { journal.push_back("ToggleEscape"); }
  void PlayCloseGameFade() override { journal.push_back("PlayCloseGameFade"); }
  void HideCurrency(bool animate) override { journal.push_back(std::string("HideCurrency:") + (animate ? "1" : "0")); }
  void UnhideCurrency(bool gems) override { journal.push_back(std::string("UnhideCurrency:") + (gems ? "1" : "0")); }
  void RefreshCurrencyDisplay() override { journal.push_back("RefreshCurrencyDisplay"); }
  void ShowRaceDisplays() override { journal.push_back("ShowRaceDisplays"); }
  void ShowTutorialFinger() override { journal.push_back("ShowTutorialFinger"); }
  void RefreshDebugReadout() override {}
  void StartFpsCount() override { journal.push_back("StartFpsCount"); }
  void StopFpsCount() override { journal.push_back("StopFpsCount"); }
  bool PrepareMenuMusic(AudioSource& source, bool bonusLevel) override;
  void PlayRaceStartSound() override { journal.push_back("PlayRaceStartSound"); }
  bool PlayerExists() const override { return playerExists; }
  void StartPlayer() override { journal.push_back("StartPlayer"); }
  int PlayerRacePosition() const override { return playerRacePosition; }
  bool PlayerFinishGrabPending() const override { return playerFinishGrabPending; }
  double PlayerCoins() const override { return playerCoins; }
  int OpponentCount() const override { return static_cast<int>(opponentRacePositions.size()); }
  void StartOpponentRacing(int opponent, float delay) override;
  int OpponentRacePosition(int opponent) const override { return opponentRacePositions.at(opponent); }
  void SetOpponentCoins(int opponent, double coins) override;
  int PawnCount() const override { return static_cast<int>(opponentRacePositions.size()) + (playerExists ? 1 : 0); }
  void StopSkiddingSounds() override { journal.push_back("StopSkiddingSounds"); }
  // As the game's links answer it: the registry's flash material.
  MaterialPtr FlashMaterial() const override;

  // The journal entries that start with `prefix`, in order.
  std::vector<std::string> Entries(const std::string& prefix) const;

 private:
  void Note(const char* prefix, GameLogic::GameState state) {
    journal.push_back(std::string(prefix) + GameLogic::GameStateName(state));
  }
};

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Brings the publisher facade up with the bundled content and, when `remoteConfig` is not
  // empty, that configuration source instead of the bundled one.
  void InitServices(const std::string& remoteConfig = {});
  // Writes `config` (a JSON object of configuration keys) into the data folder and returns
  // its path, for use as a configuration source.
  std::string WriteConfigFile(const std::string& config) const;

  // Registers the scenes and boots through the loading scene; runs frames until the state
  // machine is in the main menu or `frameLimit` frames have run. True when it got there.
  bool BootToMainMenu(int frameLimit = 600);
  // Runs `frames` frames of FRAME_TIME.
  void RunFrames(int frames);
  // Runs frames until `condition` holds, at most `frameLimit`. True when it held.
  bool RunUntil(const std::function<bool()>& condition, int frameLimit = 600);

  static GameLogic& Logic();  // the registered state machine (fails the test when there is none)
  // The analytics events written so far, as "event" or "event level=1 score=0".
  static std::vector<std::string> AnalyticsEvents();

  static constexpr float FRAME_TIME = 1.0f / 60.0f;

  std::unique_ptr<Engine> engine_;
  std::unique_ptr<ScenePhysics> physics_;
  FakeGameLogicLinks links_;
  std::string folder_;
};

}  // namespace velora::test
