/*
 * Screens and counts requests to open an address or vibrate, then passes them to the installed
 * backend. The backend and the record are function-local statics, built on first use and shared by
 * the static methods. Accepted requests enter the record before the backend is tried, so the
 * counts don't depend on one being installed.
 */
#include "engine/platform/device.hpp"

#include <cctype>
#include <utility>

#include "engine/core/log.hpp"

namespace velora {
namespace {

std::unique_ptr<Device::Backend>& CurrentBackend() {
  static std::unique_ptr<Device::Backend> backend;
  return backend;
}

Device::Record& MutableRecord() {
  static Device::Record record;
  return record;
}

bool StartsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

}  // namespace

void Device::SetBackend(std::unique_ptr<Backend> backend) { CurrentBackend() = std::move(backend); }
bool Device::HasBackend() { return CurrentBackend() != nullptr; }

bool Device::IsWebAddress(const std::string& url) {
  std::string lower;
  // std::tolower is undefined for negative values, which a plain char can hold; hence the unsigned
  // cast.
  for (const char c : url) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  size_t hostStart = 0;
  if (StartsWith(lower, "https://"))
    hostStart = 8;
  else if (StartsWith(lower, "http://"))
    hostStart = 7;
  else
    return false;
  if (hostStart >= url.size() || url[hostStart] == '/') return false;
  for (const char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
  return true;
}

bool Device::OpenUrl(const std::string& url) {
  Record& record = MutableRecord();
  if (!IsWebAddress(url)) {
    ++record.urlsRefused;
    Log::Error("device: not a web address, not opened: \"" + url + "\"");
    return false;
  }
  // Counts accepted addresses, even when the backend is absent or fails below.
  ++record.urlsOpened;
  record.lastUrl = url;
  if (!CurrentBackend()) {
    Log::Info("device: open " + url + " (no browser in this run)");
    return false;
  }
  if (CurrentBackend()->OpenUrl(url)) {
    Log::Info("device: opened " + url);
    return true;
  }
  Log::Warning("device: the system could not open " + url);
  return false;
}

void Device::Vibrate(int milliseconds) {
  if (milliseconds <= 0) return;
  Record& record = MutableRecord();
  ++record.vibrations;
  record.lastVibrationMs = milliseconds;
  // Only a failed request widens the gap between vibrations and vibrationsDone, so it reaches 1
  // once and the message below appears once until ResetRecord.
  if (CurrentBackend() && CurrentBackend()->Vibrate(milliseconds)) {
    ++record.vibrationsDone;
    return;
  }
  // A race asks for one at every coin: the first says so, the rest are only counted.
  if (record.vibrations - record.vibrationsDone == 1)
    Log::Info("device: vibrate " + std::to_string(milliseconds) +
              " ms: nothing to vibrate in this run (further vibrations are not logged)");
}

const Device::Record& Device::record() { return MutableRecord(); }
// Assigns in place, so references returned by record() stay valid.
void Device::ResetRecord() { MutableRecord() = Record{}; }

}  // namespace velora
