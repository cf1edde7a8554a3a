#include "game/scene/bot_session.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/platform.hpp"
#include "engine/scene/engine.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/economy/currency_ui.hpp"
#include "game/racing/player.hpp"
#include "game/racing/race_logic.hpp"
#include "game/track/track.hpp"
#include "game/world/world.hpp"

namespace velora {
namespace {

GameLogic::GameState State() {
  return The::gameLogic ? The::gameLogic->CurrentGameState() : GameLogic::GameState::None;
}
bool InMainMenu() { return State() == GameLogic::GameState::MainMenu; }
bool InRace() { return State() == GameLogic::GameState::Gameplay; }
// Before the race: the main menu, and the shop the bot visits from it.
bool BeforeRace() { return InMainMenu() || State() == GameLogic::GameState::Shop; }

}  // namespace

BotSession::BotSession(Engine& engine, Platform& platform) : engine_(engine), platform_(platform) {
  // Nothing draws the session's own UI: it lays out and takes the bot's taps, unbatched.
  if (!UiSystem::Current()) ownUi_ = std::make_unique<UiSystem>(nullptr, UiSystem::DrawList::Skipped);
}

BotSession::~BotSession() = default;

const char* BotSession::OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Won: return "won";
    case Outcome::Lost: return "lost";
    case Outcome::Stuck: return "stuck";
  }
  return "unknown";
}

std::string BotSession::ResultLine(const LevelResult& r) {
  char line[320];
  std::snprintf(line, sizeof line,
                "level=%d env=%d stage=%d bonus=%d pieces=%d place=%d/%d time=%.1f coins=%.0f keys=%d powerups=%d gems=%.0f "
                "xp=%d speed=%d coinBonus=%d startBoost=%d deaths=%d result=%s",
                r.level, r.environment, r.stage, r.bonus ? 1 : 0, r.pieces, r.place, r.pawns, r.time, r.coins, r.keys,
                r.powerUps, r.gems, r.xp, r.upgrades[0], r.upgrades[1], r.upgrades[2], r.deaths, OutcomeName(r.outcome));
  return line;
}

std::string BotSession::EconomyLine() {
  GameSaveData& save = Var::gameSaveData();
  std::string skins;
  for (const std::vector<std::string>* list : {&save.unlockedVehicles, &save.unlockedCharSkins})
    for (const std::string& name : *list) skins += (skins.empty() ? "" : ",") + name;
  char line[256];
  std::snprintf(line, sizeof line, "coins=%.0f gems=%.0f xpLevel=%d speed=%d coinBonus=%d startBoost=%d skins=",
                save.GetCurrency(CurrencyUI::CurrencyType::Coins), save.GetCurrency(CurrencyUI::CurrencyType::Gems),
                save.xpLevel, save.speedUpgradeLevel, save.flipRewardUpgradeLevel, save.startBoostUpgradeLevel);
  return line + skins;
}

void BotSession::ReadEconomy(LevelResult& result) {
  GameSaveData& save = Var::gameSaveData();
  result.gems = save.GetCurrency(CurrencyUI::CurrencyType::Gems);
  result.xp = save.experience;
  result.upgrades[0] = save.speedUpgradeLevel;
  result.upgrades[1] = save.flipRewardUpgradeLevel;
  result.upgrades[2] = save.startBoostUpgradeLevel;
}

bool BotSession::RunFrame() {
  if (ended_) return false;
  InputState& input = Input::State();
  if (owed_ < FRAME_SECONDS) {
    // What the platform's last frame covered is played: the next one.
    if (!platform_.BeginFrame()) {
      ended_ = true;
      return false;
    }
    // Bounded as the engine bounds a frame, so a stall cannot pile up game frames.
    owed_ += std::min(platform_.FrameDelta(), engine_.maximumDeltaTime);
  } else {
    // Another game frame within the platform's frame: its own input frame, as the platform
    // gives one (the edges of the last end; the finger stays where it is).
    input.BeginFrame();
    input.EndEvents(FRAME_SECONDS);
  }
  // A platform frame shorter than the bot's frame is played as it comes.
  frameSeconds_ = std::min(owed_, FRAME_SECONDS);
  owed_ -= frameSeconds_;
  const bool last = owed_ < FRAME_SECONDS;
  // The bot's finger lands between the input's events and the game's frame, as a touch does.
  bot_.Drive(input, Time::fixedDeltaTime());
  engine_.Frame(frameSeconds_, last);
  // The session's own UI sees this frame's touches as an installed one would.
  if (ownUi_) ownUi_->Update(engine_.scene(), platform_.ScreenSize(), input);
  if (!last) return true;
  platform_.EndFrame();
  ++frames_;
  if (observer_ && !observer_()) ended_ = true;
  return !ended_;
}

