#pragma once
// The window's launch, timed from the program's start: the steps before the first frame (the
// window and its GL context, the sound device, the services' settings, the renderer and the UI,
// the loading scene), the loading screen's first frame on screen, the last frame of the loading
// sequence, and the main menu's first frame. One log line each, so a launch can be measured from
// the log alone. In the page each line also gives the time from the page's navigation.
#include <chrono>
#include <string>

namespace velora {

class LaunchLog {
 public:
  // A step of the start-up done: "velora: launch: WHAT at T s".
  static void Step(const char* what);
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
