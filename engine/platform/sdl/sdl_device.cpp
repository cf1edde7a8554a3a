/*
 * Carries out device requests through SDL, or through the page in a web build. The constructor
 * looks for a haptic device once; without a usable one, Vibrate returns false while OpenUrl still
 * works.
 */
#include "engine/platform/sdl/sdl_device.hpp"

#include <SDL.h>

#include <string>

#include "engine/core/log.hpp"

#ifdef __EMSCRIPTEN__
#include "engine/platform/web/web_page.hpp"
#endif

namespace velora {

struct SdlDevice::Impl {
  SDL_Haptic* haptic = nullptr;
  bool hapticStarted = false;
};

SdlDevice::SdlDevice() : impl_(std::make_unique<Impl>()) {
#ifndef __EMSCRIPTEN__
  Impl& d = *impl_;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    Log::Info(std::string("device: no haptic support: ") + SDL_GetError());
    return;
  }
  // Kept apart from haptic: the subsystem must be shut down even if no device opens.
  d.hapticStarted = true;
  if (SDL_NumHaptics() < 1) {
    Log::Info("device: no haptic device; vibrations are skipped");
    return;
  }
  d.haptic = SDL_HapticOpen(0);
  // SDL needs rumble set up before SDL_HapticRumblePlay. On failure the handle is closed and
  // cleared, so neither Vibrate nor the destructor touches it again.
  if (d.haptic && SDL_HapticRumbleInit(d.haptic) != 0) {
    Log::Info(std::string("device: the haptic device cannot rumble: ") + SDL_GetError());
    SDL_HapticClose(d.haptic);
    d.haptic = nullptr;
  }
  if (d.haptic) Log::Info(std::string("device: vibrating on ") + SDL_HapticName(0));
#endif
}

SdlDevice::~SdlDevice() {
  Impl& d = *impl_;
  // The device must close before its subsystem quits.
  if (d.haptic) SDL_HapticClose(d.haptic);
  if (d.hapticStarted) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

bool SdlDevice::OpenUrl(const std::string& url) {
#ifdef __EMSCRIPTEN__
  return WebPage::OpenAddress(url);
#else
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  Log::Warning(std::string("device: SDL_OpenURL failed: ") + SDL_GetError());
  return false;
#endif
}

bool SdlDevice::Vibrate(int milliseconds) {
#ifdef __EMSCRIPTEN__
  return WebPage::Vibrate(milliseconds);
#else
  Impl& d = *impl_;
  // Plays at full strength (1.0). The unsigned cast relies on a positive length, which
  // Device::Vibrate ensures.
  return d.haptic && SDL_HapticRumblePlay(d.haptic, 1.0f, static_cast<Uint32>(milliseconds)) == 0;
#endif
}

}  // namespace velora
