// HttpClient in the page: the browser's fetch, waited for without blocking the page (the
// program's stack is set aside until the answer or the time limit comes), with the same limits
// as the native client: no redirects followed, the whole request within the time limit, a body
// over the size limit refused.
#include <emscripten.h>

#include <cstdlib>

#include "engine/net/http_client.hpp"

namespace velora {
namespace {

constexpr int NO_ANSWER = 0;
constexpr int TIMED_OUT = -1;
constexpr int TOO_LONG = -2;

// Returns the status (or one of the codes above); on a status the body is in *body (malloc'ed,
// *size bytes) and *error stays empty; otherwise *error holds the browser's reason.
EM_ASYNC_JS(int, velora_fetch, (const char* url, int timeoutMs, int maxBytes, char** body, int* size, char** error), {
  function give(text, where) {
    var n = lengthBytesUTF8(text) + 1;
    var p = _malloc(n);
    stringToUTF8(text, p, n);
    HEAPU32[where >> 2] = p;
  }
  var controller = new AbortController();
  var timedOut = false;
  var timer = setTimeout(function() { timedOut = true; controller.abort(); }, timeoutMs);
  try {
    var response = await fetch(UTF8ToString(url), {redirect: 'manual', signal: controller.signal, cache: 'no-store'});
    if (response.type === 'opaqueredirect') { give('redirect not followed', error); return 0; }
    var bytes = new Uint8Array(await response.arrayBuffer());
    if (bytes.length > maxBytes) return -2;
    var p = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, p);
    HEAPU32[body >> 2] = p;
    HEAP32[size >> 2] = bytes.length;
    return response.status;
  } catch (e) {
    if (timedOut) return -1;
    give(String(e && e.message ? e.message : e), error);
    return 0;
  } finally {
    clearTimeout(timer);
  }
});

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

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
  char* body = nullptr;
  int size = 0;
  char* error = nullptr;
  const int limit = maxBytes > 0x7fffffff ? 0x7fffffff : static_cast<int>(maxBytes);
  const int status = velora_fetch(url.c_str(), timeoutMs > 0 ? timeoutMs : 1, limit, &body, &size, &error);
  if (status == TIMED_OUT) {
    response.error = "timed out after " + std::to_string(timeoutMs) + " ms";
  } else if (status == TOO_LONG) {
    response.error = "answer longer than " + std::to_string(maxBytes) + " bytes";
  } else if (status == NO_ANSWER) {
    response.error = error ? error : "no answer";
  } else {
    response.status = status;
    if (status < 200 || status >= 300) {
      response.error = "status " + std::to_string(status);
    } else {
      response.body.assign(body ? body : "", static_cast<size_t>(size));
      response.ok = true;
    }
  }
  std::free(body);
  std::free(error);
  return response;
}

}  // namespace velora
