#pragma once
// Deployment settings of the publisher services. Read in this order, each source overriding
// the one before: the settings file velora.settings.json in the data folder, the environment
// (VELORA_APP_KEY, VELORA_ATTRIBUTION_KEY), the command line (--remote-config FILE_OR_URL,
// --ad-outcome OUTCOME). The two keys are secrets: they never appear in a log in the clear.
//
// Settings file keys: "appKey", "attributionKey", "remoteConfig", "remoteConfigTimeoutMs",
// "adOutcome", "interstitialLevelGap", "interstitialMinSeconds", the social pages
// "drovikFacebookAddress", "drovikInstagramAddress", "mellbrookFacebookAddress",
// "mellbrookInstagramAddress", the store page "storeAddress" with "applicationId", and the
// cross-promoted page "crossPromotionAddress" (empty: none) with its "crossPromotionTitle".
#include <functional>
#include <string>
#include <vector>

#include "engine/core/command_line.hpp"
#include "game/services/ad_presenter.hpp"

namespace velora {

struct PublisherSettings {
  static constexpr const char* FILE_NAME = "velora.settings.json";
  static constexpr const char* APP_KEY_VARIABLE = "VELORA_APP_KEY";
  static constexpr const char* ATTRIBUTION_KEY_VARIABLE = "VELORA_ATTRIBUTION_KEY";
  static constexpr size_t ATTRIBUTION_KEY_LENGTH = 32;

  std::string appKey;
  std::string attributionKey;
  // Empty: the bundled configuration file.
  std::string remoteConfig;
  int remoteConfigTimeoutMs = 1500;
  // How ads end in runs without a screen: "earned", "closedEarly", "unavailable", or "cycle"
  // (all three in turn).
  std::vector<AdPresenter::Outcome> adOutcomes{AdPresenter::Outcome::Earned};
  int interstitialLevelGap = 2;
  double interstitialMinSeconds = 30.0;
  // The studio's and the publisher's social pages the social screen opens (http or https).
  std::string drovikFacebookAddress = "https://www.facebook.com/drovikgames";
  std::string drovikInstagramAddress = "https://www.instagram.com/drovikgames";
  std::string mellbrookFacebookAddress = "https://www.facebook.com/mellbrookpublishing";
  std::string mellbrookInstagramAddress = "https://www.instagram.com/mellbrookpublishing";
  // The game's page in the app store: STORE_ID_PLACEHOLDER in `storeAddress` stands for the
  // application identifier (letters, digits, '.' and '_').
  static constexpr const char* STORE_ID_PLACEHOLDER = "{applicationId}";
  std::string applicationId = "com.drovik.velora";
  std::string storeAddress = "https://play.google.com/store/apps/details?id={applicationId}";
  // The store address with the identifier in its place.
  std::string StorePageAddress() const;
  // The page the level complete screen's cross-promotion panel offers (http or https; empty
  // switches the panel off) and the name it shows for it.
  std::string crossPromotionAddress = "https://play.google.com/store/apps/developer?id=Drovik+Games";
  std::string crossPromotionTitle = "Drovik Games";

  using Environment = std::function<const char*(const char*)>;

  static constexpr const char* REMOTE_CONFIG_OPTION = "remote-config";
  static constexpr const char* AD_OUTCOME_OPTION = "ad-outcome";
  // The options above, for the program's CommandLine.
  static std::vector<CommandLine::Option> CommandLineOptions();

  // All three sources; `environment` defaults to the process environment.
  static PublisherSettings Load(const CommandLine& commandLine, const Environment& environment = {});

  // Each returns false (and logs the file or option and the field) when something was
  // rejected; the rejected value keeps its previous setting.
  bool ReadFile(const std::string& path);
  bool ReadEnvironment(const Environment& environment);
  bool ReadCommandLine(const CommandLine& commandLine);

  // Warns (masked) about a missing or malformed key. Returns false when one was.
  bool CheckKeys() const;
  // One loggable line: the secrets masked.
  std::string Describe() const;

  // At most the last four characters of a long secret, never its length.
  static std::string Masked(const std::string& secret);
  static std::string Path();
};

}  // namespace velora
