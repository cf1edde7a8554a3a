/*
 * Arranges the main menu whenever it opens and handles its buttons. Open reads the save data,
 * decides which buttons, offers and hints to show, and may finish by handing over to the rating
 * screen. The skin offer and the upgrade buttons feed one attention flag, which stops the start
 * hint from pulsing while one of them asks for notice.
 */
#include "game/ui/main_menu.hpp"

#include <algorithm>
#include <utility>

#include "engine/anim/animator.hpp"
#include "engine/core/random.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/ui_animator.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/settings_save_data.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/screens/game_ui_links.hpp"
#include "game/screens/main_menu_offers.hpp"
#include "game/screens/screen_widgets.hpp"
#include "game/services/orvanta.hpp"
#include "game/ui/game_ui.hpp"

namespace velora {
namespace {

// The menu's own shuffles draw apart from the game's generator, so the order of its buttons
// never changes how a race plays out.
constexpr uint32_t MENU_SEED = 0x5EED;

// The generator is created on first use and shared by all menus, so its draws continue from one
// opening to the next.
Random& MenuRandom() {
  static Random random(MENU_SEED);
  return random;
}

}  // namespace

// Going back to the same seed makes the following shuffles repeat the same draws.
void MainMenu::ResetShuffle() { MenuRandom().Seed(MENU_SEED); }

const int MainMenu::SHOW_TRIGGER = Animator::StringToHash("Show");
const int MainMenu::HIDE_TRIGGER = Animator::StringToHash("Hide");
const int MainMenu::PULSATE_BOOL = Animator::StringToHash("PulsateBool");

bool MainMenu::BonusLevel() { return Var::gameSaveData().transitionLevelActive; }

bool MainMenu::Advanced() {
  // The limit itself counts as advanced: with a setting of 5, a stored level of 5, which the HUD
  // shows as 6, already qualifies.
  return Var::gameSaveData().levelPack.overallLevel >= Orvanta::gameConfig().advancedMainMenuAfterLvl;
}

void MainMenu::Open(bool useAnimation, bool setPreviousMenu) {
  MenuScreen::Open(useAnimation, setPreviousMenu);
  const GameSaveData& save = Var::gameSaveData();
  const bool bonus = BonusLevel();
  // Until the practice level is done, currency, settings and shop stay hidden. A bonus level hides
  // currency and shop but leaves the settings button.
  const bool practiceDone = save.levelPack.tutorialLevel > 0;
  GameUILinks& ui = GameUILinks::Current();
  if (!practiceDone || bonus)
    ui.HideCurrency(false);
  else
    ui.UnhideCurrency(true);

  UpdateTutorialText();
  ui.HidePlaceText();
  ui.HideProgressBar();

  // A button whose screen this build lacks stays hidden rather than dead.
  Show(settingsButton, practiceDone && MenuScreen::GetByName(GameUI::OPTIONS_SCREEN));
  Show(shopButton, practiceDone && !bonus && MenuScreen::GetByName(GameUI::SHOP_SCREEN));

  // The offer's own Setup decides whether there is one. An offer suppresses the shuffle even when
  // the player is not advanced enough to see it, and the upgrade buttons then keep their previous
  // order.
  const bool skinOffer = skinAttentionButton && skinAttentionButton->Setup();
  if (skinOffer) {
    skinAttentionButton->SetActive(Advanced() && !bonus);
  } else {
    if (skinAttentionButton) skinAttentionButton->SetActive(false);
    std::vector<std::pair<float, UpgradeButtonView*>> keyed;
    // One random key is drawn per button, and sorting by key gives the shuffle: keys 0.7, 0.2 and
    // 0.5 put the second button first, then the third, then the first. The new order is written
    // back to upgradeButtons, so the next shuffle starts from it.
    for (UpgradeButtonView* button : upgradeButtons) keyed.emplace_back(MenuRandom().Range(0.0f, 1.0f), button);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) {
      upgradeButtons[i] = keyed[i].second;
      upgradeButtons[i]->CheckIsAdButton();
    }
  }
  // Runs after any shuffle, so the buttons are set up in their final order. Entries of the list
  // must not be null.
  for (UpgradeButtonView* button : upgradeButtons) button->Setup();

  const bool advancedShown = Advanced() && !bonus;
  if (advancedContent) advancedContent->SetActive(advancedShown);
  Show(duelButton, advancedShown && MenuScreen::GetByName(GameUI::DUELS_SCREEN));

