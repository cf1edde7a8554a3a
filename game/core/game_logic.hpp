#pragma once
// The game scene's central component: the top-level game state, the start and the end of a
// race, the level reports to the publisher's analytics, the progression after a won race,
// the reload of the scene for the next level, and the operations that change the player's
// currencies. It also plays the menu music and offers two shared effects (the music fade and
// the white hit flash).
//
// Each level is one load of the game scene, so every instance field starts fresh with every
// level; what carries over lives in the save data and in the start-up lists.
#include <optional>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/scene/component.hpp"
#include "game/core/currency.hpp"

namespace velora {

struct Level;

class GameLogicLinks;
class MeshRenderer;

class GameLogic : public ComponentOf<GameLogic> {
 public:
  // Stored as int; the camera keeps one framing per value, so every value exists.
  enum class GameState {
    None = 0,
    MainMenu = 1,
    Gameplay = 2,
    GameOver = 3,
    LevelComplete = 4,
    LuckyBox = 5,
    LuckyBoxOpened = 6,
    Shop = 7,
    ArenaEnvironment = 8,
    ArenaShowcase = 9,
    DailyReward = 10,
  };
  // The kind of boost the in-race screen announces.
  enum class BoostType { Speed = 0, Start = 1, Flip = 2 };

  static constexpr int TARGET_FRAME_RATE = 120;
  static constexpr float FINISH_REPORT_DELAY = 0.1f;
  static constexpr float OPPONENT_START_DELAY_MAX = 0.2f;
  static constexpr float OPPONENT_COIN_FACTOR_MIN = 3.0f;
  static constexpr float OPPONENT_COIN_FACTOR_MAX = 6.0f;
  static constexpr int FLASH_FRAMES = 7;

  // Level advances in this process; the main menu shows its control hint while below 3.
  static inline int levelsCompletedInSession = 0;

  // Scene data.
  AudioSource musicAudioSource;  // plays the menu music
  int groundLayers = 0;          // physics layers pawns treat as ground
  // When set, track assembly builds this hand-made level of the scene data instead; not owned.
  const Level* debugLevel = nullptr;
  bool paused = false;           // while true, slow motion neither starts nor ramps back

  bool tutorial = false;                    // set by track assembly: the first tutorial level
  bool finishThrowTime = true;              // the player's short window after the finish line
  bool racePositionOnFinishForced = false;  // the player improved its place by a finish throw
  float lastPlayedDestroySoundTime = 0.0f;
  int randomizedContentLevel = 0;           // this level's content set is from the rotation
  SequenceHandle mainMenuSoundFade;
  float bonusCoinsCollected = 0.0f;
  int keysCollected = 0;
  int powerUpsCollected = 0;

  GameLogic() = default;
  GameLogic(const GameLogic& other);

  static const char* GameStateName(GameState state);

  GameState CurrentGameState() const { return currentGameState_; }
  // A different state is stored and announced (screen, then camera); the current one does nothing.
  void SetCurrentGameState(GameState value);

  void StartGame();
  void LevelFinished();
  void GameOver();
  // Close fade, then a full reload of the active scene after `delay` seconds of game time.
  void RestartScene(float delay);

  // `amount` may be negative; callers check affordability first (Wallet::TrySpend), and a
  // balance that a charge would take below zero stops at zero.
  // `animateRefresh` has no effect.
  void ModifyCurrency(Currency::CurrencyType currencyType, double amount, bool animateRefresh, bool saveGame);
  void AddCurrency(Currency::CurrencyType currencyType, double amount, bool animateRefresh, bool saveGame);
  void RemoveCurrency(Currency::CurrencyType currencyType, double amount, bool animateRefresh, bool saveGame);
  void ModifyCoins(double amount);
  void ModifyGems(double amount);

  // Stops a running fade and fades the menu music to `target` over `time` seconds.
  void FadeMainMenuSound(float target, float time);
  // Gives the renderers the registry's white flash material for seven frames.
  void FlashRenderers(const std::vector<MeshRenderer*>& renderers);

  // The rest of the game as the state machine sees it; nullptr restores the links the scene
  // wiring installed with SetSceneLinks (NoGameLogicLinks until it does).
  static void SetLinks(GameLogicLinks* links);
  static void SetSceneLinks(GameLogicLinks& links);
  static GameLogicLinks& links();

  // Sequences, public so the screens that start them directly run the same steps.
  Sequence LevelFinishedSequence();
  Sequence RestartSceneSequence(float delay);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void GameStateSwitched(GameState newState);
  Sequence FadeMainMenuSoundSequence(float target, float time);
  Sequence FlashRenderersSequence(std::vector<MeshRenderer*> renderers);
  static bool BonusLevel();

  GameState currentGameState_ = GameState::None;
};

}  // namespace velora
