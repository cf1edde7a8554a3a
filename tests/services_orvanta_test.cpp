/*
 * Drives the Orvanta facade from start-up to shutdown without a window and checks what it hands
 * back: configuration values, texts, ad outcomes, tracking lines and consent. Orvanta is used
 * through static calls, so its state would outlive a test; the fixture resets it on both sides and
 * supplies a temporary data folder. A test passes PublisherSettings to configure and then calls
 * init, which has either finished every stage on return or, with OneStagePerFrame, moves on by one
 * stage per update. Results are read back through the getters, the log and the stored analytics
 * lines.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/storage/storage.hpp"
#include "game/services/ad_service.hpp"
#include "game/services/analytics_log.hpp"
#include "game/services/orvanta.hpp"
#include "game/services/orvanta_app.hpp"
#include "game/services/orvanta_localized_text.hpp"
#include "game/services/remote_config_source.hpp"
#include "support/loopback_http_server.hpp"

using namespace velora;
using nlohmann::json;
using Outcome = AdPresenter::Outcome;

namespace {

// Its magnetRange of 22.5 differs from the default 15, so a test can tell a delivered value from a
// default one.
const std::string TUNED = std::string(VELORA_TEST_FIXTURES) + "/remote_config/tuned.json";

class OrvantaTest : public ::testing::Test {
 protected:
  // The temporary folder keeps cached configuration, recorded consent and analytics lines of one
  // test out of the next. Without it the exact line count in the tracking test would depend on
  // what ran before.
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    Storage::UseTemporaryDataFolder();
    Orvanta::resetForTests();
  }
  // GoogleTest runs this even when an ASSERT ended the test early, so the static state and the log
  // echo are put back for whichever test comes next in the process.
  void TearDown() override {
    Orvanta::resetForTests();
    Log::SetEcho(true);
  }

  // Configure comes first, so that the settings and the content folder are in place when init runs
  // its stages. With the default pace init is done on return, which lets tests expect a progress
  // of 1 straight away.
  static void Start(PublisherSettings settings) {
    Orvanta::configure(settings, VELORA_CONTENT_DIR);
    Orvanta::init(OrvantaConfig{});
  }
  // An empty result means the callback has not run; false means it ran and granted nothing.
  // Comparing with optional<bool>(false) therefore proves that an answer came. The lambda captures
  // a local by reference, so this helper suits only presenters that answer before showRewarded
  // returns.
  static std::optional<bool> Rewarded(const std::string& place) {
    std::optional<bool> earned;
    Orvanta::showRewarded(place, [&](bool result) { earned = result; });
    return earned;
  }
};

}  // namespace

TEST_F(OrvantaTest, BeforeInitItAnswersFromDefaults) {
  EXPECT_EQ(Orvanta::initializedProgress(), 0.0f);
  // With no texts loaded the key itself comes back, so a caller still has something to show.
  EXPECT_EQ(Orvanta::getLocalizedString("tapToRide"), "tapToRide");
  EXPECT_EQ(Orvanta::gameConfig().magnetRange, 15.0f);
  EXPECT_FALSE(Orvanta::isRewardedAvailable("ad_rewarded_shop_gem_offer"));
  // A refused ad must still answer its callback, with false; a caller waiting for the result would
  // otherwise wait forever.
  EXPECT_EQ(Rewarded("ad_rewarded_shop_gem_offer"), std::optional<bool>(false));
  Orvanta::showBanner();
  EXPECT_FALSE(Orvanta::bannerShown());
}

TEST_F(OrvantaTest, InitDeliversConfigurationTextsAndAds) {
  PublisherSettings settings;
  settings.remoteConfig = TUNED;
  Start(settings);
  EXPECT_EQ(Orvanta::initializedProgress(), 1.0f);
  EXPECT_EQ(Orvanta::gameConfig().magnetRange, 22.5f);
  EXPECT_EQ(Orvanta::gameConfig().swordCount, 6);
  EXPECT_EQ(Orvanta::gameConfig().startVehicle, "Board");
  EXPECT_EQ(Orvanta::gameConfig().maxCombo, 100);  // not delivered: the default stays
  // The argument fills the placeholder in the text, giving "Level 4". An unknown key comes back
  // bare and its arguments are dropped.
  EXPECT_EQ(Orvanta::getLocalizedString("levelX", {"4"}), "Level 4");
  EXPECT_EQ(Orvanta::getLocalizedString("noSuchKey", {"4"}), "noSuchKey");
  EXPECT_EQ(OrvantaLocalizedText::GetLocalizedValue("hoverboards"), "Hoverboards");
  EXPECT_TRUE(Orvanta::isRewardedAvailable("ad_rewarded_collect_double_xp"));
  EXPECT_EQ(Rewarded("ad_rewarded_collect_double_xp"), std::optional<bool>(true));
  // The streamed part is evaluated only when the expectation fails, so entry 0 is read only if
  // there is one.
  EXPECT_TRUE(Log::Errors().empty()) << Log::Errors()[0];

  // A second init changes nothing.
  Orvanta::gameConfig().swordCount = 9;
  // The hand-written 9 is the probe: a repeated remote stage would put the delivered 6 back.
  Orvanta::init(OrvantaConfig{});
  EXPECT_EQ(Orvanta::gameConfig().swordCount, 9);
}

TEST_F(OrvantaTest, BundledConfigurationAppliesCleanly) {
  Start(PublisherSettings{});
  EXPECT_EQ(Orvanta::initializedProgress(), 1.0f);
  EXPECT_TRUE(Log::Errors().empty()) << Log::Errors()[0];
  // Expected values are read from the shipped file itself, so retuning it does not break the test.
  // Removing one of the keys does, because at() throws on a missing key.
  const auto bundled = json::parse(*Storage::ReadText(std::string(VELORA_CONTENT_DIR) + "/config/remote.json"));
  EXPECT_EQ(Orvanta::gameConfig().pawnSpeedBase, bundled.at("pawnSpeedBase").get<float>());
  EXPECT_EQ(Orvanta::gameConfig().randomCurrencyAmountJson, bundled.at("randomCurrencyAmountJson").get<std::string>());
  // The bundled file counts as a source like any other, so its contents are cached too.
  EXPECT_TRUE(Storage::Exists(RemoteConfigSource::CachePath()));
}

TEST_F(OrvantaTest, UnreachableConfigurationNeverStopsStartUp) {
  PublisherSettings settings;
  // Nothing listens on this port, so the request has to fail; the 200 ms limit keeps the test
  // short if the failure is slow to show.
  settings.remoteConfig = "http://127.0.0.1:" + std::to_string(test::LoopbackHttpServer::UnusedPort()) + "/c.json";
  settings.remoteConfigTimeoutMs = 200;
  Start(settings);
  EXPECT_EQ(Orvanta::initializedProgress(), 1.0f);
  EXPECT_EQ(Orvanta::gameConfig().magnetRange, 15.0f);
  EXPECT_EQ(Log::ErrorCount("IS UNREACHABLE"), 1);
  EXPECT_EQ(Orvanta::getLocalizedString("free"), "Free");  // the other stages still ran
}

TEST_F(OrvantaTest, EveryTrackingCallAppendsItsLine) {
  Start(PublisherSettings{});
  Orvanta::trackLevelStarted(7);
  Orvanta::trackLevelCompleted(7, 0);
  Orvanta::trackLevelFailed(8, 0);
  Orvanta::trackLevelExtraStarted();
  Orvanta::trackLevelExtraCompleted(1240);
  Orvanta::trackLevelExtraFailed(15);
  Orvanta::trackItem("Skateboard");
  Orvanta::showCustomRateAppPopup();
  Orvanta::revokeGdprConsent();

  struct Line { const char* event; json values; };
  // Listed in call order, because the lines are compared index by index. Events without values
  // need json::object(): a default json is null and does not equal an empty object.
  const Line expected[] = {
      {"levelStarted", {{"level", 7}}},
      {"levelCompleted", {{"level", 7}, {"score", 0}}},
      {"levelFailed", {{"level", 8}, {"score", 0}}},
      {"levelExtraStarted", json::object()},
      {"levelExtraCompleted", {{"coins", 1240}}},
      {"levelExtraFailed", {{"coins", 15}}},
      {"item", {{"name", "Skateboard"}}},
      {"rateAppPrompt", json::object()},
      {"gdprConsentRevoked", json::object()},
  };
  const auto lines = AnalyticsLog::ReadAll();
  // Must be fatal, since the loop below indexes expected by the number of lines read.
  ASSERT_EQ(lines.size(), std::size(expected));
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(expected[i].event);
    EXPECT_EQ(lines[i]["event"], expected[i].event);
    EXPECT_EQ(lines[i]["values"], expected[i].values);
    // The time changes from run to run, so only its type is checked.
    EXPECT_TRUE(lines[i]["time"].is_string());
  }
  EXPECT_EQ(Orvanta::rateAppPromptCount(), 1);
  EXPECT_FALSE(Orvanta::advertisingConsent());

  // The withdrawal holds for the next run in the same data folder.
  Orvanta::resetForTests();
  // After the reset the in-memory answer is the default, true. The false that follows the next
  // start can therefore only come from the data folder.
  EXPECT_TRUE(Orvanta::advertisingConsent());
  Start(PublisherSettings{});
  EXPECT_FALSE(Orvanta::advertisingConsent());
}

TEST_F(OrvantaTest, AdOutcomeSettingDecidesHeadlessAds) {
  PublisherSettings settings;
  settings.adOutcomes = {Outcome::ClosedEarly};
  // A gap of one level and no minimum time make the level count the only condition: not due at 0
  // levels, due after 1, and not due again once an ad has been shown.
  settings.interstitialLevelGap = 1;
  settings.interstitialMinSeconds = 0;
  Start(settings);
  EXPECT_TRUE(Orvanta::isRewardedAvailable("ad_rewarded_xp_reward_unlock"));
  // Being available and granting a reward are separate answers: the ad is offered, yet ends with
  // false.
  EXPECT_EQ(Rewarded("ad_rewarded_xp_reward_unlock"), std::optional<bool>(false));  // closed early: nothing

  EXPECT_FALSE(Orvanta::adService().InterstitialDue());
  Orvanta::trackLevelStarted(1);
  EXPECT_TRUE(Orvanta::adService().InterstitialDue());
  bool closed = false;
  Orvanta::showInterstitial("ad_interstitial_level_completed_continue", [&] { closed = true; });
  EXPECT_TRUE(closed);
  EXPECT_FALSE(Orvanta::adService().InterstitialDue());
  Orvanta::trackLevelExtraStarted();  // bonus levels count as levels too
  EXPECT_TRUE(Orvanta::adService().InterstitialDue());
}

TEST_F(OrvantaTest, AppStartReadsSettingsAndKeepsKeysSecret) {
  const std::string appKey = "r8t2y6u4i0";
  const std::string attributionKey = "M2N4B6V8C1X3Z5L7K9J2H4G6F8D1S3A5";
  // OrvantaApp::init takes no environment argument, so the keys go through the real process
  // environment. They are unset right after init to keep them from later tests.
  setenv(PublisherSettings::APP_KEY_VARIABLE, appKey.c_str(), 1);
  setenv(PublisherSettings::ATTRIBUTION_KEY_VARIABLE, attributionKey.c_str(), 1);
  CommandLine line(PublisherSettings::CommandLineOptions());
  ASSERT_TRUE(line.Parse({"--remote-config", TUNED, "--ad-outcome", "unavailable"})) << line.error();
  OrvantaApp::init(line, VELORA_CONTENT_DIR);
  unsetenv(PublisherSettings::APP_KEY_VARIABLE);
  unsetenv(PublisherSettings::ATTRIBUTION_KEY_VARIABLE);
  // The application's start-up is paced by frames: nothing has run yet.
  EXPECT_EQ(Orvanta::initializedProgress(), 0.0f);
  EXPECT_FALSE(Orvanta::bannerShown());
  // Four stages need four updates.
  for (int frame = 0; frame < 4; ++frame) Orvanta::update();

  EXPECT_EQ(Orvanta::initializedProgress(), 1.0f);
  // Nothing in this test asks for a banner, so the request came from OrvantaApp::init and was held
  // until start-up got far enough.
  EXPECT_TRUE(Orvanta::bannerShown());
  EXPECT_EQ(Orvanta::gameConfig().swordCount, 6);
  EXPECT_FALSE(Orvanta::isRewardedAvailable("ad_rewarded_speed_upgrade"));
  // Guards against an empty proof: the absence of the keys means little unless the log shows that
  // the attribution key was described at all, as "****S3A5".
  bool sawMasked = false;
  for (const auto& entry : Log::Entries()) {
    EXPECT_EQ(entry.text.find(appKey), std::string::npos) << entry.text;
    // Looks for the first eight characters, "M2N4B6V8", so that a shortened key in the log is
    // caught as well as a whole one.
    EXPECT_EQ(entry.text.find(attributionKey.substr(0, 8)), std::string::npos) << entry.text;
    if (entry.text.find("****S3A5") != std::string::npos)
      sawMasked = true;
  }
  EXPECT_TRUE(sawMasked);
  EXPECT_TRUE(Log::Errors().empty()) << Log::Errors()[0];
}

// What each stage has delivered when the progress says it is done, one stage per update.
TEST_F(OrvantaTest, StagesPacedByFramesReportTheirProgress) {
  PublisherSettings settings;
  settings.remoteConfig = TUNED;
  Orvanta::configure(settings, VELORA_CONTENT_DIR);
  Orvanta::init(OrvantaConfig{}, Orvanta::Pace::OneStagePerFrame);
  Orvanta::showBanner();  // asked before the platform stage: goes up with it
  EXPECT_EQ(Orvanta::initializedProgress(), 0.0f);
  EXPECT_FALSE(Orvanta::bannerShown());
  EXPECT_EQ(Orvanta::getLocalizedString("free"), "free");

  Orvanta::update();  // platform
  // Progress is completed stages over four. Steps of 0.25 are exact in a float, so plain equality
  // works.
  EXPECT_EQ(Orvanta::initializedProgress(), 0.25f);
  EXPECT_TRUE(Orvanta::bannerShown());
  EXPECT_EQ(Orvanta::getLocalizedString("free"), "Free");
  EXPECT_EQ(Orvanta::gameConfig().magnetRange, 15.0f);  // defaults until the remote stage

  Orvanta::update();  // remote configuration
  EXPECT_EQ(Orvanta::initializedProgress(), 0.5f);
  EXPECT_EQ(Orvanta::gameConfig().magnetRange, 22.5f);

  Orvanta::update();  // consent
  EXPECT_EQ(Orvanta::initializedProgress(), 0.75f);
  Orvanta::update();  // done
  EXPECT_EQ(Orvanta::initializedProgress(), 1.0f);
  Orvanta::update();  // nothing further
  EXPECT_EQ(Orvanta::initializedProgress(), 1.0f);
  EXPECT_EQ(Log::ErrorCount("IS UNREACHABLE"), 0);
  EXPECT_TRUE(Log::Errors().empty()) << Log::Errors()[0];
}

// An early update must not be saved up as a finished stage: the first update after init has to
// give 0.25, not 0.5. It also shows that init can run without a configure call.
TEST_F(OrvantaTest, UpdateBeforeInitRunsNothing) {
  Orvanta::update();
  EXPECT_EQ(Orvanta::initializedProgress(), 0.0f);
  Orvanta::init(OrvantaConfig{}, Orvanta::Pace::OneStagePerFrame);
  EXPECT_EQ(Orvanta::initializedProgress(), 0.0f);
  Orvanta::update();
  EXPECT_EQ(Orvanta::initializedProgress(), 0.25f);
}
