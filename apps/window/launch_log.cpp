#include "launch_log.hpp"

#include <cstdio>

#include "game/scene/game.hpp"

namespace velora {
namespace {
// As early as the program can read a clock: before main, with the other static objects.
const std::chrono::steady_clock::time_point programStart = std::chrono::steady_clock::now();
}  // namespace

double LaunchLog::SecondsSinceStart() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - programStart).count();
}

void LaunchLog::AfterFrame(const std::string& activeScene, bool mainMenu) {
  if (menu_) return;
  const double now = SecondsSinceStart();
  const bool loading = activeScene == Game::LOADING_SCENE;
  if (!firstFrame_ && loading) {
    firstFrame_ = true;
    std::printf("velora: launch: the loading screen's first frame at %.3f s\n", now);
  }
  if (loading) lastLoadingFrame_ = now;
  if (mainMenu) {
    menu_ = true;
    if (lastLoadingFrame_ >= 0.0)
      std::printf("velora: launch: the loading sequence's last frame at %.3f s, the main menu's first frame at %.3f s "
                  "(%.3f s later)\n", lastLoadingFrame_, now, now - lastLoadingFrame_);
    else
      std::printf("velora: launch: the main menu's first frame at %.3f s\n", now);
    std::fflush(stdout);
  }
}

}  // namespace velora
