#pragma once
// The publisher services facade: the one door to configuration delivery, advertising,
// analytics, localized texts, consent and the rating prompt. The game calls it from the main
// thread at any time; before `init` it answers from built-in defaults (the configuration
// record's defaults, keys for texts, no ads), so no caller checks whether it is ready.
//
// Behind it: RemoteConfigSource (configuration delivery with cache), LocalizedTexts,
// AdService with an AdPresenter, AnalyticsLog (analytics.jsonl in the data folder) and
// ConsentState. Operation names are the facade's own, in lower camel case.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/services/ad_presenter.hpp"
#include "game/services/orvanta_config.hpp"
#include "game/services/orvanta_game_config.hpp"
#include "game/services/publisher_settings.hpp"

namespace velora {

class AdService;

class Orvanta {
 public:
  // Start-up. `configure` comes first when the program has settings of its own (command line);
  // without it `init` reads the settings file and the environment and the bundled content.
  static void configure(const PublisherSettings& settings, const std::string& contentFolder);
  // Runs the initialisation stages: platform (texts), remote configuration, consent, done.
  // A second call is ignored.
  static void init(const OrvantaConfig& config);
  // 0 before `init`, 1 once every stage is done.
  static float initializedProgress();
  static void showBanner();

  // The current configuration record. Always present: it holds the built-in defaults until
  // remote values are applied to it. Read fields at the time of use.
  static OrvantaGameConfig& gameConfig();

  // The display text for `key` with up to five values in its placeholders; the key itself
  // when there is no text for it.
  static std::string getLocalizedString(const std::string& key, const std::vector<std::string>& values = {});

  // Ads by place. A rewarded ad's `onClose(true)` comes only when the reward was earned.
  static bool isRewardedAvailable(const std::string& place);
  static void showRewarded(const std::string& place, std::function<void(bool)> onClose);
  static void showInterstitial(const std::string& place, std::function<void()> onClose = {});

  // Analytics. `level` is the one-based overall level.
  static void trackLevelStarted(int level);
  static void trackLevelExtraStarted();
  static void trackLevelCompleted(int level, int score);
  static void trackLevelFailed(int level, int score);
  static void trackLevelExtraCompleted(int coins);
  static void trackLevelExtraFailed(int coins);
  static void trackItem(const std::string& name);

  static void showCustomRateAppPopup();
  static void revokeGdprConsent();

  // What the facade has recorded, for the screens that depend on it and for tests.
  static bool advertisingConsent();
  static int rateAppPromptCount();
  static bool bannerShown();
  // Where the configuration values came from: the source's printable location, the last good
  // copy, or the built-in defaults.
  static const std::string& configurationSource();

  // Replaces how ads reach the screen (the window's overlay); headless runs keep the
  // scripted presenter made from the settings.
  static void setAdPresenter(std::shared_ptr<AdPresenter> presenter);
  static AdService& adService();

  // Tests only: back to the state before `configure`, the configuration record included.
  static void resetForTests();
};

}  // namespace velora
