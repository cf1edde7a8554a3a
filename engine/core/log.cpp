/*
 * Appends each line to one list for the whole process and, while echo is on, also prints it to
 * stderr. The list and the echo switch are function statics, made on first use, so code that runs
 * during static initialization can log too.
 */
#include "engine/core/log.hpp"

#include <cstdio>

namespace velora {
namespace {
std::vector<Log::Entry>& Store() {
  static std::vector<Log::Entry> entries;
  return entries;
}
bool& Echo() {
  static bool echo = true;
  return echo;
}
void Append(Log::Level level, std::string_view text) {
  auto& entries = Store();
  // Drops half at once: at 10000 lines the oldest 5000 go, so the costly shift comes once per 5000
  // lines.
  if (entries.size() >= Log::MAX_ENTRIES) entries.erase(entries.begin(), entries.begin() + Log::MAX_ENTRIES / 2);
  entries.push_back({level, std::string(text)});
  if (Echo()) {
    const char* prefix = level == Log::Level::Error ? "error: " : level == Log::Level::Warning ? "warning: " : "";
    // The length is passed along because a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
  }
}
}  // namespace

void Log::Info(std::string_view text) { Append(Level::Info, text); }
void Log::Warning(std::string_view text) { Append(Level::Warning, text); }
void Log::Error(std::string_view text) { Append(Level::Error, text); }
// This is the live list: a later log line or Clear can invalidate references into it.
const std::vector<Log::Entry>& Log::Entries() { return Store(); }
std::vector<std::string> Log::Errors() {
  std::vector<std::string> out;
  for (const auto& e : Store())
    if (e.level == Level::Error) out.push_back(e.text);
  return out;
}
int Log::ErrorCount(std::string_view fragment) {
  int n = 0;
  for (const auto& e : Store())
    if (e.level == Level::Error && (fragment.empty() || e.text.find(fragment) != std::string::npos)) ++n;
  return n;
}
void Log::Clear() { Store().clear(); }
void Log::SetEcho(bool echo) { Echo() = echo; }

}  // namespace velora
