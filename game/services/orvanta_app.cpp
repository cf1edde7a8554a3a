#include "game/services/orvanta_app.hpp"

#include "game/services/orvanta.hpp"

namespace velora {

void OrvantaApp::init(const CommandLine& commandLine, const std::string& contentFolder) {
  const PublisherSettings settings = PublisherSettings::Load(commandLine);
  Orvanta::configure(settings, contentFolder);
  OrvantaConfig config;
  config.appKey = settings.appKey;
  config.attributionKey = settings.attributionKey;
  Orvanta::init(config);
  Orvanta::showBanner();
}

}  // namespace velora
