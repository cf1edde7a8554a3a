#include "engine/platform/web/web_page.hpp"

#include <emscripten.h>

#include <cstdlib>

namespace velora {
namespace {

// Counts the frames handed to the browser, for the page's own frame rate, and keeps the longest
// time between two of them (the page takes a stall for no measure of its drawing).
EM_ASYNC_JS(void, velora_wait_animation_frame, (), {
  Module.veloraFramesShown = (Module.veloraFramesShown || 0) + 1;
  var now = performance.now();
  if (Module.veloraLastFrameAt) Module.veloraLongestFrame = Math.max(Module.veloraLongestFrame || 0, now - Module.veloraLastFrameAt);
  Module.veloraLastFrameAt = now;
  await new Promise(function(resolve) { requestAnimationFrame(resolve); });
});

EM_JS(void, velora_sync_data_folder, (), {
  if (Module.veloraSyncData) Module.veloraSyncData();
});

// Strings come back in malloc'ed memory the caller frees.
EM_JS(char*, velora_address_query, (), {
  var text = location.search.substring(1);
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

EM_JS(char*, velora_origin, (), {
  var text = location.origin;
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

EM_JS(int, velora_take_back_presses, (), {
  var presses = Module.veloraBackPresses || 0;
  Module.veloraBackPresses = 0;
  return presses;
});

EM_JS(int, velora_open_address, (const char* url), {
  var opened = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
  // With noopener the browser may hand back null even though the tab opened.
  return opened !== undefined ? 1 : 0;
});

EM_JS(int, velora_vibrate, (int milliseconds), {
  if (!navigator.vibrate) return 0;
  return navigator.vibrate(milliseconds) ? 1 : 0;
});

EM_JS(void, velora_text_input, (int wanted, const char* text), {
  if (Module.veloraTextInput) Module.veloraTextInput(wanted !== 0, UTF8ToString(text));
});

// Null while nothing was typed, so a frame without typing allocates nothing.
EM_JS(char*, velora_take_typed_text, (), {
  var text = Module.veloraTyped || '';
  if (!text) return 0;
  Module.veloraTyped = '';
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

std::string TakeString(char* text) {
  std::string out = text ? text : "";
  std::free(text);
  return out;
}

}  // namespace

void WebPage::WaitForNextFrame() { velora_wait_animation_frame(); }
void WebPage::SyncDataFolder() { velora_sync_data_folder(); }
std::string WebPage::AddressQuery() { return TakeString(velora_address_query()); }
std::string WebPage::Origin() { return TakeString(velora_origin()); }
int WebPage::TakeBackPresses() { return velora_take_back_presses(); }
bool WebPage::OpenAddress(const std::string& url) { return velora_open_address(url.c_str()) != 0; }
bool WebPage::Vibrate(int milliseconds) { return velora_vibrate(milliseconds) != 0; }
void WebPage::SetTextInput(bool wanted, const std::string& text) { velora_text_input(wanted ? 1 : 0, text.c_str()); }
std::string WebPage::TakeTypedText() { return TakeString(velora_take_typed_text()); }

}  // namespace velora
