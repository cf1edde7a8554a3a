// The economy screens' animations through the game's own wiring and the content it ships: each
// trigger a screen fires plays its clip (the part really moves), and each clip event sounds
// its group in the game's pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_animator.hpp"
#include "game/core/the.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/var.hpp"
#include "game/economy/chest_game_screen.hpp"
#include "game/economy/economy_bot.hpp"
#include "game/economy/economy_preview.hpp"
#include "game/economy/keys_ui.hpp"
#include "game/economy/level_complete_screen.hpp"
#include "game/economy/reward_pop_up.hpp"
#include "game/economy/upgrade_button.hpp"
#include "game/scene/bot_session.hpp"
#include "game/scene/game.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/screens/menu_screen.hpp"
#include "game/screens/watch_ad_button.hpp"
#include "game/screens/screen_widgets.hpp"
#include "game/services/orvanta.hpp"
#include "game/track/resource_manager.hpp"
#include "game/ui/main_menu.hpp"
#include "game/util/audio_group.hpp"
#include "game/util/game_sound.hpp"
#include "game/util/object_pooling.hpp"
#include "support/game_fixture.hpp"
#include "support/sounding.hpp"

namespace velora::test {
namespace {

std::string StateOf(const UiAnimator* animator) {
  return animator ? std::string(animator->animator().currentStateName()) : std::string("(none)");
}

class EconomyClipsTest : public GameFixture {
 protected:
  // The game from its loading scene to the main menu; with `bot`, the bot plays it as a person.
  void Boot(AdPresenter::Outcome outcome, bool bot) {
    GameLogic::SetLinks(nullptr);
    PublisherSettings settings;
    settings.adOutcomes = {outcome};
    Orvanta::configure(settings, VELORA_CONTENT_DIR);
    Orvanta::init(OrvantaConfig{});
    Random::Global().Seed(5);
    if (!bot) {
      ASSERT_TRUE(BootToMainMenu());
      return;
    }
    session_ = std::make_unique<BotSession>(*engine_, platform_);
    Game::RegisterScenes(*engine_);
    Game::Boot(*engine_);
    ASSERT_TRUE(session_->ReachMainMenu(30.0f));
  }
  void TearDown() override {
    session_.reset();
    GameFixture::TearDown();
  }
  bool Frame() {
    bool ran = true;
    if (session_)
      ran = session_->RunFrame();
    else
      engine_->Frame(FRAME_TIME);
    NoteSounding(heard_);
    return ran;
  }

  HeadlessPlatform platform_{FRAME_TIME};
  std::unique_ptr<BotSession> session_;
  std::set<std::string> heard_;
};

}  // namespace

// The bot plays a whole chest game with every ad watched: the intro drops in and swishes away,
// the grid sweeps in, each chest jumps and lands as it opens, spent keys shrink out of their
// slots, the main prize's panel bursts open and shrinks away when claimed, and a chest tapped
// without a key wobbles under its hint.
TEST_F(EconomyClipsTest, TheChestGamesTriggersPlayTheirClipsAndTheirEventsSound) {
  Boot(AdPresenter::Outcome::Earned, true);
  ASSERT_TRUE(EconomyPreview::Open("chestGame"));
  ChestGameScreen* screen = MenuScreen::FindMenuScreen<ChestGameScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->introAnimator, nullptr);
  ASSERT_NE(screen->gridAnimator, nullptr);
  ASSERT_NE(screen->bigRewardAnimator, nullptr);
  ASSERT_EQ(screen->chestButtons.size(), 9u);
  for (const ChestButton* chest : screen->chestButtons) {
    ASSERT_NE(chest->chestAnimator, nullptr);
    ASSERT_NE(chest->needKeyAnimator, nullptr);
  }

