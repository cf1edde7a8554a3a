// The rewarded offers' buttons of the level complete screen and the chest game, in the game's
// own scene with the facade's scripted ads: each is a watch-ad button that takes presses only
// while an ad can be had (a pulsing badge stands in for its label until then), and after an ad
// closed early it asks again after its wait, paying nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/game_object.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/var.hpp"
#include "game/economy/chest_game_screen.hpp"
#include "game/economy/economy_preview.hpp"
#include "game/economy/level_complete_screen.hpp"
#include "game/screens/menu_screen.hpp"
#include "game/screens/watch_ad_button.hpp"
#include "game/services/orvanta.hpp"
#include "support/game_fixture.hpp"

namespace velora::test {
namespace {

using Outcome = AdPresenter::Outcome;

class RewardedButtonsTest : public GameFixture {
 protected:
  void Boot(Outcome outcome) {
    GameLogic::SetLinks(nullptr);  // the game's own wiring
    PublisherSettings settings;
    settings.adOutcomes = {outcome};
    Orvanta::configure(settings, VELORA_CONTENT_DIR);
    Orvanta::init(OrvantaConfig{});
    ASSERT_TRUE(BootToMainMenu());
  }
  // The level complete screen of a won race, on to its more-gems offer.
  LevelCompleteScreen* ReachGemOffer() {
    if (!EconomyPreview::Open("levelComplete")) return nullptr;
    LevelCompleteScreen* screen = MenuScreen::FindMenuScreen<LevelCompleteScreen>();
    if (!screen) return nullptr;
    const bool offered = RunUntil([screen] { return screen->moreGemsNoThanksButton->gameObject().activeInHierarchy(); },
                                  20 * 60);
    return offered ? screen : nullptr;
  }
  static bool Waiting(const WatchAdButton& button) {
    return !button.interactable && button.loadingHolder->activeSelf() && !button.contentHolder->activeSelf();
  }
  static bool Ready(const WatchAdButton& button) {
    return button.interactable && !button.loadingHolder->activeSelf() && button.contentHolder->activeSelf();
  }
};

}  // namespace

TEST_F(RewardedButtonsTest, TheGemOfferTakesPressesOnlyWhileItsPlaceHasAnAd) {
  for (const Outcome outcome : {Outcome::Earned, Outcome::Unavailable}) {
    SCOPED_TRACE(AdPresenter::OutcomeName(outcome));
    TearDown();
    SetUp();
    Boot(outcome);
    LevelCompleteScreen* screen = ReachGemOffer();
    ASSERT_NE(screen, nullptr);
    const WatchAdButton& offer = *screen->moreGemsButton;
    EXPECT_EQ(offer.adKey, "ad_rewarded_collect_more_normal_level");
    ASSERT_TRUE(offer.gameObject().activeInHierarchy());
    if (outcome == Outcome::Earned) {
      EXPECT_TRUE(Ready(offer)) << "an ad is there: its label and a press";
      EXPECT_TRUE(screen->Pressable(&offer));
    } else {
      EXPECT_TRUE(Waiting(offer)) << "no ad: the badge and no press";
      EXPECT_FALSE(screen->Pressable(&offer));
      EXPECT_TRUE(screen->Pressable(screen->moreGemsNoThanksButton)) << "the screen stays usable";
    }
    // The experience stage's double offer and the claim are the same kind of button.
    EXPECT_EQ(screen->doubleButton->adKey, "ad_rewarded_collect_double_xp");
    EXPECT_EQ(screen->getRewardButton->adKey, "ad_rewarded_xp_reward_unlock");
    EXPECT_EQ(screen->bonusLevelAdButton->adKey, "ad_rewarded_collect_more_bonus_level");
  }
}

TEST_F(RewardedButtonsTest, AnAdClosedEarlyPaysNothingAndTheButtonAsksAgainAfterItsWait) {
  Boot(Outcome::ClosedEarly);
  LevelCompleteScreen* screen = ReachGemOffer();
  ASSERT_NE(screen, nullptr);
  WatchAdButton& offer = *screen->moreGemsButton;
  ASSERT_TRUE(Ready(offer));
  const double gems = Var::gameSaveData().GetCurrency(Currency::CurrencyType::Gems);
  screen->MoreGemsButton();
  RunFrames(1);
  EXPECT_EQ(screen->adFlow().declined(), 1);
  EXPECT_EQ(Var::gameSaveData().GetCurrency(Currency::CurrencyType::Gems), gems) << "nothing for an ad not watched";
  EXPECT_TRUE(screen->Pressable(screen->moreGemsNoThanksButton)) << "the other buttons are back at once";
  EXPECT_FALSE(offer.interactable) << "the pressed one waits before it asks again";
  RunFrames(static_cast<int>(0.5f / FRAME_TIME));
  EXPECT_FALSE(offer.interactable);
  EXPECT_TRUE(RunUntil([&offer] { return offer.interactable; }, 60)) << "and takes presses after its wait";
  EXPECT_TRUE(Ready(offer));
}

TEST_F(RewardedButtonsTest, TheChestGamesMoreKeysOfferWaitsForAnAdAndNoThanksStillLeaves) {
  Boot(Outcome::Unavailable);
  ASSERT_TRUE(EconomyPreview::Open("chestGame"));  // opens three chests, the try's keys
  ChestGameScreen* screen = MenuScreen::FindMenuScreen<ChestGameScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(RunUntil([screen] { return screen->noThanksButton->gameObject().activeInHierarchy(); }, 30 * 60));
  const WatchAdButton& moreKeys = *screen->moreKeysButton;
  EXPECT_EQ(moreKeys.adKey, "ad_rewarded_chest_game_keys");
  EXPECT_TRUE(moreKeys.gameObject().activeInHierarchy()) << "offered";
  EXPECT_TRUE(Waiting(moreKeys)) << "but no ad to watch";
  EXPECT_FALSE(screen->Pressable(&moreKeys));
  EXPECT_TRUE(screen->Pressable(screen->noThanksButton));
}

}  // namespace velora::test
