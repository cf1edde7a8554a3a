#pragma once
// The engine's log. Every line is kept (tests read them) and echoed to stderr unless muted.
#include <string>
#include <string_view>
#include <vector>

namespace velora {

class Log {
 public:
  enum class Level { Info, Warning, Error };
  struct Entry {
    Level level;
    std::string text;
  };

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);

  static const std::vector<Entry>& Entries();
  static std::vector<std::string> Errors();
  // Number of error lines that contain `fragment`.
  static int ErrorCount(std::string_view fragment = {});
  static void Clear();
  static void SetEcho(bool echo);
  // Keeps memory bounded on long runs: oldest entries are dropped past this count.
  static constexpr size_t MAX_ENTRIES = 10000;
};

}  // namespace velora
