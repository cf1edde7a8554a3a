#pragma once
// The window's launch, timed from the program's start: the loading screen's first frame on
// screen, the last frame of the loading sequence, and the main menu's first frame. One log line
// each, so a launch can be measured from the log alone.
#include <chrono>
#include <string>

namespace velora {

class LaunchLog {
 public:
  // After each presented frame: the scene in front and whether the main menu stands.
  void AfterFrame(const std::string& activeScene, bool mainMenu);

  // Seconds since the program's start (its static initialisation).
  static double SecondsSinceStart();

 private:
  bool firstFrame_ = false;
  bool menu_ = false;
  double lastLoadingFrame_ = -1.0;
};

}  // namespace velora
