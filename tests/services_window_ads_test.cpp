/*
 * Plays the window's ad, banner, prompt and toast views on a headless screen. The fixture hands
 * Orvanta the window presenters before init, so that showing an ad puts an AdOverlay into the
 * harness scene. From then on control lies with the player: frames run the countdown, a tap on the
 * close button ends the ad, and that tap is what brings the callback. Tests therefore alternate
 * between running frames, tapping widgets and looking the views up in the scene again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/storage/storage.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/services/ad_overlay.hpp"
#include "game/services/ad_service.hpp"
#include "game/services/orvanta.hpp"
#include "game/services/prompt_dialog.hpp"
#include "game/services/toast.hpp"
#include "game/services/window_ad_presenter.hpp"
#include "game/services/window_prompt_presenter.hpp"
#include "support/ui_harness.hpp"

using namespace velora;
using namespace velora::test;

namespace {

// The window's publisher views on a headless screen, driven by scripted taps.
class WindowAdsTest : public ::testing::Test {
 protected:
  static constexpr float REWARDED_SECONDS = 2.0f;

  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    Storage::UseTemporaryDataFolder();
    Orvanta::resetForTests();
    WindowAdPresenter::Options options;
    options.rewardedSeconds = REWARDED_SECONDS;
    // The two kinds of ad get different lengths, so the countdown texts show which one is in
    // force.
    options.interstitialSeconds = 1.0f;
    Orvanta::setAdPresenter(std::make_shared<WindowAdPresenter>(options));
    Orvanta::setPromptPresenter(std::make_shared<WindowPromptPresenter>());
    Orvanta::configure(PublisherSettings{}, VELORA_CONTENT_DIR);
    Orvanta::init(OrvantaConfig{});
    h.Run(1);
  }
  void TearDown() override {
    Orvanta::resetForTests();
    Log::SetEcho(true);
  }

  // Returns null when no ad is up. Look the overlay up again after a closing tap and do not keep
  // the old pointer, because the tap takes it out of the scene.
  AdOverlay* Overlay() { return h.scene().FindObjectOfType<AdOverlay>(); }
  // The rect comes from layout, so a frame has to run between creating a widget and tapping it.
  static Vec2 CentreOf(const Component& widget) { return widget.gameObject().GetComponent<RectTransform>()->rect().center(); }
  void Tap(const Component& widget) { h.TapCanvas(CentreOf(widget)); }
  // Adding 0.5 rounds to the nearest whole frame. Plain truncation would lose a frame when the
  // division lands just under a whole number, for example 71.9999 giving 71.
  void RunSeconds(float seconds) { h.Run(static_cast<int>(seconds / UiHarness::FRAME_TIME + 0.5f)); }

  // As a member it is built before SetUp and destroyed after TearDown, so the scene exists for as
  // long as Orvanta may hold views in it.
  UiHarness h;
};

}  // namespace

TEST_F(WindowAdsTest, ARewardedAdClosedBeforeTheEndGrantsNothing) {
  std::optional<bool> earned;
  ASSERT_TRUE(Orvanta::isRewardedAvailable("ad_rewarded_collect_double_xp"));
  Orvanta::showRewarded("ad_rewarded_collect_double_xp", [&](bool e) { earned = e; });
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_FALSE(earned.has_value()) << "the callback waits for the overlay";
  EXPECT_FALSE(Orvanta::isRewardedAvailable("ad_rewarded_collect_double_xp")) << "one ad at a time";
  RunSeconds(1.2f);
  AdOverlay* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  // After 1.2 of 2 seconds about 0.8 remain, and the text rounds that up to 1. The tolerance
  // allows for time passing in whole frames.
  EXPECT_NEAR(overlay->remainingSeconds(), REWARDED_SECONDS - 1.2f, 0.05f);
  EXPECT_EQ(overlay->countdownText->text, "Reward in 1");
  Tap(*overlay->closeButton);
  EXPECT_EQ(earned, std::optional<bool>(false));
  h.Run(1);
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_TRUE(Orvanta::isRewardedAvailable("ad_rewarded_collect_double_xp"));
}

TEST_F(WindowAdsTest, ARewardedAdWatchedToTheEndGrantsWhenClosed) {
  std::optional<bool> earned;
  // Counts the calls, since a second callback with the same value would not show in earned.
  int calls = 0;
  Orvanta::showRewarded("ad_rewarded_shop_gem_offer", [&](bool e) {
    earned = e;
    ++calls;
  });
  // The extra tenth of a second carries the countdown past its end despite frame rounding.
  RunSeconds(REWARDED_SECONDS + 0.1f);
  AdOverlay* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->finished());
  EXPECT_EQ(overlay->countdownText->text, "Reward earned");
  EXPECT_FALSE(earned.has_value()) << "the overlay stays until the player closes it";
  UiButton* close = overlay->closeButton;
  Tap(*close);
  EXPECT_EQ(earned, std::optional<bool>(true));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(WindowAdsTest, TheOverlayCoversTheGameAndCountsRealTime) {
  Canvas& game = UiFactory::CreateCanvas(h.scene(), "Game");
  int clicks = 0;
  UiButton& button = UiFactory::CreateButton(*game.gameObject().GetComponent<RectTransform>(), "Play", Vec4(1), "Play",
                                             40.0f, [&] { ++clicks; });
  button.gameObject().GetComponent<RectTransform>()->Pin(Vec2(0.5f), Vec2(400, 200));
  h.Run(1);
  Orvanta::showRewarded("ad_rewarded_xp_reward_unlock", [](bool) {});
  // The tap lands in the middle of a button that would count it if the overlay let it through.
  Tap(button);
  EXPECT_EQ(clicks, 0) << "the overlay takes every press";

  Time::SetTimeScale(0.0f);  // a paused game does not hold the ad
  RunSeconds(REWARDED_SECONDS + 0.1f);
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_TRUE(Overlay()->finished());
  // The time scale is global, so it goes back to 1 before anything else runs on it.
  Time::SetTimeScale(1.0f);
  // A scene load while it is up does not take it away.
  h.scene().UnloadNonPersistent();
  h.Run(1);
  // The overlay has to outlive the scene's other objects, because its callback is still owed to
  // the caller.
  ASSERT_NE(Overlay(), nullptr);
  Tap(*Overlay()->closeButton);
  EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(WindowAdsTest, AnInterstitialClosesWithItsCallbackEitherWay) {
  // No level gap and no waiting time, so two interstitials may follow each other directly. The
  // default rule of 2 levels and 30 seconds would hold them back.
  Orvanta::adService().SetInterstitialRule({0, 0.0});
  int closed = 0;
  Orvanta::showInterstitial("ad_interstitial_shop_open", [&] { ++closed; });
  ASSERT_NE(Overlay(), nullptr);
  // The text is already right before any frame has run.
  EXPECT_EQ(Overlay()->countdownText->text, "Ad ends in 1");
  h.Run(1);  // laid out
  Tap(*Overlay()->closeButton);  // early
  // Closing early brings the same callback as watching to the end. It carries no result, since
  // there is no reward to decide.
  EXPECT_EQ(closed, 1);
  Orvanta::showInterstitial("ad_interstitial_shop_closed", [&] { ++closed; });
  RunSeconds(1.2f);
  EXPECT_EQ(Overlay()->countdownText->text, "Thanks for watching");
  Tap(*Overlay()->closeButton);
  EXPECT_EQ(closed, 2);
}

TEST_F(WindowAdsTest, TheBannerIsAStripThatLetsTouchesThrough) {
  Orvanta::showBanner();
  EXPECT_TRUE(Orvanta::bannerShown());
  h.Run(1);
  GameObject* banner = h.scene().Find("AdBanner");
  ASSERT_NE(banner, nullptr);
  // Being persistent keeps the banner in place when a scene load clears the other objects.
  EXPECT_TRUE(banner->persistent());
  const UiRect strip = banner->transform().Find("Strip")->gameObject().GetComponent<RectTransform>()->rect();
  EXPECT_EQ(strip.y, 0.0f);
  EXPECT_EQ(strip.width, 1080.0f);
  EXPECT_GT(h.ui.drawList().quadCount(), 1u);  // the strip and its label
  // The point lies 40 units from the edge where the strip starts. A null hit means that touches
  // there go on to the game.
  EXPECT_EQ(h.ui.Raycast(h.scene(), Vec2(540, 960), UiHarness::CanvasToPixels(Vec2(540, 40))), nullptr);
}

TEST_F(WindowAdsTest, RatingPromptAndConsentWithdrawalAreShownAndRecorded) {
  Orvanta::showCustomRateAppPopup();
  EXPECT_EQ(Orvanta::rateAppPromptCount(), 1);
  PromptDialog* dialog = h.scene().FindObjectOfType<PromptDialog>();
  ASSERT_NE(dialog, nullptr);
  // Lays the dialog out, so that the button has a position to tap.
  h.Run(1);
  ASSERT_NE(dialog->secondButton, nullptr);
  Tap(*dialog->secondButton);  // "Later"
  EXPECT_EQ(h.scene().FindObjectOfType<PromptDialog>(), nullptr);
  int answers = 0;
  // The comparison adds 0 or 1 per entry, so an answer recorded twice would give 2 and fail.
  for (const auto& entry : Log::Entries()) answers += entry.text.find("rating prompt answered: later") != std::string::npos;
  EXPECT_EQ(answers, 1);

  Orvanta::revokeGdprConsent();
  EXPECT_FALSE(Orvanta::advertisingConsent());
  Toast* toast = h.scene().FindObjectOfType<Toast>();
  ASSERT_NE(toast, nullptr);
  h.Run(1);
  EXPECT_GT(h.ui.drawList().quadCount(), 0u);
  // Runs just past the toast's own duration, after which it has to remove itself without a tap.
  RunSeconds(Toast::DEFAULT_SECONDS + 0.1f);
  EXPECT_EQ(h.scene().FindObjectOfType<Toast>(), nullptr);
}
