#include "game/services/orvanta.hpp"

#include <memory>

#include "engine/core/log.hpp"
#include "game/services/ad_service.hpp"
#include "game/services/analytics_log.hpp"
#include "game/services/consent_state.hpp"
#include "game/services/localized_texts.hpp"
#include "game/services/remote_config_source.hpp"
#include "game/services/scripted_ad_presenter.hpp"

namespace velora {
namespace {

constexpr int STAGE_COUNT = 4;  // platform, remote configuration, consent, done
constexpr const char* LANGUAGE = "en";

struct Facade {
  bool configured = false;
  PublisherSettings settings;
  std::string contentFolder =
#ifdef VELORA_CONTENT_DIR
      VELORA_CONTENT_DIR;
#else
      "content";
#endif
  OrvantaConfig config;
  int stagesDone = 0;
  LocalizedTexts texts;
  AnalyticsLog analytics;
  AdService ads{&analytics};
  std::shared_ptr<AdPresenter> presenter;
  ConsentState consent;
  bool banner = false;
  int rateAppPrompts = 0;
  std::string configurationSource = "defaults (not initialised)";
};

// Made once and replaced only by resetForTests; AdService points at the analytics beside it.
std::unique_ptr<Facade>& Holder() {
  static std::unique_ptr<Facade> facade = std::make_unique<Facade>();
  return facade;
}
Facade& State() { return *Holder(); }

void Track(const char* event, const nlohmann::json& values = nlohmann::json::object()) {
  State().analytics.Track(event, values);
}

}  // namespace

void Orvanta::configure(const PublisherSettings& settings, const std::string& contentFolder) {
  Facade& state = State();
  state.settings = settings;
  state.contentFolder = contentFolder;
  state.configured = true;
}

void Orvanta::init(const OrvantaConfig& config) {
  Facade& state = State();
  if (state.stagesDone > 0) {
    Log::Warning("publisher services: init called again, ignored");
    return;
  }
  if (!state.configured) state.settings = PublisherSettings::Load(CommandLine(PublisherSettings::CommandLineOptions()));
  state.config = config;

  // Platform: the keys this deployment runs with, the texts, how ads are shown.
  PublisherSettings deployed = state.settings;
  deployed.appKey = config.appKey;
  deployed.attributionKey = config.attributionKey;
  Log::Info(deployed.Describe());
  deployed.CheckKeys();
  state.texts.LoadFile(LocalizedTexts::LanguagePath(state.contentFolder, LANGUAGE));
  if (!state.presenter) state.presenter = std::make_shared<ScriptedAdPresenter>(state.settings.adOutcomes);
  state.ads.SetPresenter(state.presenter);
  state.ads.SetInterstitialRule({state.settings.interstitialLevelGap, state.settings.interstitialMinSeconds});
  state.stagesDone = 1;

  // Remote configuration: delivered values over the built-in defaults.
  const RemoteConfigSource source(state.settings.remoteConfig, RemoteConfigSource::BundledPath(state.contentFolder),
                                  state.settings.remoteConfigTimeoutMs);
  const RemoteConfigSource::Delivery delivery = source.Fetch();
  if (delivery.origin != RemoteConfigSource::Origin::Defaults) ApplyRemoteValues(gameConfig(), delivery.values);
  Log::Info("remote config: " + std::to_string(delivery.values.size()) + " values from the " +
            RemoteConfigSource::OriginName(delivery.origin));
  switch (delivery.origin) {
    case RemoteConfigSource::Origin::Source: state.configurationSource = source.PrintableLocation(); break;
    case RemoteConfigSource::Origin::Cache: state.configurationSource = "last good copy (" + RemoteConfigSource::CachePath() + ")"; break;
    case RemoteConfigSource::Origin::Defaults: state.configurationSource = "built-in defaults"; break;
  }
  state.stagesDone = 2;

  state.consent.Load();
  state.stagesDone = 3;

  state.stagesDone = STAGE_COUNT;
}

float Orvanta::initializedProgress() { return static_cast<float>(State().stagesDone) / STAGE_COUNT; }

void Orvanta::showBanner() {
  Facade& state = State();
  if (state.banner) return;
  if (!state.presenter) {
    Log::Warning("publisher services: showBanner before init, ignored");
    return;
  }
  state.presenter->ShowBanner();
  state.banner = true;
}

OrvantaGameConfig& Orvanta::gameConfig() {
  static OrvantaGameConfig config;
  return config;
}

std::string Orvanta::getLocalizedString(const std::string& key, const std::vector<std::string>& values) {
  return State().texts.Get(key, values);
}

bool Orvanta::isRewardedAvailable(const std::string& place) { return State().ads.IsRewardedAvailable(place); }

void Orvanta::showRewarded(const std::string& place, std::function<void(bool)> onClose) {
  State().ads.ShowRewarded(place, std::move(onClose));
}

void Orvanta::showInterstitial(const std::string& place, std::function<void()> onClose) {
  State().ads.ShowInterstitial(place, std::move(onClose));
}

void Orvanta::trackLevelStarted(int level) {
  State().ads.NoteLevelStarted();
  Track("levelStarted", {{"level", level}});
}

void Orvanta::trackLevelExtraStarted() {
  State().ads.NoteLevelStarted();
  Track("levelExtraStarted");
}

void Orvanta::trackLevelCompleted(int level, int score) { Track("levelCompleted", {{"level", level}, {"score", score}}); }
void Orvanta::trackLevelFailed(int level, int score) { Track("levelFailed", {{"level", level}, {"score", score}}); }
void Orvanta::trackLevelExtraCompleted(int coins) { Track("levelExtraCompleted", {{"coins", coins}}); }
void Orvanta::trackLevelExtraFailed(int coins) { Track("levelExtraFailed", {{"coins", coins}}); }
void Orvanta::trackItem(const std::string& name) { Track("item", {{"name", name}}); }

void Orvanta::showCustomRateAppPopup() {
  ++State().rateAppPrompts;
  Track("rateAppPrompt");
}

void Orvanta::revokeGdprConsent() {
  State().consent.Revoke();
  Track("gdprConsentRevoked");
}

bool Orvanta::advertisingConsent() { return State().consent.advertisingConsent(); }
int Orvanta::rateAppPromptCount() { return State().rateAppPrompts; }
bool Orvanta::bannerShown() { return State().banner; }
const std::string& Orvanta::configurationSource() { return State().configurationSource; }

void Orvanta::setAdPresenter(std::shared_ptr<AdPresenter> presenter) {
  Facade& state = State();
  state.presenter = std::move(presenter);
  if (state.stagesDone > 0) state.ads.SetPresenter(state.presenter);
}

AdService& Orvanta::adService() { return State().ads; }

void Orvanta::resetForTests() {
  Holder() = std::make_unique<Facade>();
  gameConfig() = OrvantaGameConfig{};
}

}  // namespace velora
