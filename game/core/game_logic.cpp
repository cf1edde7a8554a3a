/*
 * Drives one race from the menu to the result and passes every effect on the rest of the scene
 * through a replaceable links object. Start announces the menu state, StartGame moves to gameplay
 * and sets the racers off, and LevelFinished starts a sequence that waits for the player's last
 * move, hands out coins, reports the result and adjusts progress. Work that spans frames runs as
 * sequences on this component. Progress and balances are kept in the save data reached through
 * Var, not here.
 */
#include "game/core/game_logic.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/core/game_initializer.hpp"
#include "game/core/game_logic_links.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/services/orvanta.hpp"

namespace velora {
namespace {

// Until the scene wiring installs its links, the state machine runs alone.
GameLogicLinks*& SceneLinks() {
  // Both pointers are set up on first use, so the links can be installed or asked for at any point
  // and there is an object behind them from the start.
  static NoGameLogicLinks none;
  static GameLogicLinks* links = &none;
  return links;
}
GameLogicLinks*& CurrentLinks() {
  static GameLogicLinks* links = SceneLinks();
  return links;
}

}  // namespace

void GameLogic::SetSceneLinks(GameLogicLinks& links) {
  // The comparison must come before SceneLinks is overwritten. Links set through SetLinks differ
  // from the scene's and stay in force; otherwise the current links follow the new scene links.
  if (CurrentLinks() == SceneLinks()) CurrentLinks() = &links;
  SceneLinks() = &links;
}
void GameLogic::SetLinks(GameLogicLinks* links) { CurrentLinks() = links ? links : SceneLinks(); }
GameLogicLinks& GameLogic::links() { return *CurrentLinks(); }

// A copy is a fresh state machine with the same scene data (templates are copied this way).
GameLogic::GameLogic(const GameLogic& other)
    : ComponentOf<GameLogic>(other),
      musicAudioSource(other.musicAudioSource),
      groundLayers(other.groundLayers),
      debugLevel(other.debugLevel),
      paused(other.paused) {}

// A number cast to GameState that matches no case falls out of the switch and gives "Unknown".
const char* GameLogic::GameStateName(GameState state) {
  switch (state) {
    case GameState::None: return "None";
    case GameState::MainMenu: return "MainMenu";
    case GameState::Gameplay: return "Gameplay";
    case GameState::GameOver: return "GameOver";
    case GameState::LevelComplete: return "LevelComplete";
    case GameState::LuckyBox: return "LuckyBox";
    case GameState::LuckyBoxOpened: return "LuckyBoxOpened";
    case GameState::Shop: return "Shop";
    case GameState::ArenaEnvironment: return "ArenaEnvironment";
    case GameState::ArenaShowcase: return "ArenaShowcase";
    case GameState::DailyReward: return "DailyReward";
  }
  return "Unknown";
}

bool GameLogic::BonusLevel() { return Var::gameSaveData().transitionLevelActive; }

void GameLogic::Awake() {
  The::Register(The::gameLogic, this);
  Time::SetTimeScale(1.0f);
  Time::SetTargetFrameRate(TARGET_FRAME_RATE);
  if (!GameInitializer::initialized) {
    // The game scene was opened without the loading scene: run the start-up steps here.
    if (GameInitializer* initializer = GameInitializer::Instance) {
      initializer->InitializeGameBeforeLoading();
      initializer->InitializeGameAfterLoading();
    } else {
      Log::Error("The game scene started without a start-up object; the start-up steps did not run");
    }
  }
}

void GameLogic::OnDestroy() { The::Unregister(The::gameLogic, this); }

void GameLogic::Start() {
  Var::settingsSaveData().Load();
  if (currentGameState_ != GameState::MainMenu) SetCurrentGameState(GameState::MainMenu);
  // The fade below starts from the source's current volume, so silencing it first makes the music
  // rise from 0 to 1 over a quarter of a second.
  musicAudioSource.SetVolume(0.0f);
  if (!links().PrepareMenuMusic(musicAudioSource, BonusLevel())) return;
  musicAudioSource.Play();
  FadeMainMenuSound(1.0f, 0.25f);
}

void GameLogic::Update() {
  if (Input::GetKeyDown(Input::Key::Back)) links().ToggleEscape();
#ifndef NDEBUG
  links().RefreshDebugReadout();
#endif
}

void GameLogic::SetCurrentGameState(GameState value) {
  if (value == currentGameState_) return;
  // The state is stored before it is announced, so a screen or camera that asks for the current
  // state while reacting gets the new one, and setting the same state again from there does
  // nothing.
  currentGameState_ = value;
  GameStateSwitched(value);
}

void GameLogic::GameStateSwitched(GameState newState) {
  links().GameStateSwitched(newState);
  links().CameraGameStateChanged(newState);
}

void GameLogic::StartGame() {
  const bool bonus = BonusLevel();
  // On a bonus level the music prepared in Start goes on through the race; on a normal level it
  // fades out.
  if (!bonus) FadeMainMenuSound(0.0f, 0.15f);
  SetCurrentGameState(GameState::Gameplay);
  if (bonus) {
    links().HideCurrency(false);
  } else {
    links().ShowRaceDisplays();
    links().UnhideCurrency(true);
  }
  links().ShowTutorialFinger();
  links().StartFpsCount();
  links().PlayRaceStartSound();
  if (links().PlayerExists()) {
    links().StartPlayer();
    const int opponents = links().OpponentCount();
    for (int i = 0; i < opponents; ++i)
      links().StartOpponentRacing(i, Random::Global().Range(0.0f, OPPONENT_START_DELAY_MAX));
  } else {
    Log::Error("The player object does not exist!");
  }
  // overallLevel counts from 0 and the reports count from 1, so a counter of 0 is reported as
  // level 1.
  if (bonus)
    Orvanta::trackLevelExtraStarted();
  else
    Orvanta::trackLevelStarted(Var::gameSaveData().levelPack.overallLevel + 1);
}

void GameLogic::LevelFinished() {
  // The state leaves Gameplay before the sequence starts, so a second call in the same race
  // returns here and the result is reported and rewarded once.
  if (currentGameState_ != GameState::Gameplay) return;
  links().StopFpsCount();
  SetCurrentGameState(GameState::LevelComplete);
  links().StopSkiddingSounds();
  StartSequence(LevelFinishedSequence());
}

void GameLogic::GameOver() { SetCurrentGameState(GameState::GameOver); }

Sequence GameLogic::LevelFinishedSequence() {
  // The finish throw window belongs to the player, who clears it; without a player nobody
  // would, and the race would never be reported. A grab begun in the window moves the player
  // up only when its throw happens, so the result waits for that too.
  co_await WaitWhile{[this] {
    return links().PlayerExists() && (finishThrowTime || links().PlayerFinishGrabPending());
  }};
  co_await WaitSeconds{FINISH_REPORT_DELAY};

  // Coins grow with the number of pawns placed behind the opponent, times a random factor from 3
  // to 6, rounded up. With 6 pawns, second place and a factor of 3.3 this is ceil(3.3 * 4) = 14;
  // last place gets 0.
  const int pawns = links().PawnCount();
  const int opponents = links().OpponentCount();
  for (int i = 0; i < opponents; ++i) {
    const float factor = Random::Global().Range(OPPONENT_COIN_FACTOR_MIN, OPPONENT_COIN_FACTOR_MAX);
    links().SetOpponentCoins(i, std::ceil(factor * static_cast<float>(pawns - links().OpponentRacePosition(i))));
  }

  // Level and bonus flag are read before Var::AdvanceLevel below, so the report names the race
  // just run.
  const int level = Var::gameSaveData().levelPack.overallLevel + 1;
  const bool bonus = BonusLevel();
  const bool player = links().PlayerExists();
  if (!player) Log::Error("The player object does not exist!");
  // A bonus level counts as won whatever the place, and even without a player, who is then
  // reported with 0 coins. Only a win advances the level.
  if ((player && links().PlayerRacePosition() == 1) || bonus) {
    if (bonus)
      Orvanta::trackLevelExtraCompleted(player ? static_cast<int>(links().PlayerCoins()) : 0);
    else
      Orvanta::trackLevelCompleted(level, 0);
    Var::AdvanceLevel();
    Var::IncreasePlayerSkill();
  } else {
    Orvanta::trackLevelFailed(level, 0);
    Var::DecreasePlayerSkill();
  }
}

void GameLogic::RestartScene(float delay) { StartSequence(RestartSceneSequence(delay)); }

// The delay runs alongside the fade, which is started and not awaited, so a delay shorter than the
// fade cuts it off with the reload.
Sequence GameLogic::RestartSceneSequence(float delay) {
  links().PlayCloseGameFade();
  co_await WaitSeconds{delay};
  SceneManager& scenes = SceneManager::Current();
  scenes.LoadScene(scenes.activeSceneName());
}

void GameLogic::ModifyCurrency(Currency::CurrencyType currencyType, double amount, bool /*animateRefresh*/,
                               bool saveGame) {
  // The record stops a balance at zero by itself, and the display is redrawn after the change so
  // that it shows the new amount. With saveGame false the change stays in memory until a later
  // Save.
  Var::gameSaveData().AddCurrency(currencyType, amount);
  links().RefreshCurrencyDisplay();
  if (saveGame) Var::gameSaveData().Save();
}

void GameLogic::AddCurrency(Currency::CurrencyType currencyType, double amount, bool /*animateRefresh*/,
                            bool saveGame) {
  ModifyCurrency(currencyType, amount, false, saveGame);
}

void GameLogic::RemoveCurrency(Currency::CurrencyType currencyType, double amount, bool /*animateRefresh*/,
                               bool saveGame) {
  // The sign is turned here, so callers pass the price as a positive number: removing 50 adds -50.
  ModifyCurrency(currencyType, -amount, false, saveGame);
}

void GameLogic::ModifyCoins(double amount) { ModifyCurrency(Currency::CurrencyType::Coins, amount, false, true); }
void GameLogic::ModifyGems(double amount) { ModifyCurrency(Currency::CurrencyType::Gems, amount, false, true); }

void GameLogic::FadeMainMenuSound(float target, float time) {
  // Two fades running together would both write the volume each frame, so the old one is stopped
  // first.
  StopSequence(mainMenuSoundFade);
  mainMenuSoundFade = StartSequence(FadeMainMenuSoundSequence(target, time));
}

Sequence GameLogic::FadeMainMenuSoundSequence(float target, float time) {
  float t = 0.0f;
  // Starting from the present volume lets a fade that replaces an unfinished one go on without a
  // jump. Each frame moves t by deltaTime / time: at 120 frames a second a fade of 0.25 seconds
  // takes about 30 steps.
  const float startVolume = musicAudioSource.volume();
  if (!musicAudioSource.isPlaying()) musicAudioSource.Play();
  while (true) {
    // A fade of no length ends at once rather than dividing by zero.
    t = time > 0.0f ? std::min(1.0f, t + Time::deltaTime() / time) : 1.0f;
    musicAudioSource.SetVolume(startVolume + (target - startVolume) * t);
    if (t >= 1.0f) break;
    co_await WaitFrame{};
  }
  // A fade to silence also stops the source; the next fade starts it again through the isPlaying
  // check above.
  if (target <= 0.0f) musicAudioSource.Stop();
  mainMenuSoundFade = SequenceHandle{};
}

void GameLogic::FlashRenderers(const std::vector<MeshRenderer*>& renderers) {
  StartSequence(FlashRenderersSequence(renderers));
}

// The list is taken by value because the sequence goes on for several frames, when the caller's
// vector may be gone.
Sequence GameLogic::FlashRenderersSequence(std::vector<MeshRenderer*> renderers) {
  const MaterialPtr flash = links().FlashMaterial();
  if (!flash) co_return;
  std::vector<MaterialPtr> remembered;
  remembered.reserve(renderers.size());
  for (MeshRenderer* renderer : renderers) {
    // Null renderers get an entry too, so that remembered[i] belongs to renderers[i] in the loop
    // that restores them.
    remembered.push_back(renderer ? renderer->sharedMaterial : nullptr);
    if (renderer) renderer->sharedMaterial = flash;
  }
  for (int frame = 0; frame < FLASH_FRAMES; ++frame) co_await WaitEndOfFrame{};
  // A flashed prop may have been destroyed meanwhile: only renderers still in the scene get
  // their material back.
  const std::vector<MeshRenderer*> live = scene().FindObjectsOfType<MeshRenderer>(true);
  // The lookup compares addresses only, so a pointer to a destroyed renderer is never followed.
  const std::unordered_set<MeshRenderer*> alive(live.begin(), live.end());
  for (size_t i = 0; i < renderers.size(); ++i)
    if (renderers[i] && alive.count(renderers[i])) renderers[i]->sharedMaterial = remembered[i];
}

}  // namespace velora