  std::set<std::string> states;  // "part:state" seen
  float chestLift = 0.0f;        // how far an opening chest rose over its place
  float bigRewardLeast = 1.0f;   // the big-reward panel's smallest scale while shown
  float introHighest = 0.0f;     // the intro panel's highest offset while it drops in
  bool triedWithoutKey = false;
  std::vector<Vec2> chestPlaces;
  for (ChestButton* chest : screen->chestButtons) chestPlaces.push_back(RectOf(*chest).anchoredPosition);
  // The game's end loads the next level's scene, which takes the screen with it.
  const int loads = engine_->scenes().loadCount();
  bool sceneLeft = false;
  bool slotsLitAtTheEnd = false;
  for (int frame = 0; frame < 90 * 60 && screen->open; ++frame) {
    slotsLitAtTheEnd = false;
    for (const KeyIndicator* slot : screen->keyIndicators) slotsLitAtTheEnd = slotsLitAtTheEnd || slot->lit();
    ASSERT_TRUE(Frame());
    if (engine_->scenes().loadCount() != loads) {
      sceneLeft = true;
      break;
    }
    states.insert("intro:" + StateOf(screen->introAnimator));
    states.insert("grid:" + StateOf(screen->gridAnimator));
    if (screen->bigReward->activeSelf()) {
      states.insert("bigReward:" + StateOf(screen->bigRewardAnimator));
      bigRewardLeast = std::min(bigRewardLeast, RectOf(*screen->bigReward).scale);
    }
    if (screen->introScreen->activeSelf() && screen->introAnimator->animator().IsInState("Appear"))
      introHighest = std::max(introHighest, screen->introAnimator->animator().CurrentPose().position->y);
    for (size_t i = 0; i < screen->chestButtons.size(); ++i) {
      ChestButton* chest = screen->chestButtons[i];
      states.insert("chest:" + StateOf(chest->chestAnimator));
      states.insert("needKey:" + StateOf(chest->needKeyAnimator));
      if (chest->chestAnimator->animator().IsInState("Open"))
        chestLift = std::max(chestLift, RectOf(*chest).anchoredPosition.y - chestPlaces[i].y);
    }
    for (const KeyIndicator* slot : screen->keyIndicators) states.insert("slot:" + StateOf(slot->animator));
    for (const KeyIndicator* slot : screen->introScreenKeyIndicators) states.insert("introSlot:" + StateOf(slot->animator));
    // Once the first try's keys are spent, tap a chest still closed, as a person might.
    if (!triedWithoutKey && screen->canOpenChests && !screen->game().HasKeys() && !screen->bigReward->activeSelf()) {
      for (ChestButton* chest : screen->chestButtons) {
        if (chest->opened) continue;
        screen->OpenChest(*chest);
        triedWithoutKey = true;
        EXPECT_FALSE(chest->opened) << "no key, no chest";
        break;
      }
    }
  }
  EXPECT_TRUE(sceneLeft || !screen->open) << "the bot played the chest game to its end";
  EXPECT_TRUE(triedWithoutKey);

  for (const char* seen : {"intro:Appear", "intro:Away", "grid:Intro", "chest:Open", "chest:Attention", "chest:Resist",
                           "needKey:Pop", "slot:Dissapear", "slot:Active", "introSlot:Collect", "bigReward:Appear",
                           "bigReward:Away"})
    EXPECT_EQ(states.count(seen), 1u) << "never played: " << seen;
  EXPECT_GT(chestLift, 30.0f) << "an opening chest jumps";
  EXPECT_GT(introHighest, 100.0f) << "the intro drops in from above";
  EXPECT_LT(bigRewardLeast, 0.8f) << "the prize panel bursts open and shrinks away";
  // Every sound the screen's clips carry, and the ones its stages play.
  for (const char* group : {"chestGameScreenOpen", "awaySwish", "fastSwish", "chestJump", "chestLand", "bigChestOpen",
                            "chestNoKeys", "countChestKey", "openChest", "chestGameGetBigReward"})
    EXPECT_EQ(heard_.count(group), 1u) << "never heard: " << group;
  // Spent keys leave their slots once their clip is over (as the screen last stood).
  EXPECT_FALSE(slotsLitAtTheEnd);
}

