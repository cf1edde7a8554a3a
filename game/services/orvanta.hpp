#pragma once
// The publisher services facade: the one door to configuration delivery, advertising,
// analytics, localized texts, consent and the rating prompt. The game calls it from the main
// thread at any time; before `init` it answers from built-in defaults (the configuration
// record's defaults, keys for texts, no ads), so no caller checks whether it is ready.
//
// Behind it: RemoteConfigSource (configuration delivery with cache), LocalizedTexts,
// AdService with an AdPresenter, AnalyticsLog (analytics.jsonl in the data folder) and
// ConsentState, and a CrossPromotion source. Operation names are the facade's own, in lower camel case.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/services/ad_presenter.hpp"
#include "game/services/cross_promotion.hpp"
#include "game/services/orvanta_config.hpp"
#include "game/services/orvanta_game_config.hpp"
#include "game/services/prompt_presenter.hpp"
#include "game/services/publisher_settings.hpp"

namespace velora {

class AdService;

class Orvanta {
 public:
  // Start-up. `configure` comes first when the program has settings of its own (command line);
  // without it `init` reads the settings file and the environment and the bundled content.
  static void configure(const PublisherSettings& settings, const std::string& contentFolder);
  // How the initialisation stages are paced. A program with a frame loop runs one stage per
  // frame so its loading screen shows the progress; tools and tests run them all at once.
  enum class Pace { AtOnce, OneStagePerFrame };
  // Starts the initialisation stages: platform (keys, texts, how ads are shown), remote
  // configuration, consent, done. With OneStagePerFrame each `update` runs the next stage.
  // A second call is ignored.
  static void init(const OrvantaConfig& config, Pace pace = Pace::AtOnce);
  // Runs the next pending stage; nothing before `init` or once every stage is done. Called once
  // a frame (OrvantaUpdater does it in the game's scenes).
  static void update();
  // 0 before `init`, a quarter more with each finished stage, 1 once every stage is done.
  static float initializedProgress();
  // Puts the banner up; asked before the platform stage has run, it goes up with that stage.
  static void showBanner();

  // The current configuration record. Always present: it holds the built-in defaults until
  // remote values are applied to it. Read fields at the time of use.
  static OrvantaGameConfig& gameConfig();
  // The deployment settings in use (the social and store pages among them).
  static const PublisherSettings& settings();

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

  // Cross-promotion: what to offer now (nothing when there is nothing to promote), and the
  // player's tap on it, which opens its page in the system's browser and is recorded.
  static std::optional<CrossPromotionOffer> crossPromotion();
  static bool openCrossPromotion();
  static int crossPromotionOpens();
  // Replaces where offers come from (a publisher network); the settings' page otherwise.
  static void setCrossPromotion(std::shared_ptr<CrossPromotion> source);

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
  // scripted presenter made from the settings. A presenter installed after the banner went up
  // puts it up too.
  static void setAdPresenter(std::shared_ptr<AdPresenter> presenter);
  // Shows the rating prompt and the consent withdrawal to the player (the window's dialog and
  // toast); without one they are only recorded and logged.
  static void setPromptPresenter(std::shared_ptr<PromptPresenter> presenter);
  static AdService& adService();

  // Tests only: back to the state before `configure`, the configuration record included.
  static void resetForTests();
};

}  // namespace velora
