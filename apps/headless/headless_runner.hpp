#pragma once
// The headless runner: boots the game through its loading scene without a window or a sound
// device, at a fixed frame time, and reports what it reached.
#include <cstdint>
#include <string>
#include <vector>

namespace velora {

class HeadlessRunner {
 public:
  static constexpr const char* LEVELS_OPTION = "levels";
  static constexpr const char* SEED_OPTION = "seed";
  static constexpr const char* LOW_GRAPHICS_OPTION = "low-graphics";
  static constexpr const char* CONTENT_OPTION = "content";
  static constexpr const char* FRAME_TIMES_OPTION = "frame-times";
  static constexpr const char* BOT_SKILL_OPTION = "bot-skill";
  static constexpr const char* ECONOMY_LOG_OPTION = "economy-log";
  // Simulated seconds the boot may take before the runner gives up.
  static constexpr float BOOT_LIMIT_SECONDS = 30.0f;

  // Parses `arguments` (argv without the program), runs, prints to stdout, returns the exit code.
  static int Run(const std::vector<std::string>& arguments);
  // "0.03,0.05" as frame seconds; false on anything else (an empty list included).
  static bool ParseFrameTimes(const std::string& text, std::vector<float>& times);
};

}  // namespace velora
