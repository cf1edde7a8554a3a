#pragma once
// Blocking HTTP GET with hard time limits, for the few start-up fetches the game makes. The
// whole request (connect included) ends within `timeoutMs`, so an unreachable server costs
// at most that long.
#include <cstddef>
#include <string>

namespace velora {

struct HttpResponse {
  bool ok = false;   // transfer finished and the status is 2xx
  long status = 0;   // 0 when no answer came
  std::string body;
  std::string error;  // why it failed, for the log
};

class HttpClient {
 public:
  static constexpr size_t DEFAULT_MAX_BYTES = 1u << 20;

  // Only http:// and https:// URLs are fetched; redirects are not followed. A body longer
  // than `maxBytes` fails the request rather than growing without bound.
  static HttpResponse Get(const std::string& url, int timeoutMs, size_t maxBytes = DEFAULT_MAX_BYTES);

  static bool IsHttpUrl(const std::string& location);
};

}  // namespace velora