// The main menu's upgrade cards: the free-for-an-ad offer pulses, a purchase bounces the card
// and flashes its ring, and a price the coins cannot pay pops "not enough".
TEST_F(EconomyClipsTest, UpgradeCardsPulseBounceAndPopTheirNotEnough) {
  Boot(AdPresenter::Outcome::Earned, false);
  MainMenu* menu = MenuScreen::FindMenuScreen<MainMenu>();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->upgradeButtons.size(), 3u);
  UpgradeButton* upgrade = dynamic_cast<UpgradeButton*>(menu->upgradeButtons[0]);  // any of the three
  ASSERT_NE(upgrade, nullptr);
  const UpgradeButton::UpgradeType cardType = upgrade->type;
  ASSERT_NE(upgrade->buttonAnimator, nullptr);
  ASSERT_NE(upgrade->notEnoughCoinsAnimator, nullptr);
  ASSERT_NE(upgrade->upgradeEffectAnimator, nullptr);
  RectTransform& card = RectOf(*upgrade);

  // Not enough coins: the label pops and rises, the card stays.
  upgrade->upgradeForAd_ = false;  // the menu may have drawn it as the ad offer
  GameSaveData& save = Var::gameSaveData();
  save.AddCurrency(CurrencyUI::CurrencyType::Coins, -save.GetCurrency(CurrencyUI::CurrencyType::Coins));
  upgrade->Refresh();
  const int level = Var::GetUpgradeLevel(cardType);
  upgrade->Click();
  float labelAlpha = 0.0f;
  std::set<std::string> seen;
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(Frame());
    seen.insert(StateOf(upgrade->notEnoughCoinsAnimator));
    labelAlpha = std::max(labelAlpha, upgrade->notEnoughText->gameObject().GetComponent<CanvasGroup>()->alpha);
  }
  EXPECT_EQ(seen.count("Pop"), 1u);
  EXPECT_GT(labelAlpha, 0.9f) << "the label shows";
  EXPECT_EQ(Var::GetUpgradeLevel(cardType), level);
  EXPECT_EQ(heard_.count("notEnoughCoins"), 1u);

  // Bought: the card bounces and the ring flashes out.
  save.AddCurrency(CurrencyUI::CurrencyType::Coins, 10000.0);
  upgrade->Refresh();
  upgrade->Click();
  EXPECT_EQ(Var::GetUpgradeLevel(cardType), level + 1);
  EXPECT_TRUE(upgrade->buttonUpgradeEffect->activeSelf());
  float largest = 1.0f;
  float ringLargest = 0.0f;
  seen.clear();
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(Frame());
    seen.insert(StateOf(upgrade->buttonAnimator));
    largest = std::max(largest, card.scale);
    ringLargest = std::max(ringLargest, RectOf(*upgrade->buttonUpgradeEffect).scale);
  }
  EXPECT_EQ(seen.count("Pressed"), 1u);
  EXPECT_GT(largest, 1.05f) << "the card bounces";
  EXPECT_GT(ringLargest, 1.2f) << "the ring grows as it fades";
  EXPECT_FLOAT_EQ(card.scale, 1.0f) << "and settles";
  EXPECT_EQ(heard_.count("upgrade"), 1u);

  // The ad offer pulses until it is taken away.
  upgrade->upgradeForAd_ = true;
  upgrade->Refresh();
  float pulse = 1.0f;
  for (int i = 0; i < 60; ++i) {
    ASSERT_TRUE(Frame());
    pulse = std::max(pulse, card.scale);
  }
  EXPECT_TRUE(upgrade->buttonAnimator->animator().IsInState("Pulsate"));
  EXPECT_GT(pulse, 1.03f);
  upgrade->upgradeForAd_ = false;
  upgrade->Refresh();
  ASSERT_TRUE(Frame());
  ASSERT_TRUE(Frame());
  EXPECT_TRUE(upgrade->buttonAnimator->animator().IsInState("Idle"));
  EXPECT_FLOAT_EQ(card.scale, 1.0f);
}

// The reward pop-up swishes in with its panel springing up, and on a skin's claim goes at once
// with its swish away, so the skin is seen going on behind it.
TEST_F(EconomyClipsTest, TheRewardPopUpSpringsInAndSwishesAwayOnTheClaim) {
  Boot(AdPresenter::Outcome::Earned, true);
  ASSERT_TRUE(EconomyPreview::Open("rewardPopUp"));
  RewardPopUp* popUp = MenuScreen::FindMenuScreen<RewardPopUp>();
  ASSERT_NE(popUp, nullptr);
  UiAnimator* animator = popUp->gameObject().GetComponent<UiAnimator>();
  ASSERT_NE(animator, nullptr);
  Transform* panelObject = popUp->transform().Find("Panel");
  ASSERT_NE(panelObject, nullptr);
  const RectTransform& panel = RectOf(panelObject->gameObject());
  float smallest = 1.0f, largest = 0.0f;
  bool closingWhileOpen = false;
  for (int i = 0; i < 400 && popUp->isOpen(); ++i) {
    ASSERT_TRUE(Frame());
    if (animator->animator().IsInState("Open")) {
      smallest = std::min(smallest, panel.scale);
      largest = std::max(largest, panel.scale);
    }
    closingWhileOpen = closingWhileOpen || (popUp->claimed && animator->animator().IsInState("Close"));
  }
  EXPECT_FALSE(popUp->isOpen()) << "the bot claimed the skin";
  EXPECT_LT(smallest, 0.7f) << "the panel springs out of the middle";
  EXPECT_GT(largest, 1.02f) << "with an overshoot";
  EXPECT_TRUE(closingWhileOpen) << "the claim closes it at once";
  EXPECT_EQ(heard_.count("fastSwish"), 1u);
  EXPECT_EQ(heard_.count("awaySwish"), 1u);
}

