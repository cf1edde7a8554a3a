#include "apps/headless/level_runner.hpp"

#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "engine/core/time.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/scene/engine.hpp"

namespace velora {
namespace {

constexpr int BAR_WIDTH = 30;

}  // namespace

std::string LevelRunner::ProgressBar(int64_t done, int64_t total, int width) {
  const int64_t filled = total > 0 ? done * width / total : width;
  std::string bar = "[";
  for (int i = 0; i < width; ++i) bar += i < filled ? '#' : '-';
  char count[64];
  std::snprintf(count, sizeof count, "] %lld/%lld", static_cast<long long>(done), static_cast<long long>(total));
  return bar + count;
}

int LevelRunner::Play(Engine& engine, HeadlessPlatform& platform, int64_t levels) {
  platform.SetFrameLimit(0);
  const bool bar = isatty(STDERR_FILENO) != 0;
  std::printf("note: no level complete screen yet: the bot's tap starts each race through the start area "
              "(GameLogic.StartGame), and each level complete goes on through the state machine's scene reload\n");
  std::fflush(stdout);

  BotSession session(engine, platform);
  int won = 0;
  int stuck = 0;
  double raceTime = 0.0;
  const double simulatedStart = Time::unscaledTime();
  const auto wallStart = std::chrono::steady_clock::now();
  int code = 0;
  for (int64_t i = 0; i < levels; ++i) {
    if (bar) std::fprintf(stderr, "\r%s", ProgressBar(i, levels, BAR_WIDTH).c_str());
    const BotSession::LevelResult result = session.PlayLevel();
    if (bar) std::fprintf(stderr, "\r\033[K");
    std::printf("%s\n", BotSession::ResultLine(result).c_str());
    std::fflush(stdout);
    raceTime += result.time;
    if (result.outcome == BotSession::Outcome::Won) ++won;
    if (result.outcome == BotSession::Outcome::Stuck) ++stuck;
    if (!session.ReachMainMenu(BotSession::MENU_LIMIT_SECONDS)) {
      std::printf("the next level's main menu did not open; stopping\n");
      code = 1;
      break;
    }
  }
  if (bar) std::fprintf(stderr, "\r\033[K");
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const double simulated = Time::unscaledTime() - simulatedStart;
  std::printf("summary: won %d of %lld levels, race time %.1f s simulated, %.1f s simulated in %.2f s wall, %.0fx real time%s\n",
              won, static_cast<long long>(levels), raceTime, simulated, wall, wall > 0.0 ? simulated / wall : 0.0,
              stuck > 0 ? ", some races stuck" : "");
  return stuck > 0 ? 1 : code;
}

}  // namespace velora
