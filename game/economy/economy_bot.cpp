/*
 * Picks the one button the bot should tap next, asking the economy's screens in a fixed order:
 * reward pop-up, chest game, level complete, then the main menu's upgrades. The first open screen
 * decides alone, even if it has nothing to press yet. Target is called again for each tap and
 * remembers between calls what was bought or tried; leaving the matching game state clears that
 * memory. When it returns false, the tap target that was installed earlier gets its turn.
 */
#include "game/economy/economy_bot.hpp"

#include <vector>

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/economy/chest_game_screen.hpp"
#include "game/screens/watch_ad_button.hpp"
#include "game/economy/level_complete_screen.hpp"
#include "game/economy/reward_pop_up.hpp"
#include "game/economy/upgrade_button.hpp"
#include "game/economy/upgrades.hpp"
#include "game/racing/bot/bot.hpp"
#include "game/screens/menu_screen.hpp"

namespace velora {
namespace {

// One purchase a visit of the main menu.
bool shopped = false;
// Each rewarded offer is tried once a level complete, as a person gives up on an ad that did
// not pay.
std::vector<const UiButton*> offersTried;
// The try on which the more-keys offer was last pressed; zero after a reset.
int keysOfferTry = 0;

// Compares addresses only and never follows them, so a stored button need not still exist.
bool Tried(const UiButton* offer) {
  for (const UiButton* tried : offersTried)
    if (tried == offer) return true;
  return false;
}

// A button under a hidden parent does not count, even if it is active itself.
bool Pressable(const UiButton* button) {
  return button && button->interactable && button->gameObject().activeInHierarchy();
}

}  // namespace

// Totals for the whole process: Reset leaves them as they are.
EconomyBot::Counts& EconomyBot::counts() {
  static Counts c;
  return c;
}

void EconomyBot::Reset() {
  shopped = false;
  offersTried.clear();
  keysOfferTry = 0;
}

void EconomyBot::Install() {
  Bot::TapTarget others = Bot::tapTarget;
  // The earlier target is captured by value, so replacing the static does not lose it. Each
  // further Install would wrap Target around itself once more.
  Bot::tapTarget = [others](Vec2& pixels) { return Target(pixels) || (others && others(pixels)); };
}

// Turns the rect's centre from canvas units into screen pixels. Without a rect or canvas it
// returns false and leaves the pixels untouched.
bool EconomyBot::Centre(const UiButton& button, Vec2& pixels) {
  const RectTransform* rect = button.gameObject().GetComponent<RectTransform>();
  const Canvas* canvas = rect ? rect->gameObject().GetComponentInParent<Canvas>() : nullptr;
  if (!rect || !canvas) return false;
  const UiRect& r = rect->rect();
  pixels = canvas->CanvasToScreen(Vec2(r.x + 0.5f * r.width, r.y + 0.5f * r.height));
  return true;
}

bool EconomyBot::Target(Vec2& pixels) {
  const GameLogic* logic = The::gameLogic;
  if (!logic) return false;
  // Writes the pixels only for a button that can be pressed, so calls can be chained with || and
  // the first hit wins.
  auto press = [&pixels](const UiButton* button) { return Pressable(button) && Centre(*button, pixels); };
  const GameLogic::GameState state = logic->CurrentGameState();
  // Leaving the main menu is what allows the next purchase.
  if (state != GameLogic::GameState::MainMenu) shopped = false;
  if (state != GameLogic::GameState::LevelComplete) {
    offersTried.clear();
    keysOfferTry = 0;
  }
  auto offer = [&press](const UiButton* button) {
    if (Tried(button) || !press(button)) return false;
    // Noted only once the button could be pressed, so an offer that is still hidden keeps its
    // chance.
    offersTried.push_back(button);
    ++counts().adsPressed;
    return true;
  };

  // While the pop-up is open nothing behind it is considered, even when its claim button is not
  // ready.
  if (RewardPopUp* popUp = MenuScreen::FindMenuScreen<RewardPopUp>(); popUp && popUp->isOpen())
    return press(popUp->claimButton);

  if (ChestGameScreen* chests = MenuScreen::FindMenuScreen<ChestGameScreen>(); chests && chests->isOpen()) {
    if (press(chests->getRewardButton) || press(chests->claimButton)) return true;
    if (chests->canOpenChests && chests->game().HasKeys()) {
      for (ChestButton* chest : chests->chestButtons)
        if (!chest->opened && press(chest->button)) {
          ++counts().chestsOpened;
          return true;
        }
      // With keys left but no chest to press, it waits here instead of going on to the continue
      // button.
      return false;
    }
    // The more-keys offer once for each try it would follow.
    if (keysOfferTry != chests->game().TryNumber() && press(chests->moreKeysButton)) {
      // Pressed on try 1, the offer is passed over until the try number changes; later calls then
      // reach the buttons below.
      keysOfferTry = chests->game().TryNumber();
      ++counts().adsPressed;
      return true;
    }
    return press(chests->continueButton) || press(chests->noThanksButton);
  }

  if (LevelCompleteScreen* complete = MenuScreen::FindMenuScreen<LevelCompleteScreen>();
      complete && complete->isOpen()) {
    // Offers come before the ways onward. One that did not pay is already noted, so the next call
    // moves to the others or to a no-thanks button.
    for (const UiButton* button : {complete->getRewardButton, complete->moreGemsButton, complete->bonusLevelAdButton,
                                   complete->doubleButton})
      if (offer(button)) return true;
    return press(complete->continueButton) || press(complete->rewardNoThanksButton) ||
           press(complete->moreGemsNoThanksButton) || press(complete->bonusNoThanksButton) ||
           press(complete->doubleNoThanksButton);
  }

  if (state != GameLogic::GameState::MainMenu || shopped || !shops) return false;
  // The cheapest upgrade the balance covers; an offered free one first.
  UpgradeButton* choice = nullptr;
  for (UpgradeButton* b : logic->scene().FindObjectsOfType<UpgradeButton>(false)) {
    if (!Pressable(b->button)) continue;
    if (b->upgradeForAd()) {
      choice = b;
      // A free upgrade ends the search, as no price can beat it.
      break;
    }
    if (!Upgrades::Affordable(b->type)) continue;
    // The strict comparison keeps the first of equal prices: of 120, 80 and 80 the second button
    // is chosen.
    if (!choice || Upgrades::NextPrice(b->type) < Upgrades::NextPrice(choice->type)) choice = b;
  }
  // Set even when nothing can be bought, so the visit is used up and later taps go to the other
  // targets.
  shopped = true;
  if (!choice || !Centre(*choice->button, pixels)) return false;
  // A free upgrade for an ad is an ad offer pressed (it plays no purchase sound); a bought one
  // is a purchase.
  if (choice->upgradeForAd())
    ++counts().adsPressed;
  else
    ++counts().upgradesBought;
  return true;
}

}  // namespace velora
