#pragma once
// Whole levels played by the bot through the game's own level cycle, as a person plays them:
// in the main menu the bot taps the start area; in the race it holds, swipes and flips through
// the input state; on the level complete screen it taps the button that goes on, once the
// result has been looked at; the next level is built from the save the finished race advanced.
// Every tap goes through the UI's pointer handling; where the program has installed no UI
// system the session runs one of its own. The headless runner and the tests play through it.
#include <cstdint>
#include <memory>
#include <functional>
#include <string>
#include <utility>

#include "game/racing/bot/bot.hpp"

namespace velora {

class Engine;
class Platform;
class UiSystem;

class BotSession {
 public:
  // Game seconds a race may take before it counts as stuck and the level is given up.
  static constexpr float RACE_LIMIT_SECONDS = 180.0f;
  // Seconds the main menu or a reload may take before the session gives up on the level.
  static constexpr float MENU_LIMIT_SECONDS = 20.0f;
  // Seconds from the finish to the next level's main menu: the level complete screen's payouts
  // and offers, and a chest game of three tries, fit well within it.
  static constexpr float LEVEL_COMPLETE_LIMIT_SECONDS = 120.0f;
  // Game seconds on the level complete state before pressing on: the finish throw window and
  // the result report are over well before.
  static constexpr float RESULT_VIEW_SECONDS = 1.0f;
  // The game frame the bot plays in, the headless runner's frame time. The bot decides and
  // moves its finger once a game frame and the game reads the pointer once a frame, so a
  // longer platform frame (a slow window) is played as several of these, only the last one
  // drawn: the bot then drives the same race at any drawing rate. A shorter platform frame is
  // played as it comes; the remainder of a longer one carries over to the next.
  static constexpr float FRAME_SECONDS = 1.0f / 60.0f;

  enum class Outcome { Won, Lost, Stuck };

  struct LevelResult {
    int level = 0;  // overall level, 1 is the first
    int environment = 0;
    int stage = 0;
    bool bonus = false;
    int pieces = 0;
    int place = 0;   // the player's place when the result was reported (1 on a finished bonus level)
    int pawns = 0;   // racers in the race, the player included
    double time = 0.0;  // game seconds from the start to the finish line (or to giving up)
    double coins = 0.0;
    int keys = 0;
    int powerUps = 0;  // power-up boxes collected
    // The save after the level's payouts: the gem balance, experience toward the next
    // reward, and the three upgrade levels (speed, coin bonus, start boost).
    double gems = 0.0;
    int xp = 0;
    int upgrades[3] = {1, 1, 1};
    int deaths = 0;
    Outcome outcome = Outcome::Lost;
  };

  // Called after every frame the session runs; false ends the session as a closed window does.
  using FrameObserver = std::function<bool()>;

  // The engine must have the game's scenes registered; the platform gives the frames.
  BotSession(Engine& engine, Platform& platform);
  ~BotSession();

  void SetFrameObserver(FrameObserver observer) { observer_ = std::move(observer); }
  // Game seconds the level complete state stays before pressing on (RESULT_VIEW_SECONDS unless
  // set): a picture of the finish waits for the player to park.
  void SetResultViewSeconds(float seconds) { resultViewSeconds_ = seconds; }

  // Runs frames until the game scene stands in its main menu. False when it does not within
  // `limitSeconds` of game frame time or the platform ends.
  bool ReachMainMenu(float limitSeconds);
  // One level: from its main menu through the race and the level complete state to the next
  // level's main menu. The session must stand in a main menu.
  LevelResult PlayLevel();

  Bot& bot() { return bot_; }
  // Platform frames run (pictures drawn, in a window).
  uint64_t frames() const { return frames_; }
  // The platform or the frame observer ended the session; the level under way was not played out.
  bool ended() const { return ended_; }
  static const char* OutcomeName(Outcome outcome);
  // "level=7 env=1 stage=0 bonus=0 pieces=24 place=2/5 time=38.4 coins=41 keys=1 powerups=1 gems=145 xp=40
  // speed=2 coinBonus=1 startBoost=1 deaths=0 result=lost"
  static std::string ResultLine(const LevelResult& result);
  // What the save holds now: "coins=1250 gems=145 xpLevel=3 speed=2 coinBonus=1 startBoost=1
  // skins=Skateboard,Wheel,Stickman".
  static std::string EconomyLine();

 // One game frame; false when the platform ends.
  bool RunFrame();

 private:
  bool RunWhile(bool (*condition)(), float limitSeconds);
  void ReadLevel(LevelResult& result) const;
  void ReadResult(LevelResult& result, bool finished) const;
  void CountDeaths(LevelResult& result);
  static void ReadEconomy(LevelResult& result);

  Engine& engine_;
  Platform& platform_;
  std::unique_ptr<UiSystem> ownUi_;  // when the program runs none
  Bot bot_;
  FrameObserver observer_;
  float resultViewSeconds_ = RESULT_VIEW_SECONDS;
  uint64_t frames_ = 0;
  float owed_ = 0.0f;          // seconds of the platform's frame not played yet
  float frameSeconds_ = 0.0f;  // the last game frame's
  bool wasDead_ = false;
  bool ended_ = false;
};

}  // namespace velora