// A first place whose experience reaches the goal, played by the bot with every ad watched:
// the place's gems pop in with the reward sound, the more-gems offer pulses until its ad is
// taken, the gems shrink away as the reward panel rises in, the reached skin zooms in with its
// sound, and the claim takes the whole screen out of the way of the change on the vehicle.
TEST_F(EconomyClipsTest, TheLevelCompleteStagesPlayTheScreensOwnClipsAndTheirEventsSound) {
  Boot(AdPresenter::Outcome::Earned, true);
  GameSaveData& save = Var::gameSaveData();
  save.keyCount = 0;                                   // the next level, not the chest game
  save.experience = Var::GetNextRewardGoal() - 1;      // the race's points reach the goal
  ASSERT_TRUE(EconomyPreview::Open("levelComplete"));
  LevelCompleteScreen* screen = MenuScreen::FindMenuScreen<LevelCompleteScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->screenAnimator, nullptr);
  ASSERT_NE(screen->watchAdButtonAnimator, nullptr);
  ASSERT_NE(screen->noThanksButtonAnimator, nullptr);
  const RectTransform& gems = RectOf(*screen->receivedGemsHolderObject);
  const RectTransform& reward = RectOf(*screen->rewardContent);
  const RectTransform& item = RectOf(*screen->itemRewardHolder);
  const CanvasGroup* group = screen->gameObject().GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr);

  std::set<std::string> states;
  std::set<std::string> offerStates;
  float gemsLeast = 1.0f, gemsShrunk = 1.0f, rewardLeast = 1.0f, itemLargest = 1.0f;
  KeysUI* keys = KeysUI::Current();
  ASSERT_NE(keys, nullptr);
  bool keysWithTheGems = false;
  for (int frame = 0; frame < 40 * 60; ++frame) {
    ASSERT_TRUE(Frame());
    const std::string state = StateOf(screen->screenAnimator);
    states.insert(state);
    offerStates.insert(StateOf(screen->watchAdButtonAnimator));
    if (state == "RewardProgress" && gems.gameObject().activeInHierarchy()) gemsLeast = std::min(gemsLeast, gems.scale);
    if (state == "RewardProgress") keysWithTheGems = keysWithTheGems || keys->gameObject().activeSelf();
    if (state == "XpProgress") {
      gemsShrunk = std::min(gemsShrunk, gems.scale);
      rewardLeast = std::min(rewardLeast, reward.scale);
    }
    if (state == "ClaimReward" || state == "ClaimRewardShown") itemLargest = std::max(itemLargest, item.scale);
    if (state == "HiddenAfterClaim") break;
  }
  for (const char* seen : {"Open", "RewardProgress", "XpProgress", "ClaimReward", "Hide", "HiddenAfterClaim"})
    EXPECT_EQ(states.count(seen), 1u) << "never played: " << seen;
  EXPECT_TRUE(screen->rewardCollected) << "the bot claimed the reached skin";
  EXPECT_LT(gemsLeast, 0.6f) << "the gems' panel pops in";
  EXPECT_LT(gemsShrunk, 0.3f) << "and shrinks away for the reward";
  EXPECT_LT(rewardLeast, 0.6f) << "the reward panel rises in";
  EXPECT_GT(itemLargest, 1.2f) << "the reached reward zooms in";
  EXPECT_LT(group->alpha, 0.05f) << "the claim takes the screen out of the way";
  EXPECT_TRUE(keysWithTheGems) << "the keys show beside the counters while the gems come in";
  EXPECT_FALSE(keys->gameObject().activeSelf()) << "and go with them for the reward";
  EXPECT_EQ(offerStates.count("Idle"), 1u) << "the more-gems ad taken, the offer stops pulsing";
  for (const char* sound : {"rewardProgressAppear", "rewardZoomIn", "awaySwish", "rewardClaim"})
    EXPECT_EQ(heard_.count(sound), 1u) << "never heard: " << sound;
}

