#pragma once
// The analytics transport: every tracked event becomes one JSON line
// {"event": ..., "values": {...}, "time": "2024-05-01T09:30:00.250Z"} appended to
// analytics.jsonl in the data folder. Lines are only ever added, so a crash can cut off at
// most the last one; readers skip lines that do not parse.
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace velora {

class AnalyticsLog {
 public:
  static constexpr const char* FILE_NAME = "analytics.jsonl";
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  AnalyticsLog();
  explicit AnalyticsLog(Clock clock);

  // `values` is an object of the event's values; null counts as none and any other single
  // value is kept as {"value": ...}.
  void Track(const std::string& event, const nlohmann::json& values = nlohmann::json::object()) const;

  // The file in the current data folder.
  static std::string Path();
  // Every whole line of the file, oldest first.
  static std::vector<nlohmann::json> ReadAll();
  // UTC, millisecond precision.
  static std::string FormatTime(std::chrono::system_clock::time_point time);

 private:
  Clock clock_;
  mutable std::string checkedPath_;
};

}  // namespace velora
