/*
 * Races a number of levels back to back with the bot and reports on them. Play makes one
 * BotSession, then for each level runs the race, prints its result, keeps it and returns to the
 * main menu before the next. ProgressBar draws to stderr while results go to stdout, so redirected
 * output stays free of the bar. Summary condenses the kept results at the end, and pace is
 * measured by comparing the game's unscaled time with a steady wall clock.
 */
#include "apps/headless/level_runner.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>

#include "engine/core/time.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/platform/process_memory.hpp"
#include "engine/storage/content_node.hpp"
#include "engine/scene/engine.hpp"

namespace velora {
namespace {

constexpr int BAR_WIDTH = 30;
// A long run reports its pace and memory every so many levels: both should stay flat.
constexpr int64_t STRETCH_LEVELS = 100;

// The steady clock does not jump when the system time is adjusted, so the elapsed time cannot go
// negative.
double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// Integer division rounds down, so the bar fills completely only when done reaches total: 45 of
// 100 at width 30 gives 13 marks. A total of 0 draws a full bar and avoids dividing by zero.
std::string LevelRunner::ProgressBar(int64_t done, int64_t total, int width) {
  const int64_t filled = total > 0 ? done * width / total : width;
  std::string bar = "[";
  for (int i = 0; i < width; ++i) bar += i < filled ? '#' : '-';
  char count[64];
  std::snprintf(count, sizeof count, "] %lld/%lld", static_cast<long long>(done), static_cast<long long>(total));
  return bar + count;
}

// Stuck races stay in every count and in the time spread, but only Outcome::Won counts as a win.
// An empty list yields zeros, as each division and each front or back access is guarded by n.
std::string LevelRunner::Summary(const std::vector<BotSession::LevelResult>& results, BotSkill::Level skill) {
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
  // Sorting gives the minimum, median and maximum by position. With an even count the two middle
  // values are averaged: 5, 7, 9 and 20 give 8.
  std::sort(times.begin(), times.end());
  const size_t n = results.size();
  const double share = n > 0 ? 100.0 * won / static_cast<double>(n) : 0.0;
  const double median = n == 0 ? 0.0 : n % 2 ? times[n / 2] : 0.5 * (times[n / 2 - 1] + times[n / 2]);
  char text[512];
  std::snprintf(text, sizeof text,
                "won %d of %zu levels (%.0f %%; ranked races %d of %d), %.2f deaths per level, race time %.1f s "
                "simulated (per level min %.1f, median %.1f, max %.1f s), bot %s%s",
                won, n, share, rankedWon, ranked, n > 0 ? deaths / static_cast<double>(n) : 0.0, raceTime,
                n > 0 ? times.front() : 0.0, median, n > 0 ? times.back() : 0.0, BotSkill::Name(skill),
                stuck ? ", some races stuck" : "");
  return text;
}

int LevelRunner::Play(Engine& engine, HeadlessPlatform& platform, int64_t levels, BotSkill::Level skill,
                      uint32_t seed) {
  // Replaces the frame limit set for the boot, which was sized for reaching the menu and not for a
  // run of races.
  platform.SetFrameLimit(0);
  const bool bar = isatty(STDERR_FILENO) != 0;

  // The bot's tuning is content: a bad file ends the run with its message, not a crash.
  std::unique_ptr<BotSession> made;
  try {
    // The session is held by a pointer declared outside the try block, so only its construction is
    // covered by the catch and it lives on through the races.
    made = std::make_unique<BotSession>(engine, platform);
  } catch (const ContentError& error) {
    std::fprintf(stderr, "velora_headless: %s\n", error.what());
    return 1;
  }
  BotSession& session = *made;
  session.bot().SetSkill(skill, seed);
  std::vector<BotSession::LevelResult> results;
  int stuck = 0;
  const double simulatedStart = Time::unscaledTime();
  const auto wallStart = std::chrono::steady_clock::now();
  double stretchSimulatedStart = simulatedStart;
  auto stretchWallStart = wallStart;
  std::clock_t stretchCpuStart = std::clock();
  int code = 0;
  for (int64_t i = 0; i < levels; ++i) {
    if (bar) std::fprintf(stderr, "\r%s", ProgressBar(i, levels, BAR_WIDTH).c_str());
    const BotSession::LevelResult result = session.PlayLevel();
    // Returns to the first column and erases the bar, so that the result line does not run into it
    // when both streams share a terminal.
    if (bar) std::fprintf(stderr, "\r\033[K");
    std::printf("%s\n", BotSession::ResultLine(result).c_str());
    std::fflush(stdout);
    results.push_back(result);
    // A stuck race does not stop the run; it is counted and turns the exit code to 1 at the end.
    if (result.outcome == BotSession::Outcome::Stuck) ++stuck;
    if ((i + 1) % STRETCH_LEVELS == 0) {
      // CPU seconds as well as wall: on a busy machine the wall clock also counts other programs.
      const double wall = SecondsSince(stretchWallStart), simulated = Time::unscaledTime() - stretchSimulatedStart;
      const double cpu = static_cast<double>(std::clock() - stretchCpuStart) / CLOCKS_PER_SEC;
      // The level numbers are 1-based and inclusive: at i = 99 the line covers 1-100, at i = 199
      // it covers 101-200.
      std::printf("stretch: levels %lld-%lld: %.1f s simulated in %.2f s wall (%.0fx real time), %.2f s CPU; %s\n",
                  static_cast<long long>(i + 2 - STRETCH_LEVELS), static_cast<long long>(i + 1), simulated, wall,
                  wall > 0.0 ? simulated / wall : 0.0, cpu, ProcessMemory::Read().Describe().c_str());
      // All three baselines restart together, after the report is printed. The return to the menu
      // that follows is therefore charged to the next stretch.
      stretchWallStart = std::chrono::steady_clock::now();
      stretchSimulatedStart = Time::unscaledTime();
      stretchCpuStart = std::clock();
    }
    // Also done after the last level, so a menu that fails to open there still makes the run
    // return 1.
    if (!session.ReachMainMenu(BotSession::MENU_LIMIT_SECONDS)) {
      std::printf("the next level's main menu did not open; stopping\n");
      code = 1;
      break;
    }
  }
  if (bar) std::fprintf(stderr, "\r\033[K");
  const double wall = SecondsSince(wallStart);
  const double simulated = Time::unscaledTime() - simulatedStart;
  std::printf("economy: %s\n", BotSession::EconomyLine().c_str());
  std::printf("summary: %s; %.1f s simulated in %.2f s wall, %.0fx real time; %s\n", Summary(results, skill).c_str(),
              simulated, wall, wall > 0.0 ? simulated / wall : 0.0, ProcessMemory::Read().Describe().c_str());
  return stuck > 0 ? 1 : code;
}

}  // namespace velora
