#include "launch_log.hpp"

#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "game/scene/game.hpp"

namespace velora {
namespace {
// As early as the program can read a clock: before main, with the other static objects.
const std::chrono::steady_clock::time_point programStart = std::chrono::steady_clock::now();

// " (T s after navigation)" in the page, whose download and compilation come before the program.
std::string SinceNavigation() {
#ifdef __EMSCRIPTEN__
  char text[48];
  std::snprintf(text, sizeof text, " (%.3f s after navigation)", emscripten_get_now() / 1000.0);
  return text;
#else
  return "";
#endif
}
}  // namespace

double LaunchLog::SecondsSinceStart() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - programStart).count();
}

void LaunchLog::Step(const char* what) {
  std::printf("velora: launch: %s at %.3f s%s\n", what, SecondsSinceStart(), SinceNavigation().c_str());
}

void LaunchLog::AfterFrame(const std::string& activeScene, bool mainMenu) {
  if (menu_) return;
  const double now = SecondsSinceStart();
  const bool loading = activeScene == Game::LOADING_SCENE;
  if (!firstFrame_ && loading) {
    firstFrame_ = true;
    std::printf("velora: launch: the loading screen's first frame at %.3f s%s\n", now, SinceNavigation().c_str());
  }
  if (loading) lastLoadingFrame_ = now;
  if (mainMenu) {
    menu_ = true;
    if (lastLoadingFrame_ >= 0.0)
      std::printf("velora: launch: the loading sequence's last frame at %.3f s, the main menu's first frame at %.3f s "
                  "(%.3f s later)%s\n", lastLoadingFrame_, now, now - lastLoadingFrame_, SinceNavigation().c_str());
    else
      std::printf("velora: launch: the main menu's first frame at %.3f s%s\n", now, SinceNavigation().c_str());
    std::fflush(stdout);
  }
}

}  // namespace velora
