/*
 * Keeps the state of the publisher services in one Facade object and brings it up in ordered
 * stages. configure and init supply the settings and keys; update then runs one stage per call and
 * counts it in stagesDone. The platform stage must come first, because it loads the texts and
 * connects a presenter to the ads and the banner. The configuration record is held apart from the
 * Facade, in gameConfig, and the remote stage writes delivered values into it.
 */
#include "game/services/orvanta.hpp"

#include <memory>

#include "engine/core/log.hpp"
#include "engine/platform/device.hpp"
#include "engine/storage/content_folder.hpp"
#include "game/services/ad_service.hpp"
#include "game/services/analytics_log.hpp"
#include "game/services/consent_state.hpp"
#include "game/services/localized_texts.hpp"
#include "game/services/remote_config_source.hpp"
#include "game/services/scripted_ad_presenter.hpp"

namespace velora {
namespace {

// Must match the number of cases in update, which counts up to it; initializedProgress divides by
// it.
constexpr int STAGE_COUNT = 4;  // platform, remote configuration, consent, done
constexpr const char* LANGUAGE = "en";

// Member order matters: analytics is built before ads, which takes its address, and is destroyed
// after it. A copied Facade would have ads pointing at the other object's analytics, so it is
// reached by reference through State.
struct Facade {
  bool configured = false;
  PublisherSettings settings;
  std::string contentFolder = ContentFolder::Get();
  OrvantaConfig config;
  bool started = false;
  int stagesDone = 0;
  LocalizedTexts texts;
  AnalyticsLog analytics;
  AdService ads{&analytics};
  std::shared_ptr<AdPresenter> presenter;
  std::shared_ptr<ScriptedAdPresenter> scripted;  // the settings' presenter, when it is the one in use
  std::shared_ptr<PromptPresenter> prompts;
  ConsentState consent;
  std::shared_ptr<CrossPromotion> crossPromotion;  // none: the settings' page
  int crossPromotionOpens = 0;
  bool bannerWanted = false;  // asked for; goes up once there is a presenter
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

// Needs a presenter. The platform stage calls it after choosing one, and showBanner checks first.
// The log line is for the scripted presenter alone; an installed one never equals scripted, which
// setAdPresenter empties.
void PutBannerUp() {
  Facade& state = State();
  state.presenter->ShowBanner();
  state.banner = true;
  if (state.presenter == state.scripted) Log::Info("publisher services: banner shown");
}

// The keys this deployment runs with, the texts, how ads are shown.
void RunPlatformStage() {
  Facade& state = State();
  // A copy, so that the keys given to init are the ones described and checked while settings()
  // keeps returning the settings as they were loaded.
  PublisherSettings deployed = state.settings;
  deployed.appKey = state.config.appKey;
  deployed.attributionKey = state.config.attributionKey;
  Log::Info(deployed.Describe());
  deployed.CheckKeys();
  // The result is not needed: a failed load leaves the table empty, and getLocalizedString then
  // answers with the keys.
  state.texts.LoadFile(LocalizedTexts::LanguagePath(state.contentFolder, LANGUAGE));
  // A presenter installed before this stage is kept; the scripted one is made only when there is
  // none.
  if (!state.presenter) {
    state.scripted = std::make_shared<ScriptedAdPresenter>(state.settings.adOutcomes);
    state.presenter = state.scripted;
  }
  state.ads.SetPresenter(state.presenter);
  state.ads.SetInterstitialRule({state.settings.interstitialLevelGap, state.settings.interstitialMinSeconds});
  // Catches up on a showBanner call made between init and this stage, as happens when OrvantaApp
  // runs one stage per frame.
  if (state.bannerWanted && !state.banner) PutBannerUp();
}

// Delivered values over the built-in defaults. The fetch is bounded by its short timeout, so
// this stage holds one frame at most that long.
void RunRemoteConfigurationStage() {
  Facade& state = State();
  const RemoteConfigSource source(state.settings.remoteConfig, RemoteConfigSource::BundledPath(state.contentFolder),
                                  state.settings.remoteConfigTimeoutMs, &KnownRemoteValueCount);
  const RemoteConfigSource::Delivery delivery = source.Fetch();
  // With the Defaults origin the record is left untouched, so it keeps what it was built with.
  if (delivery.origin != RemoteConfigSource::Origin::Defaults) ApplyRemoteValues(Orvanta::gameConfig(), delivery.values);
  Log::Info("remote config: " + std::to_string(delivery.values.size()) + " values from the " +
            RemoteConfigSource::OriginName(delivery.origin));
  switch (delivery.origin) {
    case RemoteConfigSource::Origin::Source: state.configurationSource = source.PrintableLocation(); break;
    case RemoteConfigSource::Origin::Cache: state.configurationSource = "last good copy (" + RemoteConfigSource::CachePath() + ")"; break;
    // Differs from the initial "defaults (not initialised)", so the text tells a stage that found
    // nothing from one that has not run.
    case RemoteConfigSource::Origin::Defaults: state.configurationSource = "built-in defaults"; break;
  }
}

}  // namespace

// Only stores the values for init and the stages to read. The texts and the interstitial rule are
// set in the platform stage, so a later call does not change them.
void Orvanta::configure(const PublisherSettings& settings, const std::string& contentFolder) {
  Facade& state = State();
  state.settings = settings;
  state.contentFolder = contentFolder;
  state.configured = true;
}

void Orvanta::init(const OrvantaConfig& config, Pace pace) {
  Facade& state = State();
  if (state.started) {
    Log::Warning("publisher services: init called again, ignored");
    return;
  }
  // Set before the loop below because update returns at once while started is false; in the other
  // order the AtOnce loop would never end.
  state.started = true;
  if (!state.configured) state.settings = PublisherSettings::Load(CommandLine(PublisherSettings::CommandLineOptions()));
  state.config = config;
  if (pace == Pace::AtOnce) {
    while (state.stagesDone < STAGE_COUNT) update();
  }
}

void Orvanta::update() {
  Facade& state = State();
  if (!state.started || state.stagesDone >= STAGE_COUNT) return;
  switch (state.stagesDone) {
    case 0: RunPlatformStage(); break;
    case 1: RunRemoteConfigurationStage(); break;
    case 2: state.consent.Load(); break;
    default: Log::Info("publisher services: initialised"); break;
  }
  // Counted after the stage has run, so stagesDone above 0 means that the platform stage is
  // complete. showBanner and setAdPresenter rely on this.
  ++state.stagesDone;
}

// The cast keeps the fraction: two stages of four give 0.5, where integer division would give 0
// until the last.
float Orvanta::initializedProgress() { return static_cast<float>(State().stagesDone) / STAGE_COUNT; }

void Orvanta::showBanner() {
  Facade& state = State();
  // Either flag means the request was already taken, so repeated calls do not show the banner
  // twice.
  if (state.banner || state.bannerWanted) return;
  if (!state.started) {
    Log::Warning("publisher services: showBanner before init, ignored");
    return;
  }
  state.bannerWanted = true;
  // Before the platform stage only the wish is noted, even if a presenter is already installed;
  // that stage then puts the banner up.
  if (state.presenter && state.stagesDone > 0) PutBannerUp();
}

// The record lives outside the Facade, so a reference to it stays valid through resetForTests,
// which assigns new contents in place.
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

// AdService is told of the start as well as the log. The braces form a JSON object of name and
// value pairs: level 7 is tracked with {"level": 7}.
void Orvanta::trackLevelStarted(int level) {
  State().ads.NoteLevelStarted();
  Track("levelStarted", {{"level", level}});
}

// Counts as a level start for AdService just like a regular level, but is tracked without values.
void Orvanta::trackLevelExtraStarted() {
  State().ads.NoteLevelStarted();
  Track("levelExtraStarted");
}

void Orvanta::trackLevelCompleted(int level, int score) { Track("levelCompleted", {{"level", level}, {"score", score}}); }
void Orvanta::trackLevelFailed(int level, int score) { Track("levelFailed", {{"level", level}, {"score", score}}); }
void Orvanta::trackLevelExtraCompleted(int coins) { Track("levelExtraCompleted", {{"coins", coins}}); }
void Orvanta::trackLevelExtraFailed(int coins) { Track("levelExtraFailed", {{"coins", coins}}); }
void Orvanta::trackItem(const std::string& name) { Track("item", {{"name", name}}); }

// The count and the event are recorded whether or not a prompt presenter is installed; that only
// decides between showing and logging.
void Orvanta::showCustomRateAppPopup() {
  Facade& state = State();
  ++state.rateAppPrompts;
  Track("rateAppPrompt");
  if (state.prompts)
    state.prompts->ShowRateAppPrompt();
  else
    Log::Info("publisher services: rating prompt shown");
}

std::optional<CrossPromotionOffer> Orvanta::crossPromotion() {
  Facade& state = State();
  // The settings' source is made on the first request and then kept, so settings must be in place
  // by then. Setting a null source makes the next request build it again from the current
  // settings.
  if (!state.crossPromotion)
    state.crossPromotion = std::make_shared<SettingsCrossPromotion>(state.settings.crossPromotionTitle,
                                                                    state.settings.crossPromotionAddress);
  return state.crossPromotion->Current();
}

bool Orvanta::openCrossPromotion() {
  const std::optional<CrossPromotionOffer> offer = crossPromotion();
  if (!offer) return false;
  // Counted and tracked before the browser is asked, so the record shows the tap whatever OpenUrl
  // returns.
  ++State().crossPromotionOpens;
  Track("crossPromotionOpened", {{"title", offer->title}});
  return Device::OpenUrl(offer->address);
}

int Orvanta::crossPromotionOpens() { return State().crossPromotionOpens; }

void Orvanta::setCrossPromotion(std::shared_ptr<CrossPromotion> source) { State().crossPromotion = std::move(source); }

void Orvanta::revokeGdprConsent() {
  Facade& state = State();
  // Stored before anything is tracked or shown. It also works ahead of the consent stage, since
  // Load then reads the file written here.
  state.consent.Revoke();
  Track("gdprConsentRevoked");
  if (state.prompts)
    state.prompts->ShowConsentWithdrawn();
  else
    Log::Info("publisher services: advertising consent withdrawn");
}

// Before `init` (or `configure`) the defaults.
const PublisherSettings& Orvanta::settings() { return State().settings; }

bool Orvanta::advertisingConsent() { return State().consent.advertisingConsent(); }
int Orvanta::rateAppPromptCount() { return State().rateAppPrompts; }
bool Orvanta::bannerShown() { return State().banner; }
const std::string& Orvanta::configurationSource() { return State().configurationSource; }

void Orvanta::setAdPresenter(std::shared_ptr<AdPresenter> presenter) {
  Facade& state = State();
  state.presenter = std::move(presenter);
  // Dropping the scripted presenter marks the new one as installed from outside, which also ends
  // the banner log line.
  state.scripted.reset();
  // Before the platform stage the presenter is only kept; that stage hands it to the ads itself.
  if (state.stagesDone > 0) state.ads.SetPresenter(state.presenter);
  if (state.banner && state.presenter) state.presenter->ShowBanner();
}

void Orvanta::setPromptPresenter(std::shared_ptr<PromptPresenter> presenter) { State().prompts = std::move(presenter); }

AdService& Orvanta::adService() { return State().ads; }

// Replacing the Facade ends the life of what adService, settings and configurationSource returned,
// so fetch those references again. The consent file is not removed, and a later init reads it.
void Orvanta::resetForTests() {
  Holder() = std::make_unique<Facade>();
  gameConfig() = OrvantaGameConfig{};
}

}  // namespace velora
