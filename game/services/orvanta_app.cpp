#include "game/services/orvanta_app.hpp"

#include "game/services/orvanta.hpp"

namespace velora {

void OrvantaApp::init(const CommandLine& commandLine, const std::string& contentFolder) {
  const PublisherSettings settings = PublisherSettings::Load(commandLine);
  Orvanta::configure(settings, contentFolder);
  OrvantaConfig config;
  config.appKey = settings.appKey;
  config.attributionKey = settings.attributionKey;
  // One stage per frame: the loading screen's bar follows them (OrvantaUpdater runs them).
  Orvanta::init(config, Orvanta::Pace::OneStagePerFrame);
  Orvanta::showBanner();
}

}  // namespace velora