// The more-gems offer pulses while it waits, its late no-thanks springs in, and once its ad
// has paid the offer stands still and the no-thanks stays down.
TEST_F(EconomyClipsTest, TheMoreGemsOfferPulsesUntilItsAdIsTaken) {
  Boot(AdPresenter::Outcome::Earned, false);
  Var::gameSaveData().keyCount = 0;
  ASSERT_TRUE(EconomyPreview::Open("levelComplete"));
  LevelCompleteScreen* screen = MenuScreen::FindMenuScreen<LevelCompleteScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->watchAdButtonAnimator, nullptr);
  ASSERT_NE(screen->noThanksButtonAnimator, nullptr);
  for (int frame = 0; frame < 10 * 60 && !screen->Pressable(screen->moreGemsButton); ++frame) ASSERT_TRUE(Frame());
  ASSERT_TRUE(screen->Pressable(screen->moreGemsButton));
  const RectTransform& offer = RectOf(*screen->moreGemsButton);
  const RectTransform& noThanks = RectOf(*screen->moreGemsNoThanksButton);
  float offerLargest = 1.0f, noThanksLeast = 1.0f;
  std::set<std::string> noThanksStates;
  for (int frame = 0; frame < 4 * 60; ++frame) {
    ASSERT_TRUE(Frame());
    offerLargest = std::max(offerLargest, offer.scale);
    if (noThanks.gameObject().activeInHierarchy()) noThanksLeast = std::min(noThanksLeast, noThanks.scale);
    noThanksStates.insert(StateOf(screen->noThanksButtonAnimator));
  }
  EXPECT_TRUE(screen->watchAdButtonAnimator->animator().IsInState("Pulsate"));
  EXPECT_GT(offerLargest, 1.03f) << "the offer pulses";
  EXPECT_TRUE(screen->Pressable(screen->moreGemsNoThanksButton)) << "no-thanks came after its wait";
  EXPECT_EQ(noThanksStates.count("Appear"), 1u);
  EXPECT_LT(noThanksLeast, 0.8f) << "and sprang in";

  screen->MoreGemsButton();
  for (int frame = 0; frame < 10 && !screen->watchAdButtonAnimator->animator().IsInState("Idle"); ++frame)
    ASSERT_TRUE(Frame());
  EXPECT_TRUE(screen->watchAdButtonAnimator->animator().IsInState("Idle")) << "the ad paid: the pulse stops";
  for (int frame = 0; frame < 10; ++frame) ASSERT_TRUE(Frame());
  EXPECT_FLOAT_EQ(offer.scale, 1.0f);
  EXPECT_FALSE(screen->noThanksButtonAnimator->enabled());
  EXPECT_FALSE(noThanks.gameObject().activeSelf());
  EXPECT_FALSE(screen->receivedGemsHolderObject->activeSelf()) << "the place's gems make way for the offer's";
}

// The race's key display fades up and away when the level complete flow hides it, and is
// whole again when it is shown.
TEST_F(EconomyClipsTest, TheKeyDisplayHidesWithItsClipAndComesBackWhole) {
  Boot(AdPresenter::Outcome::Earned, false);
  KeysUI* keys = KeysUI::Current();
  ASSERT_NE(keys, nullptr);
  ASSERT_NE(keys->animator, nullptr);
  keys->Show();
  ASSERT_TRUE(Frame());
  CanvasGroup* group = keys->gameObject().GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  keys->Hide(true);
  ASSERT_TRUE(Frame());
  ASSERT_TRUE(Frame());
  EXPECT_TRUE(keys->animator->animator().IsInState("Hiding"));
  EXPECT_LT(group->alpha, 1.0f) << "fading";
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(Frame());
  EXPECT_FALSE(keys->gameObject().activeSelf()) << "gone after the clip";
  keys->Show();
  ASSERT_TRUE(Frame());
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(keys->animator->animator().IsInState("Shown"));
}

}  // namespace velora::test
