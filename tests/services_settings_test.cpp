/*
 * Checks how PublisherSettings are gathered and how ConsentState is remembered. Load starts from
 * defaults and applies the settings file, the environment and the command line in that order, each
 * changing only the fields it gives. A refused value leaves the field as it was and logs the
 * field's name without the value, and keys reach the log only in masked form. The environment is a
 * lookup over a map in the fixture, so the tests leave the variables of the real process alone.
 * Files go to a temporary data folder, where consent must outlast the object that wrote it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/command_line.hpp"
#include "engine/core/log.hpp"
#include "engine/storage/storage.hpp"
#include "game/services/consent_state.hpp"
#include "game/services/publisher_settings.hpp"

using namespace velora;
using Outcome = AdPresenter::Outcome;

namespace {

// Made up for the tests; real keys come from the deployment.
const std::string APP_KEY = "k7x2m9q4w1";
// The secrecy test relies on both ends of this key: "Q7W3E9R1" must not turn up in the log, while
// the tail "G5H2" is what the masked form shows.
const std::string ATTRIBUTION_KEY = "Q7W3E9R1T5Y8U2I6O4P0A3S7D1F9G5H2";

// A program's command line: its own options plus the publisher's.
CommandLine Line(const std::vector<std::string>& arguments) {
  // The added "levels" option plays the part of a program's own option and shows that the
  // publisher's settings are read correctly beside it.
  std::vector<CommandLine::Option> options = PublisherSettings::CommandLineOptions();
  options.push_back({"levels", CommandLine::Kind::Integer, "levels to play"});
  CommandLine line(options);
  // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(line.Parse(arguments)) << line.error();
  return line;
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    Storage::UseTemporaryDataFolder();
  }
  void TearDown() override { Log::SetEcho(true); }

  // Answers like getenv: null for an unset name, otherwise a pointer into the map's own string,
  // valid until that entry changes. The lambda looks at the map when called, so a test can
  // reassign variables between loads. It holds this, so it must not outlive the fixture.
  PublisherSettings::Environment Environment() const {
    return [this](const char* name) -> const char* {
      const auto found = variables.find(name);
      return found == variables.end() ? nullptr : found->second.c_str();
    };
  }
  static void WriteSettingsFile(const std::string& text) {
    ASSERT_TRUE(Storage::WriteTextAtomic(PublisherSettings::Path(), text));
  }
  // Searches every log entry, not only the errors, since a secret in an information line would be
  // just as exposed.
  static bool LogMentions(const std::string& text) {
    for (const auto& entry : Log::Entries())
      if (entry.text.find(text) != std::string::npos) return true;
    return false;
  }

  std::map<std::string, std::string> variables;
};

}  // namespace

TEST_F(SettingsTest, DefaultsWithNoSource) {
  const auto settings = PublisherSettings::Load(Line({}), Environment());
  EXPECT_EQ(settings.appKey, "");
  EXPECT_EQ(settings.attributionKey, "");
  EXPECT_EQ(settings.remoteConfig, "");
  EXPECT_EQ(settings.adOutcomes, std::vector<Outcome>{Outcome::Earned});
  EXPECT_EQ(settings.interstitialLevelGap, 2);
  EXPECT_DOUBLE_EQ(settings.interstitialMinSeconds, 30.0);
  EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(SettingsTest, FileThenEnvironmentThenCommandLine) {
  WriteSettingsFile(R"({"appKey": "fromfile", "attributionKey": "FILE", "remoteConfig": "http://127.0.0.1:1/a.json",
                        "remoteConfigTimeoutMs": 250, "adOutcome": "closedEarly", "interstitialLevelGap": 3,
                        "interstitialMinSeconds": 12.5})");
  auto settings = PublisherSettings::Load(Line({}), Environment());
  EXPECT_EQ(settings.appKey, "fromfile");
  EXPECT_EQ(settings.attributionKey, "FILE");
  EXPECT_EQ(settings.remoteConfig, "http://127.0.0.1:1/a.json");
  EXPECT_EQ(settings.remoteConfigTimeoutMs, 250);
  EXPECT_EQ(settings.adOutcomes, std::vector<Outcome>{Outcome::ClosedEarly});
  EXPECT_EQ(settings.interstitialLevelGap, 3);
  EXPECT_DOUBLE_EQ(settings.interstitialMinSeconds, 12.5);

  variables = {{"VELORA_APP_KEY", APP_KEY}, {"VELORA_ATTRIBUTION_KEY", ATTRIBUTION_KEY}};
  // Each Load starts afresh and reads the same file again. The environment then replaces both keys
  // and the command line replaces two more fields. The two options are given in both accepted
  // forms, with a space and with an equals sign.
  settings = PublisherSettings::Load(Line({"--levels", "3", "--remote-config", "local.json", "--ad-outcome=cycle"}),
                                     Environment());
  EXPECT_EQ(settings.appKey, APP_KEY);
  EXPECT_EQ(settings.attributionKey, ATTRIBUTION_KEY);
  EXPECT_EQ(settings.remoteConfig, "local.json");
  // The single word "cycle" stands for a list of all three outcomes, whereas "closedEarly" above
  // gave a list of one.
  EXPECT_EQ(settings.adOutcomes,
            (std::vector<Outcome>{Outcome::Earned, Outcome::ClosedEarly, Outcome::Unavailable}));
  EXPECT_EQ(settings.interstitialLevelGap, 3);  // untouched by the later sources
  EXPECT_TRUE(settings.CheckKeys());
  EXPECT_TRUE(Log::Errors().empty());

  variables = {{"VELORA_APP_KEY", ""}};  // an empty variable does not clear the file's key
  EXPECT_EQ(PublisherSettings::Load(Line({}), Environment()).appKey, "fromfile");
}

TEST_F(SettingsTest, BadValuesAreRejectedNamingTheField) {
  WriteSettingsFile(R"({"appKey": 12, "remoteConfigTimeoutMs": 0, "adOutcome": "maybe",
                        "interstitialLevelGap": -1, "interstitialMinSeconds": "soon", "remoteConfig": "ok.json"})");
  PublisherSettings settings;
  // Returns false as soon as one field is bad, yet still applies the good ones: remoteConfig is
  // taken here while the other five fields keep their defaults.
  EXPECT_FALSE(settings.ReadFile(PublisherSettings::Path()));
  EXPECT_EQ(settings.remoteConfig, "ok.json");
  EXPECT_EQ(settings.appKey, "");
  // Zero is refused as a time limit, just as -1 is refused as a level gap, so the default stays.
  EXPECT_EQ(settings.remoteConfigTimeoutMs, 1500);
  EXPECT_EQ(settings.adOutcomes, std::vector<Outcome>{Outcome::Earned});
  EXPECT_EQ(settings.interstitialLevelGap, 2);
  for (const char* field : {"\"appKey\"", "\"remoteConfigTimeoutMs\"", "\"adOutcome\"", "\"interstitialLevelGap\"",
                            "\"interstitialMinSeconds\""}) {
    SCOPED_TRACE(field);
    // One line per bad field, found by the file name, a colon and the quoted field, so whoever
    // edits the file learns about all mistakes in one run.
    EXPECT_EQ(Log::ErrorCount(std::string(PublisherSettings::FILE_NAME) + ": " + field), 1);
  }

  Log::Clear();
  WriteSettingsFile("{\"appKey\": ");
  EXPECT_FALSE(settings.ReadFile(PublisherSettings::Path()));
  // Text that does not parse has no field to blame, so a single line names the file.
  EXPECT_EQ(Log::ErrorCount(PublisherSettings::FILE_NAME), 1);

  Log::Clear();
  PublisherSettings fromLine;
  // Line() expects parsing to succeed, so the parser takes "later" as ordinary text; it is
  // ReadCommandLine that refuses it.
  EXPECT_FALSE(fromLine.ReadCommandLine(Line({"--ad-outcome", "later"})));
  EXPECT_EQ(Log::ErrorCount("--ad-outcome must be one of"), 1);
  EXPECT_EQ(fromLine.adOutcomes, std::vector<Outcome>{Outcome::Earned});
}

TEST_F(SettingsTest, SecretsAreNeverLoggedInTheClear) {
  // Well-formed keys, malformed keys, and a settings file that rejects its key.
  const std::string badAttribution = "zq7w3e9r1t5y8u2i6-short";
  const std::string badApp = "Not A Good Key 123";
  variables = {{"VELORA_APP_KEY", APP_KEY}, {"VELORA_ATTRIBUTION_KEY", ATTRIBUTION_KEY}};
  auto settings = PublisherSettings::Load(Line({}), Environment());
  // Describe is logged on purpose, so that its output is covered by the search below.
  Log::Info(settings.Describe());
  EXPECT_TRUE(settings.CheckKeys());
  variables = {{"VELORA_APP_KEY", badApp}, {"VELORA_ATTRIBUTION_KEY", badAttribution}};
  settings = PublisherSettings::Load(Line({}), Environment());
  Log::Info(settings.Describe());
  EXPECT_FALSE(settings.CheckKeys());
  // The key sits inside an array, a wrong type. The complaint about it must not quote the value it
  // refuses.
  WriteSettingsFile(R"({"attributionKey": ["Q7W3E9R1T5Y8U2I6O4P0A3S7D1F9G5H2"]})");
  EXPECT_FALSE(settings.ReadFile(PublisherSettings::Path()));

  for (const std::string& secret : {APP_KEY, ATTRIBUTION_KEY, badApp, badAttribution}) {
    SCOPED_TRACE(secret);
    EXPECT_FALSE(LogMentions(secret));
    // Also searches for the first eight characters, so that a secret cut short in the log does not
    // slip through.
    EXPECT_FALSE(LogMentions(secret.substr(0, 8)));
  }
  // APP_KEY has ten characters, too few for a visible tail, so only the stars are shown. The
  // attribution key has 32 and shows its last four.
  EXPECT_TRUE(LogMentions("appKey ****"));
  EXPECT_TRUE(LogMentions("****G5H2"));
}

TEST_F(SettingsTest, MaskedShowsAtMostTheLastFourOfALongSecret) {
  struct Case { const char* secret; const char* masked; };
  // The limit lies between 11 and 12 characters: "abcdefghijk" is hidden whole, while
  // "abcdefghijkl" shows "ijkl". At least eight characters thus stay hidden whenever a tail is
  // shown. An empty secret reads "(none)", so that a missing key can be told from a short one.
  const Case cases[] = {{"", "(none)"}, {"abc", "****"}, {"abcdefghijk", "****"}, {"abcdefghijkl", "****ijkl"},
                        {"Q7W3E9R1T5Y8U2I6O4P0A3S7D1F9G5H2", "****G5H2"}};
  for (const Case& c : cases) EXPECT_EQ(PublisherSettings::Masked(c.secret), c.masked) << c.secret;
}

TEST_F(SettingsTest, WithdrawnConsentHoldsAfterARestart) {
  ConsentState consent;
  consent.Load();
  EXPECT_TRUE(consent.advertisingConsent());
  consent.Revoke();
  EXPECT_FALSE(consent.advertisingConsent());

  // A second object on the same data folder plays the next run; it shares nothing with the first
  // but the file.
  ConsentState afterRestart;
  afterRestart.Load();
  EXPECT_FALSE(afterRestart.advertisingConsent());

  // A damaged record of a withdrawal still counts as one.
  ASSERT_TRUE(Storage::WriteTextAtomic(ConsentState::Path(), "{\"advertisingCon"));
  // No file means consent still stands, but an unreadable file means it was withdrawn. Going back
  // to the default here would undo the player's choice.
  ConsentState damaged;
  damaged.Load();
  EXPECT_FALSE(damaged.advertisingConsent());
  EXPECT_EQ(Log::ErrorCount(ConsentState::FILE_NAME), 1);
}

TEST_F(SettingsTest, TheSocialAndStorePagesAreSettingsAndOnlyWebAddressesAreTaken) {
  const PublisherSettings defaults;
  // rfind with position 0 can match only at the start, so a result of 0 means the address begins
  // with the prefix.
  for (const std::string* address : {&defaults.drovikFacebookAddress, &defaults.drovikInstagramAddress,
                                     &defaults.mellbrookFacebookAddress, &defaults.mellbrookInstagramAddress})
    EXPECT_EQ(address->rfind("https://", 0), 0u) << *address;
  EXPECT_EQ(defaults.StorePageAddress(), "https://play.google.com/store/apps/details?id=com.drovik.velora");

  WriteSettingsFile(R"({"drovikFacebookAddress": "https://example.org/drovik",
                        "mellbrookInstagramAddress": "file:///etc/passwd",
                        "storeAddress": "https://store.example.org/app/{applicationId}?ref={applicationId}",
                        "applicationId": "org.example.velora_2"})");
  PublisherSettings settings = PublisherSettings::Load(Line({}), Environment());
  EXPECT_EQ(settings.drovikFacebookAddress, "https://example.org/drovik");
  EXPECT_EQ(settings.mellbrookInstagramAddress, defaults.mellbrookInstagramAddress) << "a refused value keeps the default";
  EXPECT_TRUE(LogMentions("\"mellbrookInstagramAddress\" must be an http or https address"));
  EXPECT_FALSE(LogMentions("passwd")) << "the refused value is not echoed";
  // Both occurrences of {applicationId} are replaced, in the path and in the query.
  EXPECT_EQ(settings.StorePageAddress(), "https://store.example.org/app/org.example.velora_2?ref=org.example.velora_2");

  Log::Clear();
  // The id becomes part of the store address, so text with spaces and semicolons is refused; the
  // number is refused because an address has to be text.
  WriteSettingsFile(R"({"applicationId": "x; rm -rf /", "storeAddress": 7})");
  settings = PublisherSettings::Load(Line({}), Environment());
  EXPECT_EQ(settings.applicationId, defaults.applicationId);
  EXPECT_EQ(settings.storeAddress, defaults.storeAddress);
  EXPECT_TRUE(LogMentions("\"applicationId\" must be"));
  EXPECT_TRUE(LogMentions("\"storeAddress\" must be"));
}

TEST_F(SettingsTest, TheCrossPromotedPageIsASettingThatOnlyTakesWebAddressesOrNothing) {
  const PublisherSettings defaults;
  EXPECT_EQ(defaults.crossPromotionAddress.rfind("https://", 0), 0u) << defaults.crossPromotionAddress;
  EXPECT_FALSE(defaults.crossPromotionTitle.empty());
  // Each case loads a file with the one setting under test and gives the address expected
  // afterwards, which is the default when the value is refused.
  struct Case {
    const char* file;
    std::string address;  // what is taken
    bool refused;
  };
  const Case cases[] = {
      {R"({"crossPromotionAddress": "https://games.example.org/next", "crossPromotionTitle": "Next Game"})",
       "https://games.example.org/next", false},
      {R"({"crossPromotionAddress": ""})", "", false},  // switched off
      {R"({"crossPromotionAddress": "intent://launch#Intent;end"})", defaults.crossPromotionAddress, true},
      {R"({"crossPromotionAddress": 3})", defaults.crossPromotionAddress, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Log::Clear();
    WriteSettingsFile(c.file);
    const PublisherSettings settings = PublisherSettings::Load(Line({}), Environment());
    EXPECT_EQ(settings.crossPromotionAddress, c.address);
    // Compared with the flag in both directions, so an accepted value must also pass without a
    // complaint.
    EXPECT_EQ(LogMentions("\"crossPromotionAddress\" must be"), c.refused);
    EXPECT_FALSE(LogMentions("intent://")) << "a refused value is not echoed";
  }
}
