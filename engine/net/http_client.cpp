/*
 * Fetches a URL with one blocking libcurl request and turns the outcome into an HttpResponse. Get
 * makes a handle, lets Collect append the body chunk by chunk up to the size limit, then sorts the
 * result into an error or a 2xx success.
 */
#include "engine/net/http_client.hpp"

#include <curl/curl.h>

namespace velora {
namespace {

struct Download {
  std::string* body;
  size_t maxBytes;
  bool tooLong = false;
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* download = static_cast<Download*>(user);
  const size_t bytes = size * count;
  // With a limit of 10 and 8 bytes held, a chunk of 3 is refused whole; exactly 10 bytes would
  // pass.
  if (download->body->size() + bytes > download->maxBytes) {
    download->tooLong = true;
    return 0;  // tells curl to stop
  }
  download->body->append(data, bytes);
  return bytes;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

void InitializeOnce() {
  static const bool initialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)initialized;
}

}  // namespace

bool HttpClient::IsHttpUrl(const std::string& location) {
  return StartsWith(location, "http://") || StartsWith(location, "https://");
}

HttpResponse HttpClient::Get(const std::string& url, int timeoutMs, size_t maxBytes) {
  HttpResponse response;
  if (!IsHttpUrl(url)) {
    response.error = "not an http or https URL";
    return response;
  }
  InitializeOnce();
  CURL* curl = curl_easy_init();
  if (!curl) {
    response.error = "could not start a request";
    return response;
  }
  Download download{&response.body, maxBytes};
  // curl reads 0 as no total time limit, so the least is 1 ms.
  const long timeout = timeoutMs > 0 ? timeoutMs : 1;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect comes back as its 3xx status and fails the range check below.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // timeouts without SIGALRM
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeout);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  curl_easy_cleanup(curl);

  // Checked before code, because stopping in Collect also makes curl report a write error, which
  // would hide the real cause.
  if (download.tooLong) {
    response.error = "answer longer than " + std::to_string(maxBytes) + " bytes";
  } else if (code != CURLE_OK) {
    response.error = curl_easy_strerror(code);
  } else if (response.status < 200 || response.status >= 300) {
    response.error = "status " + std::to_string(response.status);
  } else {
    response.ok = true;
  }
  // A failed request may have left part of a body or an error page; the status is kept.
  if (!response.ok) response.body.clear();
  return response;
}

}  // namespace velora
