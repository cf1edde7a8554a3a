#include "apps/headless/level_runner.hpp"

#include <unistd.h>

#include <algorithm>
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

std::string LevelRunner::Summary(const std::vector<BotSession::LevelResult>& results, const BotSkill& skill) {
  int won = 0, ranked = 0, rankedWon = 0, deaths = 0;
  bool stuck = false;
  double raceTime = 0.0;
  std::vector<double> times;
  for (const BotSession::LevelResult& r : results) {
    const bool win = r.outcome == BotSession::Outcome::Won;
    won += win ? 1 : 0;
    // A bonus level cannot be lost: the ranked races say more about the bot.
    if (!r.bonus) {
      ++ranked;
      rankedWon += win ? 1 : 0;
    }
    deaths += r.deaths;
    stuck = stuck || r.outcome == BotSession::Outcome::Stuck;
    raceTime += r.time;
    times.push_back(r.time);
  }
  std::sort(times.begin(), times.end());
  const size_t n = results.size();
  const double share = n > 0 ? 100.0 * won / static_cast<double>(n) : 0.0;
  const double median = n == 0 ? 0.0 : n % 2 ? times[n / 2] : 0.5 * (times[n / 2 - 1] + times[n / 2]);
  char text[512];
  std::snprintf(text, sizeof text,
                "won %d of %zu levels (%.0f %%; ranked races %d of %d), %.2f deaths per level, race time %.1f s "
                "simulated (per level min %.1f, median %.1f, max %.1f s), bot %s%s",
                won, n, share, rankedWon, ranked, n > 0 ? deaths / static_cast<double>(n) : 0.0, raceTime,
                n > 0 ? times.front() : 0.0, median, n > 0 ? times.back() : 0.0, BotSkill::Name(skill.level),
                stuck ? ", some races stuck" : "");
  return text;
}

int LevelRunner::Play(Engine& engine, HeadlessPlatform& platform, int64_t levels, const BotSkill& skill,
                      uint32_t seed) {
  platform.SetFrameLimit(0);
  const bool bar = isatty(STDERR_FILENO) != 0;

  BotSession session(engine, platform);
  session.bot().SetSkill(skill, seed);
  std::vector<BotSession::LevelResult> results;
  int stuck = 0;
  const double simulatedStart = Time::unscaledTime();
  const auto wallStart = std::chrono::steady_clock::now();
  int code = 0;
  for (int64_t i = 0; i < levels; ++i) {
    if (bar) std::fprintf(stderr, "\r%s", ProgressBar(i, levels, BAR_WIDTH).c_str());
    const BotSession::LevelResult result = session.PlayLevel();
    if (bar) std::fprintf(stderr, "\r\033[K");
    std::printf("%s\n", BotSession::ResultLine(result).c_str());
    std::fflush(stdout);
    results.push_back(result);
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
  std::printf("economy: %s\n", BotSession::EconomyLine().c_str());
  std::printf("summary: %s; %.1f s simulated in %.2f s wall, %.0fx real time\n", Summary(results, skill).c_str(),
              simulated, wall, wall > 0.0 ? simulated / wall : 0.0);
  return stuck > 0 ? 1 : code;
}

}  // namespace velora
