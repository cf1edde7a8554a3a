#pragma once
// How a window paces its frames to the frame rate the game asks for (Time::targetFrameRate):
// the display's vsync where its refresh reaches the target, else each frame waited out to
// 1/target by sleeping until a deadline. Pure rules, so they are tested without a display.
#include <string>

namespace velora {

struct FramePacing {
  // Frames per second a window holds when the game asks for none (a target of 0 or less) and
  // the display cannot pace it.
  static constexpr int DEFAULT_FRAME_RATE = 60;

  // Browser: the page's animation frames pace it (the web build).
  enum class Mode { Vsync, Wait, Uncapped, Browser };

  Mode mode = Mode::Wait;
  // Seconds a frame lasts at the least, waited out after presenting (0: none). Vsync keeps it
  // too where a loop plays in frames of its own length (the bot's).
  double minFrameSeconds = 1.0 / DEFAULT_FRAME_RATE;
  // Frames per second aimed at (0: as many as the machine draws).
  int targetFrameRate = DEFAULT_FRAME_RATE;

  bool vsync() const { return mode == Mode::Vsync; }
  // "120 fps target, vsync" / "120 fps target, waited" / "uncapped" / "browser-paced".
  std::string Describe() const;

  struct Request {
    int targetFrameRate = -1;       // Time::targetFrameRate(); 0 or less: the platform's default
    int displayRefreshRate = 0;     // Hz the display refreshes at; 0: unknown (a virtual display)
    bool vsyncAvailable = true;     // false once the display refused a swap interval
    bool uncapped = false;          // draw as fast as possible, for measuring
    double leastFrameSeconds = 0.0; // a loop's own frame length, kept whatever the rest says
  };
  static FramePacing Choose(const Request& request);

  // The next wake-up of a waiting limiter: one period after the last deadline, so that a
  // sleep's late wake-ups do not add up and the mean frame is the period; from `now` when the
  // frame ran later than one whole period past its deadline (a stall is not caught up with a
  // burst of short frames). Seconds on any steady clock.
  static double NextDeadline(double lastDeadline, double now, double period);
  // The same, but never sooner than `leastFrameSeconds` after the frame began: a loop that
  // plays in frames of its own length (the bot's) must never get a shorter one, or it plays a
  // short game frame and its race is no longer the headless one.
  static double NextDeadline(double lastDeadline, double now, double period, double frameStart,
                             double leastFrameSeconds);
};

}  // namespace velora
