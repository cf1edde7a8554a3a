#include "game/services/analytics_log.hpp"

#include <cstdio>
#include <ctime>

#include "engine/storage/storage.hpp"

namespace velora {

AnalyticsLog::AnalyticsLog() : AnalyticsLog([] { return std::chrono::system_clock::now(); }) {}

AnalyticsLog::AnalyticsLog(Clock clock) : clock_(std::move(clock)) {}

std::string AnalyticsLog::Path() { return Storage::DataPath(FILE_NAME); }

std::string AnalyticsLog::FormatTime(std::chrono::system_clock::time_point time) {
  const auto sinceEpoch = time.time_since_epoch();
  const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
  const int millis = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch - seconds).count());
  const std::time_t whole = static_cast<std::time_t>(seconds.count());
  std::tm utc{};
  gmtime_r(&whole, &utc);
  char text[64];
  std::snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
  return text;
}

void AnalyticsLog::Track(const std::string& event, const nlohmann::json& values) const {
  // Invalid UTF-8 in a value (an item name from a broken file) is replaced, never thrown.
  const auto dump = [](const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  const nlohmann::json object = values.is_object() ? values
                                : values.is_null()  ? nlohmann::json::object()
                                                    : nlohmann::json{{"value", values}};
  const std::string line = "{\"event\":" + dump(event) + ",\"values\":" + dump(object) +
                           ",\"time\":" + dump(FormatTime(clock_())) + "}\n";
  const std::string path = Path();
  if (path != checkedPath_) {
    // A run that crashed mid-line left the file without its last line break: end that broken
    // line first, so that only it is lost and not this event too. Checked once per file.
    const auto existing = Storage::ReadText(path);
    if (existing && !existing->empty() && existing->back() != '\n') Storage::Append(path, "\n");
    checkedPath_ = path;
  }
  Storage::Append(path, line);
}

std::vector<nlohmann::json> AnalyticsLog::ReadAll() {
  std::vector<nlohmann::json> lines;
  const auto text = Storage::ReadText(Path());
  if (!text) return lines;
  size_t start = 0;
  while (start < text->size()) {
    size_t end = text->find('\n', start);
    if (end == std::string::npos) break;  // an unfinished last line is not a whole event
    nlohmann::json line = nlohmann::json::parse(text->substr(start, end - start), nullptr, false);
    if (!line.is_discarded() && line.is_object()) lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

}  // namespace velora