  // Showing the hint also works out the attention flag from the buttons, so it comes after their
  // setup.
  if (GameLogic::levelsCompletedInSession < HINT_SESSION_LEVELS || bonus)
    ShowTutorial();
  else
    HideTutorial();

  // Comes last because it closes the menu that was just arranged.
  if (Var::ShouldShowRateUs()) ShowRateUs();
}

void MainMenu::Close(bool useAnimation) {
  // HideTutorial does nothing once the hint is inactive in the hierarchy, so it is called before
  // the base class closes the menu.
  if (!Advanced()) HideTutorial();
  MenuScreen::Close(useAnimation);
}

void MainMenu::StartGameButton() {
  if (The::gameLogic) The::gameLogic->StartGame();
}

void MainMenu::ShopButton() {
  GameUILinks::Current().ClickFeedback();
  Orvanta::showInterstitial("ad_interstitial_shop_open");
  // The shop is reached through a game state, while options and duels are opened by screen name.
  if (The::gameLogic) The::gameLogic->SetCurrentGameState(GameLogic::GameState::Shop);
}

void MainMenu::SettingsButton() {
  GameUILinks::Current().ClickFeedback();
  MenuScreen::Open(GameUI::OPTIONS_SCREEN, true);
}

void MainMenu::DuelsButton() {
  GameUILinks::Current().ClickFeedback();
  MenuScreen::Open(GameUI::DUELS_SCREEN, true);
}

bool MainMenu::ShowRateUs() {
  MenuScreen* rate = MenuScreen::GetByName(GameUI::RATE_US_SCREEN);
  Component* host = GameUILinks::Current().SequenceHost();
  // Without a rating screen in this build the menu stays up.
  if (!rate || !host) return false;
  // Both lookups come first, so a failure leaves the menu open. The follow-up sequence runs on a
  // separate host because this menu is closing.
  Close(false);
  host->StartSequence(rate->OpenAfterClosedPrevious(true, true));
  return true;
}

void MainMenu::UpdateTutorialText() {
  if (tutorialText)
    tutorialText->text = Orvanta::getLocalizedString(Var::settingsSaveData().autoThrottleEnabled ? "tapToRide" : "holdToRide");
}

void MainMenu::ShowTutorial() {
  if (!tutorialAnimator) return;
  tutorialAnimator->gameObject().SetActive(true);
  // The pulse flag is set before the trigger, so the animator already has it when the hint starts
  // to show.
  AttentionButtonsActive();
  tutorialAnimator->animator().SetTrigger(SHOW_TRIGGER);
}

void MainMenu::HideTutorial() {
  if (!tutorialAnimator || !tutorialAnimator->gameObject().activeInHierarchy()) return;
  tutorialAnimator->animator().SetTrigger(HIDE_TRIGGER);
  StartSequence(HideTutorialSequence());
}

Sequence MainMenu::HideTutorialSequence() {
  // The object stays active during the wait so that its hiding animation can play.
  co_await WaitSeconds{HINT_HIDE_SECONDS};
  if (tutorialAnimator) tutorialAnimator->gameObject().SetActive(false);
}

void MainMenu::AttentionButtonsActive() {
  bool attention = skinAttentionButton && skinAttentionButton->active();
  for (UpgradeButtonView* button : upgradeButtons) {
    // Refreshing comes before the ad test so that the test sees the button's current state. The
    // loop does not stop at the first hit, since the remaining buttons need refreshing too.
    button->Refresh();
    attention = attention || button->upgradeForAd();
  }
  attention = attention && Advanced() && !BonusLevel();
  SetAttentionButtonStatus(attention);
}

void MainMenu::SetAttentionButtonStatus(bool value) {
  attentionButtonActive = value;
  // The value is inverted: the hint pulses only while no button wants attention.
  if (tutorialAnimator) tutorialAnimator->animator().SetBool(PULSATE_BOOL, !value);
}

void MainMenu::RefreshUpgradeButtons() {
  for (UpgradeButtonView* button : upgradeButtons) button->Refresh();
  AttentionButtonsActive();
}

void MainMenu::ToggleButtons(bool toggle) {
  // Only the settings button is switched here; the other buttons keep their state.
  if (settingsButton) settingsButton->interactable = toggle;
}

}  // namespace velora
