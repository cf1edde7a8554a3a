/*
 * Gathers the publisher services' settings from a JSON file, the environment and the command line,
 * and reports on them without revealing the keys. Load starts from the member defaults and applies
 * the three readers in a fixed order, each overwriting only the fields its source supplies. The
 * readers check most values as they take them, but the two keys are taken as given and judged
 * afterwards by CheckKeys, which only warns. Describe and the warnings pass the keys through
 * Masked.
 */
#include "game/services/publisher_settings.hpp"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/platform/device.hpp"
#include "engine/storage/storage.hpp"

namespace velora {
namespace {

using Outcome = AdPresenter::Outcome;

// Writes to outcomes only on success, so a caller's earlier script survives an unknown word.
// "cycle" becomes the three-step script; a single outcome name becomes a script of one step.
bool ParseOutcomes(const std::string& text, std::vector<Outcome>& outcomes) {
  if (text == "cycle") {
    outcomes = {Outcome::Earned, Outcome::ClosedEarly, Outcome::Unavailable};
    return true;
  }
  Outcome outcome;
  if (!AdPresenter::ParseOutcome(text, outcome)) return false;
  outcomes = {outcome};
  return true;
}

// The reverse of ParseOutcomes: one step gives its own name, and a list of another length is
// reported as "cycle".
std::string OutcomesName(const std::vector<Outcome>& outcomes) {
  if (outcomes.size() == 1) return AdPresenter::OutcomeName(outcomes[0]);
  return "cycle";
}

// Accepts 1 to 64 characters, lower-case ASCII letters and digits only. The explicit ranges keep
// the result independent of the locale.
bool IsAppKey(const std::string& key) {
  if (key.empty() || key.size() > 64) return false;
  for (const char c : key)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

bool IsAttributionKey(const std::string& key) {
  if (key.size() != PublisherSettings::ATTRIBUTION_KEY_LENGTH) return false;
  for (const char c : key)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// Braces are refused along with other punctuation, so an identifier read from the file can't
// contain the store placeholder itself.
bool IsApplicationId(const std::string& id) {
  if (id.empty() || id.size() > 128) return false;
  for (const char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_'))
      return false;
  return true;
}

}  // namespace

std::string PublisherSettings::StorePageAddress() const {
  std::string address = storeAddress;
  const std::string placeholder = STORE_ID_PLACEHOLDER;
  // Replaces each occurrence, then moves past the inserted text, so the search never looks inside
  // an identifier it has just put in. "id={applicationId}" with "com.drovik.velora" becomes
  // "id=com.drovik.velora"; an address without the placeholder comes back unchanged.
  for (size_t at = address.find(placeholder); at != std::string::npos; at = address.find(placeholder, at))
    address.replace(at, placeholder.size(), applicationId), at += applicationId.size();
  return address;
}

std::string PublisherSettings::Path() { return Storage::DataPath(FILE_NAME); }

std::string PublisherSettings::Masked(const std::string& secret) {
  if (secret.empty()) return "(none)";
  // Four characters of a short secret would give away too much of it, so the tail is shown from 12
  // characters on: "abcdefghijkl" becomes "****ijkl", while 11 characters give just "****".
  if (secret.size() < 12) return "****";
  return "****" + secret.substr(secret.size() - 4);
}

std::vector<CommandLine::Option> PublisherSettings::CommandLineOptions() {
  return {{REMOTE_CONFIG_OPTION, CommandLine::Kind::Text, "configuration source: a file or an http(s) URL"},
          {AD_OUTCOME_OPTION, CommandLine::Kind::Text, "ads without a screen: earned, closedEarly, unavailable, cycle"}};
}

PublisherSettings PublisherSettings::Load(const CommandLine& commandLine, const Environment& environment) {
  PublisherSettings settings;
  // The file is optional here: the check keeps a missing one from being logged as an error, which
  // ReadFile would do.
  if (Storage::Exists(Path())) settings.ReadFile(Path());
  // An empty function can't be called, so it is replaced by a reader of the process environment.
  // Passing a function lets a caller supply the variables itself.
  settings.ReadEnvironment(environment ? environment : Environment([](const char* name) { return std::getenv(name); }));
  settings.ReadCommandLine(commandLine);
  return settings;
}

bool PublisherSettings::ReadFile(const std::string& path) {
  const auto text = Storage::ReadText(path);
  // With exceptions turned off, malformed text yields a discarded value instead of a throw. An
  // unreadable file yields a null value, and the test below turns both away before any field is
  // touched.
  const nlohmann::json root = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!text || root.is_discarded() || !root.is_object()) {
    Log::Error(path + ": settings must be one JSON object");
    return false;
  }
  bool clean = true;
  // Records the failure but doesn't stop the reading: the remaining fields are still applied, so
  // one bad entry costs only its own setting.
  const auto reject = [&](const char* field, const char* expected) {
    Log::Error(path + ": \"" + field + "\" must be " + expected);  // never the value: it may be a secret
    clean = false;
  };
  // A missing field is no error and leaves the earlier value. Text is taken as it stands, so an
  // empty string does overwrite.
  const auto readText = [&](const char* field, std::string& into) {
    const auto found = root.find(field);
    if (found == root.end()) return;
    if (found->is_string())
      into = found->get<std::string>();
    else
      reject(field, "a text");
  };
  readText("appKey", appKey);
  readText("attributionKey", attributionKey);
  readText("remoteConfig", remoteConfig);
  if (const auto found = root.find("remoteConfigTimeoutMs"); found != root.end()) {
    // The range is checked as long long before the narrowing to int, so a number such as
    // 5000000000 is rejected instead of wrapping. A value written as 1500.0 is refused too,
    // because the parser stores it as a floating-point number.
    if (found->is_number_integer() && found->get<long long>() > 0 && found->get<long long>() <= 60000)
      remoteConfigTimeoutMs = found->get<int>();
    else
      reject("remoteConfigTimeoutMs", "a whole number of milliseconds from 1 to 60000");
  }
  if (const auto found = root.find("adOutcome"); found != root.end()) {
    // The type test must come first: get<std::string>() throws on a value that isn't a string.
    if (!found->is_string() || !ParseOutcomes(found->get<std::string>(), adOutcomes))
      reject("adOutcome", "one of \"earned\", \"closedEarly\", \"unavailable\", \"cycle\"");
  }
  if (const auto found = root.find("interstitialLevelGap"); found != root.end()) {
    // Unlike the timeout, zero is allowed here.
    if (found->is_number_integer() && found->get<long long>() >= 0 && found->get<long long>() <= 1000)
      interstitialLevelGap = found->get<int>();
    else
      reject("interstitialLevelGap", "a whole number from 0 to 1000");
  }
  // Addresses the game hands to the system's browser: web pages only.
  const auto readAddress = [&](const char* field, std::string& into) {
    const auto found = root.find(field);
    if (found == root.end()) return;
    if (found->is_string() && Device::IsWebAddress(found->get<std::string>()))
      into = found->get<std::string>();
    else
      reject(field, "an http or https address");
  };
  readAddress("drovikFacebookAddress", drovikFacebookAddress);
  readAddress("drovikInstagramAddress", drovikInstagramAddress);
  readAddress("mellbrookFacebookAddress", mellbrookFacebookAddress);
  readAddress("mellbrookInstagramAddress", mellbrookInstagramAddress);
  readAddress("storeAddress", storeAddress);
  // The cross-promoted page may also be switched off with an empty text.
  if (const auto found = root.find("crossPromotionAddress"); found != root.end()) {
    if (found->is_string() && (found->get<std::string>().empty() || Device::IsWebAddress(found->get<std::string>())))
      crossPromotionAddress = found->get<std::string>();
    else
      reject("crossPromotionAddress", "an http or https address, or empty");
  }
  readText("crossPromotionTitle", crossPromotionTitle);
  if (const auto found = root.find("applicationId"); found != root.end()) {
    if (found->is_string() && IsApplicationId(found->get<std::string>()))
      applicationId = found->get<std::string>();
    else
      reject("applicationId", "an identifier of letters, digits, '.' and '_'");
  }
  // Whole numbers and fractions are both accepted; there is a lower limit of 0 but no upper one.
  if (const auto found = root.find("interstitialMinSeconds"); found != root.end()) {
    if (found->is_number() && found->get<double>() >= 0.0)
      interstitialMinSeconds = found->get<double>();
    else
      reject("interstitialMinSeconds", "a number of seconds, 0 or more");
  }
  return clean;
}

bool PublisherSettings::ReadEnvironment(const Environment& environment) {
  if (!environment) return true;
  // A variable that is set but empty counts as unset, so it doesn't wipe out a key read from the
  // file.
  if (const char* value = environment(APP_KEY_VARIABLE); value && *value) appKey = value;
  if (const char* value = environment(ATTRIBUTION_KEY_VARIABLE); value && *value) attributionKey = value;
  return true;
}

bool PublisherSettings::ReadCommandLine(const CommandLine& commandLine) {
  // The option's presence alone decides, so an empty value would replace the file's source and
  // select the bundled configuration.
  if (commandLine.Has(REMOTE_CONFIG_OPTION)) remoteConfig = commandLine.GetString(REMOTE_CONFIG_OPTION);
  // A rejected outcome leaves adOutcomes as the earlier sources set it; a remote-config option
  // given alongside has already taken effect.
  if (commandLine.Has(AD_OUTCOME_OPTION) && !ParseOutcomes(commandLine.GetString(AD_OUTCOME_OPTION), adOutcomes)) {
    Log::Error(std::string("--") + AD_OUTCOME_OPTION + " must be one of earned, closedEarly, unavailable, cycle");
    return false;
  }
  return true;
}

// Both keys are examined even when the first is bad, so one run reports every key problem. Nothing
// is changed or cleared.
bool PublisherSettings::CheckKeys() const {
  bool good = true;
  if (appKey.empty()) {
    Log::Warning(std::string("no application key set (") + APP_KEY_VARIABLE + " or " + FILE_NAME + ")");
    good = false;
  } else if (!IsAppKey(appKey)) {
    Log::Warning("the application key " + Masked(appKey) + " is not a short lower-case identifier");
    good = false;
  }
  if (attributionKey.empty()) {
    Log::Warning(std::string("no attribution key set (") + ATTRIBUTION_KEY_VARIABLE + " or " + FILE_NAME + ")");
    good = false;
  } else if (!IsAttributionKey(attributionKey)) {
    Log::Warning("the attribution key " + Masked(attributionKey) + " is not 32 upper-case letters and digits");
    good = false;
  }
  return good;
}

std::string PublisherSettings::Describe() const {
  // A URL is cut at its '?' because the query may carry a token; without one, find gives npos and
  // substr keeps the whole text. The seconds lose their fraction, so 30.9 is shown as 30.
  return "publisher settings: appKey " + Masked(appKey) + ", attributionKey " + Masked(attributionKey) +
         ", remoteConfig " + (remoteConfig.empty() ? std::string("(bundled)") : remoteConfig.substr(0, remoteConfig.find('?'))) +
         ", adOutcome " + OutcomesName(adOutcomes) + ", interstitial every " + std::to_string(interstitialLevelGap) +
         " levels and " + std::to_string(static_cast<int>(interstitialMinSeconds)) + " s";
}

}  // namespace velora
