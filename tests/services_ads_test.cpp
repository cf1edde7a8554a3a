/*
 * Checks how AdService stands between the game's requests and an AdPresenter: a rewarded request
 * gets one yes or no answer, and an interstitial is shown only when enough levels and time have
 * passed. The tests script the presenter's outcomes or hold an ad open, move a clock by hand, and
 * read the results from the callbacks and the analytics log. With no presenter installed a request
 * is refused, but its callback still runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/storage.hpp"
#include "game/services/ad_service.hpp"
#include "game/services/analytics_log.hpp"
#include "game/services/scripted_ad_presenter.hpp"

using namespace velora;
using Outcome = AdPresenter::Outcome;

namespace {

class AdServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Storage::UseTemporaryDataFolder();
    // The service reads now each time it asks the clock, so a test moves time on by adding seconds
    // to the member.
    ads.SetClock([this] { return now; });
  }

  std::shared_ptr<ScriptedAdPresenter> Script(std::vector<Outcome> outcomes) {
    auto presenter = std::make_shared<ScriptedAdPresenter>(std::move(outcomes));
    ads.SetPresenter(presenter);
    return presenter;
  }

  // The answer the game's callback got, or none when it was not called.
  std::optional<bool> Rewarded(const std::string& place) {
    // The callback refers to these locals, so use this helper only with a presenter that answers
    // before ShowRewarded returns. The test with HeldAdPresenter passes callbacks of its own for
    // that reason.
    std::optional<bool> earned;
    int calls = 0;
    ads.ShowRewarded(place, [&](bool result) {
      earned = result;
      ++calls;
    });
    EXPECT_LE(calls, 1);
    return earned;
  }

  double now = 100.0;
  // Declared before ads, which is built with its address and is therefore destroyed first.
  AnalyticsLog analytics;
  AdService ads{&analytics};
};

// A presenter that holds the ad open until told, and may (by fault) report twice.
class HeldAdPresenter : public AdPresenter {
 public:
  // Reports an ad at all times, so a refusal in the test that uses it comes from the service and
  // not from the presenter.
  bool IsAvailable(Kind, const std::string&) override { return true; }
  void Present(Kind, const std::string&, Done done) override { pending = std::move(done); }
  void ShowBanner() override {}
  Done pending;
};

}  // namespace

TEST_F(AdServiceTest, RewardIsGrantedOnlyForAnAdWatchedToTheEnd) {
  struct Case { Outcome outcome; bool available; bool earned; const char* reported; };
  const Case cases[] = {
      {Outcome::Earned, true, true, "earned"},
      {Outcome::ClosedEarly, true, false, "closedEarly"},
      {Outcome::Unavailable, false, false, "unavailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(AdPresenter::OutcomeName(c.outcome));
    // A new folder for each case starts an empty log, so the single line read below belongs to
    // this outcome. It also shows that asking about availability logs nothing.
    Storage::UseTemporaryDataFolder();
    Script({c.outcome});
    EXPECT_EQ(ads.IsRewardedAvailable("ad_rewarded_shop_gem_offer"), c.available);
    EXPECT_EQ(Rewarded("ad_rewarded_shop_gem_offer"), std::optional<bool>(c.earned));
    const auto lines = AnalyticsLog::ReadAll();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "adRewarded");
    EXPECT_EQ(lines[0]["values"]["place"], "ad_rewarded_shop_gem_offer");
    EXPECT_EQ(lines[0]["values"]["outcome"], c.reported);
  }
}

TEST_F(AdServiceTest, WithoutAPresenterNoAdIsAvailableAndTheCallbackStillComes) {
  EXPECT_FALSE(ads.IsRewardedAvailable("ad_rewarded_chest_game_keys"));
  EXPECT_EQ(Rewarded("ad_rewarded_chest_game_keys"), std::optional<bool>(false));
  // Counts some levels first, so the refusal below is not just the one given when no level has
  // been played.
  for (int i = 0; i < 5; ++i) ads.NoteLevelStarted();
  bool closed = false;
  EXPECT_FALSE(ads.ShowInterstitial("ad_interstitial_shop_open", [&] { closed = true; }));
  EXPECT_TRUE(closed);
}

TEST_F(AdServiceTest, CycleScriptWalksEveryPathAndNeverStallsAWaitingButton) {
  const auto presenter = Script({Outcome::Earned, Outcome::ClosedEarly, Outcome::Unavailable});
  // The third outcome is Unavailable. A check that meets it fails but moves the script on to the
  // start, so the next check succeeds. Attempts 1 and 2 need no wait, attempt 3 waits one check
  // and earns, attempt 4 closes early, and 5 and 6 repeat 3 and 4.
  std::vector<std::string> seen;
  for (int attempt = 0; attempt < 6; ++attempt) {
    // A button waits until an ad is available, then asks for it.
    int checks = 0;
    while (!ads.IsRewardedAvailable("p") && checks < 3) ++checks;
    ASSERT_LT(checks, 3);
    const auto earned = Rewarded("p");
    ASSERT_TRUE(earned.has_value());
    seen.push_back(*earned ? "earned" : "closed");
    if (checks) seen.back() += "+waited";
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"earned", "closed", "earned+waited", "closed", "earned+waited", "closed"}));
  // Equals the six requests: the unavailable turns were passed over by the checks and never
  // presented.
  EXPECT_EQ(presenter->presented(), 6u);
}

TEST_F(AdServiceTest, InterstitialsFollowTheLevelGapAndTheQuietTime) {
  const auto presenter = Script({Outcome::Earned});
  // Two levels and 30 seconds between ads. The first ad is shown at 100, so with two more levels
  // the request at 129 is refused and the one at 130 is allowed; the limit itself counts as
  // enough.
  ads.SetInterstitialRule({2, 30.0});
  const char* PLACE = "ad_interstitial_level_completed_continue";

  EXPECT_FALSE(ads.ShowInterstitial(PLACE));  // no level played yet
  ads.NoteLevelStarted();
  EXPECT_FALSE(ads.ShowInterstitial(PLACE));
  ads.NoteLevelStarted();
  EXPECT_TRUE(ads.ShowInterstitial(PLACE));
  EXPECT_FALSE(ads.ShowInterstitial(PLACE));  // at most one per two levels

  ads.NoteLevelStarted();
  ads.NoteLevelStarted();
  now += 29.0;
  EXPECT_FALSE(ads.ShowInterstitial(PLACE));  // two levels, but too soon
  now += 1.0;
  EXPECT_TRUE(ads.ShowInterstitial(PLACE));
  EXPECT_EQ(presenter->presented(), 2u);

  int shown = 0, notShown = 0;
  for (const auto& line : AnalyticsLog::ReadAll()) {
    EXPECT_EQ(line["event"], "adInterstitial");
    EXPECT_EQ(line["values"]["place"], PLACE);
    (line["values"]["outcome"] == "notShown" ? notShown : shown) += 1;
  }
  // Refused requests are logged too: of the six calls above, two showed an ad and four are
  // recorded as notShown.
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(notShown, 4);
}

TEST_F(AdServiceTest, UnavailableInterstitialDoesNotUseUpTheTurn) {
  Script({Outcome::Unavailable, Outcome::Earned});
  ads.SetInterstitialRule({1, 10.0});
  ads.NoteLevelStarted();
  EXPECT_FALSE(ads.ShowInterstitial("ad_interstitial_shop_play"));
  // The failed attempt kept the level count and started no quiet time, so the next request can
  // show the second scripted outcome at once.
  EXPECT_TRUE(ads.InterstitialDue());
  EXPECT_TRUE(ads.ShowInterstitial("ad_interstitial_shop_play"));
  EXPECT_FALSE(ads.InterstitialDue());
}

TEST_F(AdServiceTest, OneAdAtATimeAndOneAnswerPerAd) {
  const auto presenter = std::make_shared<HeldAdPresenter>();
  ads.SetPresenter(presenter);
  std::vector<bool> answers;
  ads.ShowRewarded("first", [&](bool earned) { answers.push_back(earned); });
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(ads.showing());
  EXPECT_FALSE(ads.IsRewardedAvailable("second"));
  ads.ShowRewarded("second", [&](bool earned) { answers.push_back(earned); });  // refused at once
  // Makes the level count high enough, so that the ad still being open is what stops the
  // interstitial.
  ads.NoteLevelStarted();
  ads.NoteLevelStarted();
  EXPECT_FALSE(ads.ShowInterstitial("ad_interstitial_shop_open"));
  // Only the second request has been answered; the first stays open until the presenter reports.
  ASSERT_EQ(answers, std::vector<bool>{false});

  // A copy, so the same callback can be called twice to act as a presenter that reports one ad two
  // times.
  auto done = presenter->pending;
  done(Outcome::Earned);
  done(Outcome::Earned);  // a second report of the same ad is ignored
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_FALSE(ads.showing());
}