bool BotSession::RunWhile(bool (*condition)(), float limitSeconds) {
  float elapsed = 0.0f;
  while (condition()) {
    if (elapsed > limitSeconds || !RunFrame()) return false;
    elapsed += frameSeconds_;
  }
  return true;
}

bool BotSession::ReachMainMenu(float limitSeconds) {
  return RunWhile([] { return !InMainMenu(); }, limitSeconds);
}

void BotSession::ReadLevel(LevelResult& result) const {
  const GameSaveData& save = Var::gameSaveData();
  result.level = save.levelPack.overallLevel + 1;
  result.environment = save.environmentId;
  result.stage = save.environmentStageId;
  result.bonus = save.transitionLevelActive;
  const Track* track = The::world ? The::world->track : nullptr;
  result.pieces = track ? static_cast<int>(track->allTrackPieces.size()) : 0;
}

void BotSession::ReadResult(LevelResult& result, bool finished) const {
  if (const Player* player = The::player) {
    result.place = player->racePosition;
    result.coins = player->coins;
  }
  result.pawns = The::raceLogic ? static_cast<int>(The::raceLogic->pawns.size()) : 0;
  // A bonus level is ridden alone and never ranked: the rider who finished it is first of one.
  if (result.bonus) result.place = finished ? 1 : 0;
  result.keys = The::gameLogic ? The::gameLogic->keysCollected : 0;
  result.powerUps = The::gameLogic ? The::gameLogic->powerUpsCollected : 0;
  // The state machine's own rule for a won race.
  result.outcome = result.place == 1 || result.bonus ? Outcome::Won : Outcome::Lost;
}

void BotSession::CountDeaths(LevelResult& result) {
  const bool dead = The::player && The::player->dead;
  if (dead && !wasDead_) ++result.deaths;
  wasDead_ = dead;
}

BotSession::LevelResult BotSession::PlayLevel() {
  LevelResult result;
  result.outcome = Outcome::Stuck;
  ReadLevel(result);
  wasDead_ = false;

  // The bot taps the start area.
  if (!RunWhile(BeforeRace, MENU_LIMIT_SECONDS) || !InRace()) return result;

  const double start = Time::time();
  // Frame time bounds the race too, should game time stand still.
  float frameTime = 0.0f;
  while (InRace()) {
    if (Time::time() - start > RACE_LIMIT_SECONDS || frameTime > 2.0f * RACE_LIMIT_SECONDS) break;
    if (!RunFrame()) return result;
    frameTime += frameSeconds_;
    CountDeaths(result);
  }
  result.time = Time::time() - start;
  const bool finished = State() == GameLogic::GameState::LevelComplete;

  if (finished) {
    // The result is read once the finish throw window has closed and the race was reported;
    // the bot taps on only after that.
    bot_.SetLevelCompleteTaps(false);
    const double finishedAt = Time::time();
    float waited = 0.0f;
    while ((The::gameLogic && The::gameLogic->finishThrowTime) || Time::time() - finishedAt < resultViewSeconds_) {
      if (waited > MENU_LIMIT_SECONDS || !RunFrame()) break;
      waited += frameSeconds_;
    }
    ReadResult(result, true);
    bot_.SetLevelCompleteTaps(true);
  } else {
    ReadResult(result, false);
    result.outcome = Outcome::Stuck;
  }

  // On to the next level through the level complete screen's button (a given-up race
  // reloads the same level through the state machine).
  if (!The::gameLogic) {
    ReadEconomy(result);
    return result;
  }
  const int loads = engine_.scenes().loadCount();
  if (!finished) The::gameLogic->RestartScene(0.0f);
  float elapsed = 0.0f;
  while (engine_.scenes().loadCount() == loads || !InMainMenu()) {
    if (elapsed > LEVEL_COMPLETE_LIMIT_SECONDS || !RunFrame()) break;
    elapsed += frameSeconds_;
  }
  ReadEconomy(result);
  return result;
}

}  // namespace velora
