/*
 * Turns a quit request into a log line and, off the web, a lasting flag.
 */
#include "engine/core/application.hpp"

#include "engine/core/log.hpp"

namespace velora {

void Application::Quit() {
#ifdef __EMSCRIPTEN__
  Log::Info("application: quit asked for; a page stays open");
#else
  if (!quitRequested_) Log::Info("application: quitting");
  quitRequested_ = true;
#endif
}

}  // namespace velora
