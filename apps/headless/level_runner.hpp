#pragma once
// The headless runner's race loop: levels in a row through the whole level cycle with the bot,
// one line per level, a progress bar while stderr is a terminal, and a summary with the levels
// won (the win rate), the deaths per level, the spread of the race times, the simulated race
// time and how much faster than real time it ran.
#include <cstdint>
#include <string>
#include <vector>

#include "game/scene/bot_session.hpp"

namespace velora {

class Engine;
class HeadlessPlatform;

class LevelRunner {
 public:
  // Plays `levels` levels from the main menu the engine stands in, the bot playing with
  // `skill` (its errors drawn from `seed`). Returns the exit code: 0 when every race reached
  // the finish line, 1 when one got stuck or the game stopped.
  static int Play(Engine& engine, HeadlessPlatform& platform, int64_t levels, BotSkill::Level skill, uint32_t seed);

  // "summary: bot casual, won 24 of 30 levels (80 %), 0.63 deaths per level, race time
  // min/median/max 6.6/29.8/41.2 s, 812.5 s simulated, ..." from the levels' results.
  static std::string Summary(const std::vector<BotSession::LevelResult>& results, BotSkill::Level skill);

  // "[#####-----]  5/10" scaled to `width` marks.
  static std::string ProgressBar(int64_t done, int64_t total, int width);
};

}  // namespace velora
