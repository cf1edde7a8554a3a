#pragma once
// The headless runner's race loop: levels in a row through the whole level cycle with the bot,
// one line per level, a progress bar while stderr is a terminal, and a summary with the levels
// won, the simulated race time and how much faster than real time it ran.
#include <cstdint>
#include <string>

#include "game/racing/bot/bot_session.hpp"

namespace velora {

class Engine;
class HeadlessPlatform;

class LevelRunner {
 public:
  // Plays `levels` levels from the main menu the engine stands in. Returns the exit code:
  // 0 when every race reached the finish line, 1 when one got stuck or the game stopped.
  static int Play(Engine& engine, HeadlessPlatform& platform, int64_t levels);

  // "[#####-----]  5/10" scaled to `width` marks.
  static std::string ProgressBar(int64_t done, int64_t total, int width);
};

}  // namespace velora
