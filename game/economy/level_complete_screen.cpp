/*
 * Runs the end of a race: shows the place, pays for it and leads the player through the stages to
 * the next scene. Build makes all parts once, and Open picks the practice, normal or bonus form
 * and starts two sequences, one paying the race and one waiting for that payment. Continue is the
 * hub: it reads rewardProgressShown and xpSequenceShown to choose the gems or bonus coins, then
 * the experience bar, then NextScreen. Payouts reach the save before their animation, so the
 * sequences replay stored results. Accepted ad offers pay extra and come back to Continue.
 */
#include "game/economy/level_complete_screen.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/ui_animator.hpp"
#include "engine/ui/ui_model_view.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/screens/watch_ad_button.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/game_logic_links.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/economy/economy_sound.hpp"
#include "game/economy/skin_change_feedback.hpp"
#include "game/economy/chest_game_screen.hpp"
#include "game/economy/currency_ui.hpp"
#include "game/economy/economy_catalog.hpp"
#include "game/economy/keys_ui.hpp"
#include "game/screens/ui_animations.hpp"
#include "game/screens/ui_theme.hpp"
#include "engine/core/time.hpp"
#include "game/economy/number_format.hpp"
#include "game/economy/wallet.hpp"
#include "game/screens/game_ui_links.hpp"
#include "game/screens/screen_widgets.hpp"
#include "game/ui/game_ui.hpp"
#include "game/ui/hud_ui.hpp"
#include "game/world/world.hpp"
#include "game/services/orvanta.hpp"
#include "game/util/localization_manager.hpp"

namespace velora {
namespace {

using Style = ScreenWidgets::Style;
using Backdrop = ScreenWidgets::Backdrop;
using Type = CurrencyUI::CurrencyType;

// Each place name is used twice, by the button that checks for an ad and by the handler that shows
// it. Sharing the constant keeps the check and the showing on the same place.
constexpr const char* MORE_GEMS_PLACE = "ad_rewarded_collect_more_normal_level";
constexpr const char* BONUS_PLACE = "ad_rewarded_collect_more_bonus_level";
constexpr const char* DOUBLE_XP_PLACE = "ad_rewarded_collect_double_xp";
constexpr const char* REWARD_PLACE = "ad_rewarded_xp_reward_unlock";

// Pins the button to the bottom centre of its parent at height y. A rewarded style also gets the
// play icon on its face.
UiButton& PlacedButton(RectTransform& parent, const std::string& name, Style style, const std::string& label,
                       std::function<void()> onClick, const Vec2& size, float y) {
  UiButton& button = ScreenWidgets::Button(parent, name, style, label, std::move(onClick));
  RectOf(button).Pin(Vec2(0.5f, 0.0f), size, Vec2(0.0f, y));
  if (style == Style::Rewarded)
    ScreenWidgets::Icon(ScreenWidgets::Face(button), "PlayIcon", "play").gameObject().GetComponent<RectTransform>()->Pin(
        Vec2(0.0f, 0.5f), Vec2(84.0f), Vec2(44.0f, 0.0f));
  return button;
}

// A rewarded offer's button for `place`, placed as PlacedButton places.
WatchAdButton& PlacedAdButton(RectTransform& parent, const std::string& name, const std::string& label,
                              const char* place, std::function<void()> onClick, const Vec2& size, float y) {
  WatchAdButton& button = ScreenWidgets::AdButton(parent, name, label, place, std::move(onClick));
  RectOf(button).Pin(Vec2(0.5f, 0.0f), size, Vec2(0.0f, y));
  return button;
}

// The label of a button's face.
UiText* LabelOf(UiButton& button) { return ScreenWidgets::Face(button).gameObject().GetComponentInChildren<UiText>(true); }

// The animator goes on the button's own object, where ShowAfter looks it up to fire the Appear
// trigger. That is why some callers below drop the returned reference.
UiAnimator& Animate(UiButton& button, const char* controller) {
  return button.gameObject().AddComponent<UiAnimator>(UiAnimations::Get(controller));
}

}  // namespace

// These names must match the parameters of the animation controllers. Reset and Appear are sent to
// the animators of single buttons, the others to the screen's own animator.
const int LevelCompleteScreen::SHOW_REWARD_PROGRESS_TRIGGER = Animator::StringToHash("ShowRewardProgress");
const int LevelCompleteScreen::SHOW_XP_PROGRESS_TRIGGER = Animator::StringToHash("ShowXpProgress");
const int LevelCompleteScreen::SHOW_CLAIM_REWARD_TRIGGER = Animator::StringToHash("ShowClaimReward");
const int LevelCompleteScreen::HIDE_TRIGGER = Animator::StringToHash("Hide");
const int LevelCompleteScreen::RESET_TRIGGER = Animator::StringToHash("Reset");
const int LevelCompleteScreen::APPEAR_TRIGGER = Animator::StringToHash("Appear");
const int LevelCompleteScreen::BONUS_SCREEN_BOOL = Animator::StringToHash("BonusScreen");

// Builds every form of the screen at once: practice, normal and bonus parts all exist, and Open
// and the sequences later show the ones they need. Texts such as \"+0\", \"+40\" or \"x5\" are
// placeholders that are filled in before their part is shown. Parts are stored as members, because
// the stages reach them by pointer.
LevelCompleteScreen& LevelCompleteScreen::Build(RectTransform& uiRoot) {
  LevelCompleteScreen& screen = ScreenWidgets::CreateScreen<LevelCompleteScreen>(uiRoot, NAME);
  RectTransform& root = RectOf(screen);
  screen.screenAnimator = screen.gameObject().GetComponent<UiAnimator>();
  if (screen.screenAnimator) {
    screen.screenAnimator->SetController(UiAnimations::Get("LevelCompleteScreen"));
    LevelCompleteScreen* self = &screen;
    // The clips call back through named events, so these sounds stay in step with the animation
    // and not with the waits of the sequences. The listener keeps a plain pointer to the screen,
    // whose own object carries the animator.
    screen.screenAnimator->animator().AddEventListener([self](std::string_view name) {
      if (name == "RewardProgressAppearEvent") self->RewardProgressAppear();
      if (name == "RewardZoomInEvent") self->RewardZoomIn();
      if (name == "AwaySwishEvent") EconomySound::Play(&Sounds::awaySwish);
    });
  }
  // Darkened edges in the stage's colour, under everything else on the screen.
  screen.vignette = &ScreenWidgets::Icon(root, "Vignette", "vignette", Vec4(0.0f, 0.0f, 0.0f, 1.0f));

  // Another of the publisher's games, top left, clear of the counters and the place.
  const UiTheme& theme = UiTheme::Get();
  LevelCompleteScreen* promoted = &screen;
  // The button's own label stays empty, because its face gets an icon and two lines of text. The
  // second line is the title that ShowCrossPromotion fills in.
  UiButton& promotion = ScreenWidgets::Button(root, "CrossPromotionButton", Style::Secondary, "",
                                              [promoted] { promoted->CrossPromotionButton(); });
  RectOf(promotion).Pin(Vec2(0.0f, 1.0f), Vec2(460.0f, 170.0f), Vec2(theme.safeArea.side, -theme.safeArea.top));
  screen.crossPromotionPanel = &promotion.gameObject();
  RectTransform& promotionFace = ScreenWidgets::Face(promotion);
  RectOf(ScreenWidgets::Icon(promotionFace, "Icon", "kart")).Pin(Vec2(0.0f, 0.5f), Vec2(96.0f), Vec2(26.0f, 0.0f));
  ScreenWidgets::Label(promotionFace, "MoreGames", Orvanta::getLocalizedString("moreGames"), theme.type.small,
                       TextAnchor::MiddleLeft)
      .gameObject().GetComponent<RectTransform>()->Pin(Vec2(0.0f, 0.5f), Vec2(320.0f, 56.0f), Vec2(136.0f, 30.0f));
  screen.crossPromotionTitle = &ScreenWidgets::Label(promotionFace, "Title", "", theme.type.body, TextAnchor::MiddleLeft);
  RectOf(*screen.crossPromotionTitle).Pin(Vec2(0.0f, 0.5f), Vec2(320.0f, 64.0f), Vec2(136.0f, -28.0f));

  // The place, over the parked vehicle: outlined text on the 3D view, below the counters and
  // the keys row beside them (a wide suffix or a two-digit place reaches under the keys).
  RectTransform& holder = ScreenWidgets::Pinned(root, "FinishContentHolder", Vec2(0.5f, 1.0f), Vec2(1000.0f, 420.0f),
                                                Vec2(0.0f, -490.0f));
  // Two levels on purpose: Refresh shifts the holder sideways for wide places, while Open switches
  // the content inside it on or off.
  screen.finishContentHolder = &holder;
  RectTransform& finish = ScreenWidgets::Rect(holder, "FinishContent");
  screen.finishContent = &finish.gameObject();
  screen.placeNumberText = &ScreenWidgets::Label(finish, "PlaceNumber", "1", 200.0f, TextAnchor::MiddleRight,
                                                 Backdrop::World);
  RectOf(*screen.placeNumberText).Pin(Vec2(0.5f, 1.0f), Vec2(400.0f, 240.0f), Vec2(-170.0f, 0.0f));
  screen.placeSuffixText = &ScreenWidgets::Label(finish, "PlaceSuffix", "st", 96.0f, TextAnchor::UpperLeft,
                                                 Backdrop::World);
  RectOf(*screen.placeSuffixText).Pin(Vec2(0.5f, 1.0f), Vec2(300.0f, 140.0f), Vec2(190.0f, -30.0f));
  screen.congratsText = &ScreenWidgets::Label(finish, "Congrats", "", 72.0f, TextAnchor::MiddleCenter, Backdrop::World);
  RectOf(*screen.congratsText).Pin(Vec2(0.5f, 1.0f), Vec2(1000.0f, 110.0f), Vec2(0.0f, -215.0f));
  screen.hintText = &ScreenWidgets::Label(finish, "Hint", Orvanta::getLocalizedString("raceForFirst"), 48.0f,
                                          TextAnchor::MiddleCenter, Backdrop::World);
  RectOf(*screen.hintText).Pin(Vec2(0.5f, 1.0f), Vec2(1000.0f, 80.0f), Vec2(0.0f, -300.0f));

  // The gems of the place.
  UiImage& gemsPanel = ScreenWidgets::Panel(root, "ReceivedGems");
  RectOf(gemsPanel).Pin(Vec2(0.5f, 0.5f), Vec2(560.0f, 190.0f), Vec2(0.0f, -20.0f));
  screen.receivedGemsHolderObject = &gemsPanel.gameObject();
  UiImage& gemIcon = ScreenWidgets::Icon(RectOf(gemsPanel), "GemIcon", "gem");
  RectOf(gemIcon).Pin(Vec2(0.0f, 0.5f), Vec2(130.0f), Vec2(60.0f, 0.0f));
  screen.gemIconTransform = &RectOf(gemIcon);
  screen.gemsReceivedText = &ScreenWidgets::Label(RectOf(gemsPanel), "GemsReceived", "+0", 120.0f, TextAnchor::MiddleLeft);
  RectOf(*screen.gemsReceivedText).Pin(Vec2(0.0f, 0.5f), Vec2(340.0f, 170.0f), Vec2(210.0f, 0.0f));

  // The bonus level's coins.
  UiImage& bonusPanel = ScreenWidgets::Panel(root, "BonusCurrency");
  RectOf(bonusPanel).Pin(Vec2(0.5f, 0.5f), Vec2(700.0f, 220.0f), Vec2(0.0f, -20.0f));
  screen.bonusCurrencyHolder = &bonusPanel.gameObject();
  UiImage& coinIcon = ScreenWidgets::Icon(RectOf(bonusPanel), "CoinIcon", "coin");
  RectOf(coinIcon).Pin(Vec2(0.0f, 0.5f), Vec2(140.0f), Vec2(60.0f, 0.0f));
  screen.bonusCurrencyText = &ScreenWidgets::Label(RectOf(bonusPanel), "BonusCoins", "0", 120.0f, TextAnchor::MiddleLeft);
  RectOf(*screen.bonusCurrencyText).Pin(Vec2(0.0f, 0.5f), Vec2(460.0f, 190.0f), Vec2(220.0f, 0.0f));

  // The reward the bar leads to.
  UiImage& rewardPanel = ScreenWidgets::Panel(root, "RewardContent");
  RectOf(rewardPanel).Pin(Vec2(0.5f, 0.5f), Vec2(840.0f, 580.0f), Vec2(0.0f, -70.0f));
  RectTransform& reward = RectOf(rewardPanel);
  screen.rewardContent = &rewardPanel.gameObject();
  ScreenWidgets::Label(reward, "Title", Orvanta::getLocalizedString("nextReward"), 72.0f)
      .gameObject().GetComponent<RectTransform>()->Pin(Vec2(0.5f, 1.0f), Vec2(780.0f, 100.0f), Vec2(0.0f, -30.0f));
  // Both kinds of reward share this space. SetupRewardObject shows exactly one of the two holders,
  // and RefreshRewardObject scales the space, so the scale applies to whichever is shown.
  screen.rewardObjectSpace = &ScreenWidgets::Pinned(reward, "RewardObjectSpace", Vec2(0.5f, 0.5f), Vec2(420.0f, 280.0f),
                                                    Vec2(0.0f, 20.0f));
  RectTransform& item = ScreenWidgets::Rect(*screen.rewardObjectSpace, "ItemRewardHolder");
  screen.itemRewardHolder = &item.gameObject();
  UiImage& standIn = ScreenWidgets::Icon(item, "ItemIcon", "star");
  RectOf(standIn).Pin(Vec2(0.5f, 0.62f), Vec2(170.0f));
  // The icon and the model view are handed to the catalog together when an item is shown, so both
  // must exist before SetupRewardObject runs.
  screen.itemStandIn = &standIn.gameObject();
  RectTransform& modelSlot = ScreenWidgets::Pinned(item, "ItemModel", Vec2(0.5f, 0.64f), Vec2(420.0f, 300.0f));
  screen.itemModelView = &modelSlot.gameObject().AddComponent<UiModelView>();
  screen.rewardItemText = &ScreenWidgets::Label(item, "ItemName", "", 48.0f);
  RectOf(*screen.rewardItemText).Pin(Vec2(0.5f, 0.0f), Vec2(420.0f, 70.0f), Vec2(0.0f, 0.0f));
  RectTransform& chest = ScreenWidgets::Rect(*screen.rewardObjectSpace, "CurrencyRewardHolder");
  screen.currencyHolder = &chest.gameObject();
  ScreenWidgets::Icon(chest, "ChestGem", "gem").gameObject().GetComponent<RectTransform>()->Pin(Vec2(0.5f, 0.62f),
                                                                                                Vec2(170.0f));
  screen.currencyText = &ScreenWidgets::Label(chest, "ChestAmount", "+100", 72.0f);
  RectOf(*screen.currencyText).Pin(Vec2(0.5f, 0.0f), Vec2(420.0f, 80.0f), Vec2(0.0f, 0.0f));
  UiImage& bar = ScreenWidgets::Bar(reward, "RewardProgressBar", UiTheme::Get().colors.barBack, UiTheme::Get().colors.gems);
  // Bar returns the fill, so its parent is the one to place. The width of 650 must equal
  // PROGRESS_BAR_WIDTH, from which SetRewardProgress works out how wide the fill is.
  bar.gameObject().GetComponent<RectTransform>()->parentRect()->Pin(Vec2(0.5f, 0.0f), Vec2(650.0f, 64.0f),
                                                                   Vec2(0.0f, 100.0f));
  screen.rewardProgressBar = &bar;
  screen.rewardProgressText = &ScreenWidgets::Label(reward, "RewardProgress", "0%", 48.0f);
  RectOf(*screen.rewardProgressText).Pin(Vec2(0.5f, 0.0f), Vec2(650.0f, 64.0f), Vec2(0.0f, 30.0f));

  // The practice panel of the very first level.
  UiImage& practicePanel = ScreenWidgets::Panel(root, "PracticeContent");
  RectOf(practicePanel).Pin(Vec2(0.5f, 0.5f), Vec2(860.0f, 420.0f), Vec2(0.0f, 80.0f));
  screen.practiceContent = &practicePanel.gameObject();
  ScreenWidgets::Label(RectOf(practicePanel), "Title", Orvanta::getLocalizedString("practiceRace"), 72.0f)
      .gameObject().GetComponent<RectTransform>()->Pin(Vec2(0.5f, 1.0f), Vec2(800.0f, 120.0f), Vec2(0.0f, -60.0f));
  ScreenWidgets::Label(RectOf(practicePanel), "Body", Orvanta::getLocalizedString("practiceDone"), 48.0f)
      .gameObject().GetComponent<RectTransform>()->Pin(Vec2(0.5f, 0.0f), Vec2(760.0f, 180.0f), Vec2(0.0f, 70.0f));

  // The button groups, bottom centre above the banner's margin.
  auto group = [&root](const char* name) { return &ScreenWidgets::Rect(root, name).gameObject(); };
  const Vec2 big(760.0f, 190.0f);
  const Vec2 small(560.0f, 160.0f);
  // The two rows stand 200 apart, more than the 160 height of the small buttons, so a decline
  // button stays clear of the offer above it.
  const float upper = 400.0f;
  const float lower = 200.0f;
  LevelCompleteScreen* self = &screen;

  screen.continueButtonContent = group("ContinueButtonContent");
  screen.continueButton = &PlacedButton(*screen.continueButtonContent->GetComponent<RectTransform>(), "ContinueButton",
                                        Style::Primary, Orvanta::getLocalizedString("continue"), [self] { self->ContinueButton(); },
                                        big, upper);

  screen.moreGemsButtonContent = group("MoreGemsButtonContent");
  RectTransform& moreGems = *screen.moreGemsButtonContent->GetComponent<RectTransform>();
  screen.moreGemsButton = &PlacedAdButton(moreGems, "MoreGemsButton", "+40", MORE_GEMS_PLACE,
                                          [self] { self->MoreGemsButton(); }, big, upper);
  // Kept because the amount on the button comes from the game configuration when the stage starts.
  screen.adGemsText = LabelOf(*screen.moreGemsButton);
  ScreenWidgets::Icon(ScreenWidgets::Content(*screen.moreGemsButton), "GemIcon", "gem")
      .gameObject().GetComponent<RectTransform>()->Pin(Vec2(1.0f, 0.5f), Vec2(96.0f), Vec2(-70.0f, 0.0f));
  screen.moreGemsNoThanksButton = &PlacedButton(moreGems, "MoreGemsNoThanksButton", Style::Secondary,
                                                Orvanta::getLocalizedString("noThanks"), [self] { self->NoThanksButton(); },
                                                small, lower);
  // These two animators are kept as members because GetMoreGems resets the one and disables the
  // other. The other decline buttons need only the Appear trigger and are found through their
  // objects.
  screen.watchAdButtonAnimator = &Animate(*screen.moreGemsButton, "LevelCompleteAdOffer");
  screen.noThanksButtonAnimator = &Animate(*screen.moreGemsNoThanksButton, "LevelCompleteNoThanks");

  screen.doubleButtonContent = group("DoubleButtonContent");
  RectTransform& doubleXp = *screen.doubleButtonContent->GetComponent<RectTransform>();
  screen.doubleButton = &PlacedAdButton(doubleXp, "DoubleButton", "+20%", DOUBLE_XP_PLACE,
                                        [self] { self->DoubleXpButton(); }, big, upper);
  screen.doubleButtonText = LabelOf(*screen.doubleButton);
  screen.doubleNoThanksButton = &PlacedButton(doubleXp, "DoubleNoThanksButton", Style::Secondary,
                                              Orvanta::getLocalizedString("noThanks"), [self] { self->NoThanksButton(); }, small,
                                              lower);
  Animate(*screen.doubleNoThanksButton, "LevelCompleteNoThanks");

  screen.rewardButtonContent = group("RewardButtonContent");
  RectTransform& claim = *screen.rewardButtonContent->GetComponent<RectTransform>();
  screen.getRewardButton = &PlacedAdButton(claim, "GetRewardButton", Orvanta::getLocalizedString("claim"), REWARD_PLACE,
                                           [self] { self->AdRewardButton(); }, big, upper);
  screen.rewardNoThanksButton = &PlacedButton(claim, "RewardNoThanksButton", Style::Secondary,
                                              Orvanta::getLocalizedString("noThanks"), [self] { self->NoThanksButton(); }, small,
                                              lower);
  screen.rewardNoThanksText = LabelOf(*screen.rewardNoThanksButton);
  Animate(*screen.rewardNoThanksButton, "LevelCompleteNoThanks");

  screen.bonusLevelButtonContent = group("BonusLevelButtonContent");
  RectTransform& bonus = *screen.bonusLevelButtonContent->GetComponent<RectTransform>();
  screen.bonusLevelAdButton = &PlacedAdButton(bonus, "BonusLevelAdButton", "x5", BONUS_PLACE,
                                              [self] { self->BonusAdButton(); }, big, upper);
  screen.bonusAdRewardText = LabelOf(*screen.bonusLevelAdButton);
  ScreenWidgets::Icon(ScreenWidgets::Content(*screen.bonusLevelAdButton), "CoinIcon", "coin")
      .gameObject().GetComponent<RectTransform>()->Pin(Vec2(1.0f, 0.5f), Vec2(96.0f), Vec2(-70.0f, 0.0f));
  screen.bonusNoThanksButton = &PlacedButton(bonus, "BonusNoThanksButton", Style::Secondary,
                                             Orvanta::getLocalizedString("noThanks"), [self] { self->NoThanksButton(); }, small,
                                             lower);
  Animate(*screen.bonusNoThanksButton, "LevelCompleteNoThanks");
  return screen;
}

// The order matters. The goal and the reward are read before PayRaceSequence starts, since paying
// may advance the reward level and both would then belong to the next one. The place taken here is
// provisional, good enough for the first picture, and is read again when the race is paid. Payment
// and opening run side by side and meet at racePaid.
void LevelCompleteScreen::Open(bool useAnimation, bool setPreviousMenu) {
  const GameSaveData& save = Var::gameSaveData();
  // Before the first tutorial level is done the race was practice: the practice panel replaces the
  // place, and nothing is paid.
  showPracticeContent = save.levelPack.tutorialLevel < 1;
  isBonusLevel = save.transitionLevelActive;
  ShowCrossPromotion();
  if (vignette && The::world && The::world->currentVariation) vignette->color = The::world->currentVariation->vignetteColor;
  Show(practiceContent, false);
  Show(finishContent, !showPracticeContent);
  MenuScreen::Open(useAnimation, setPreviousMenu);
  if (screenAnimator) screenAnimator->animator().SetBool(BONUS_SCREEN_BOOL, isBonusLevel);

  if (isBonusLevel) {
    const double coins = GameLogic::links().PlayerCoins();
    // Both amounts are fixed here and paid later from the same members, so what is shown and what
    // is paid agree. With 20 coins and a base of 100 they are 120 and, for the ad, 600.
    bonusBaseCurrency = LevelCompleteRewards::BonusBaseCurrency(coins);
    adBonusCurrencyCount = LevelCompleteRewards::BonusAdCurrency(coins);
    if (bonusCurrencyText) bonusCurrencyText->text = ShortNumber(bonusBaseCurrency);
    if (bonusAdRewardText) bonusAdRewardText->text = "+" + ShortNumber(adBonusCurrencyCount);
  }
  Show(receivedGemsHolderObject, false);
  Show(bonusCurrencyHolder, false);
  Show(rewardContent, false);
  GameUILinks::Current().HidePlaceText();
  place = GameLogic::links().PlayerRacePosition();
  Refresh();
  if (isBonusLevel && The::gameLogic) The::gameLogic->FadeMainMenuSound(0.0f, 1.0f);
  // A bonus level counts as won whatever the place.
  const bool first = place == 1 || isBonusLevel;
  EconomySound::Play(first ? &Sounds::raceWon : &Sounds::raceLost);
  if (The::gameLogic) The::gameLogic->StartSequence(PlayMainMenuLoopSequence(first, isBonusLevel));
  // Kept for the whole screen. With a goal of 100 and a gain from 90 to 110 the bar has to fill up
  // against 100, not against the goal that follows it.
  rewardGoal = Var::GetNextRewardGoal();
  HideButtonGroups();
  // The race's HUD gives way to the screen (its bar would sit under the counters); the next
  // level's scene brings a new one.
  if (The::gameUI && The::gameUI->hud) The::gameUI->hud->gameObject().SetActive(false);
  GameUILinks::Current().HideCurrency(false);
  if (!showPracticeContent) SetupRewardObject();
  StartSequence(PayRaceSequence());
  StartSequence(OpenSequence());
}

void LevelCompleteScreen::ShowCrossPromotion() {
  // Shown with the screen whenever the publisher has a game to offer.
  const std::optional<CrossPromotionOffer> offer = Orvanta::crossPromotion();
  Show(crossPromotionPanel, offer.has_value());
  if (offer && crossPromotionTitle) crossPromotionTitle->text = offer->title;
}

void LevelCompleteScreen::CrossPromotionButton() {
  GameUILinks::Current().ClickFeedback();
  Orvanta::openCrossPromotion();
}

// Writes the place, its suffix and the cheer from the current members. It runs twice, in Open with
// the provisional place and in PayRaceSequence with the final one, so it must stay free of side
// effects such as payments or sounds.
void LevelCompleteScreen::Refresh() {
  const bool first = place == 1 || isBonusLevel;
  const int shownPlace = isBonusLevel ? 1 : place;
  if (placeNumberText) placeNumberText->text = std::to_string(shownPlace);
  if (placeSuffixText)
    placeSuffixText->text =
        LocalizationManager::NumberSuffix(Orvanta::getLocalizedString("placeNrLevelComplete"), shownPlace);
  if (congratsText) congratsText->text = Orvanta::getLocalizedString(first ? "youTheBest" : "youDidYourBest");
  Show(hintText, !first);
  // Two digits need more room: place 12 moves the block 80 to the right, place 3 leaves it
  // centred.
  if (finishContentHolder) finishContentHolder->anchoredPosition.x = shownPlace >= 10 ? 80.0f : 0.0f;
}

Sequence LevelCompleteScreen::PayRaceSequence() {
  // The place is final once the finish throw window is over and a grab begun in it has been
  // thrown: a place won by that throw counts.
  co_await WaitWhile{[] {
    // Without game logic or a player there is nothing left to wait for, and the race is paid at
    // once.
    return The::gameLogic && GameLogic::links().PlayerExists() &&
           (The::gameLogic->finishThrowTime || GameLogic::links().PlayerFinishGrabPending());
  }};
  place = GameLogic::links().PlayerRacePosition();
  // A forced position below 1 counts as first place.
  if (The::gameLogic && The::gameLogic->racePositionOnFinishForced) place = std::max(1, place);
  Refresh();
  if (!showPracticeContent) {
    if (isBonusLevel) {
      // A bonus level pays coins in place of the gems. Both kinds of level then earn experience.
      LevelCompleteRewards::PayCoins(bonusBaseCurrency);
    } else {
      placeGems = LevelCompleteRewards::PayPlaceGems(place);
    }
    raceXp = Var::GetRaceXPReward();
    // The save already holds the result here. The gain is kept because the bar replays it much
    // later, in ShowXpProgressSequence.
    xpGain = LevelCompleteRewards::GainExperience(raceXp);
  }
  // The coins picked up in the race go into the file with the place's payouts.
  Var::gameSaveData().Save();
  // Raised last, practice included. OpenSequence waits for it, so the stages never start before
  // placeGems and xpGain are filled in.
  racePaid = true;
}

void LevelCompleteScreen::SetupRewardObject() {
  // This call can change the save, because choosing may withdraw ad grants. It belongs once in an
  // opening and not in a refresh.
  reward = LevelCompleteRewards::ChooseReward(EconomyCatalog::Current().RewardItems());
  // Makes the decline button of the claim stage read as losing the prize instead of a plain
  // refusal.
  canLosePrize = true;
  const bool currency = reward.type == RewardType::Currency;
  Show(currencyHolder, currency);
  Show(itemRewardHolder, !currency);
  if (currencyText) currencyText->text = "+" + std::to_string(gemReward);
  if (!currency) {
    if (rewardItemText) rewardItemText->text = reward.item.name;
    // Vehicles turn; a rider stands facing the player.
    if (itemModelView)
      EconomyCatalog::Current().ShowUiModel(reward.item.name, *itemModelView, itemStandIn, !reward.item.characterSkin);
  }
  RefreshRewardObject();
}

void LevelCompleteScreen::RefreshRewardObject() {
  if (rewardObjectSpace) rewardObjectSpace->scale = reward.type == RewardType::Item && reward.item.characterSkin ? 1.1f : 1.0f;
}

// Draws the bar and its text for a number of points, measured against the goal stored in Open.
// Points beyond the goal show as a full bar.
void LevelCompleteScreen::SetRewardProgress(float newProgress) {
  const float fraction = LevelCompleteRewards::ProgressFraction(newProgress, rewardGoal);
  if (rewardProgressBar) {
    // The fill's right edge moves in from the bar's: a rounded fill keeps its caps.
    if (RectTransform* fill = rewardProgressBar->gameObject().GetComponent<RectTransform>()) fill->anchorMax.x = fraction;
    // A fill of 60 units or less is hidden: with a goal of 100, 9 points would be 58.5 wide and
    // stay off, 10 points are 65 and show.
    rewardProgressBar->SetEnabled(fraction * LevelCompleteRewards::PROGRESS_BAR_WIDTH > 60.0f);
  }
  if (rewardProgressText) rewardProgressText->text = LevelCompleteRewards::ProgressText(newProgress, rewardGoal);
}

// Switches only the groups. The buttons inside keep their own state, so a decline button hidden
// earlier stays hidden when its group returns.
void LevelCompleteScreen::HideButtonGroups() {
  for (GameObject* group : {continueButtonContent, doubleButtonContent, rewardButtonContent, moreGemsButtonContent,
                            bonusLevelButtonContent})
    Show(group, false);
}

// Covers the buttons of every stage, so callers need not know which group is up. Plain buttons
// take the flag as it is, while ad buttons treat it as permission to look for an ad. A group
// should be shown before this is called with true if its ad button is to check right away.
void LevelCompleteScreen::SetButtonsInteractable(bool interactable) {
  for (UiButton* button : {continueButton, doubleNoThanksButton, moreGemsNoThanksButton, bonusNoThanksButton,
                           rewardNoThanksButton})
    if (button) button->interactable = interactable;
  // An ad button is on only while an ad can be had at its place: it checks (at once when one
  // is there) whenever its screen lets it, and one that is not shown checks as it appears.
  for (WatchAdButton* button : {moreGemsButton, doubleButton, bonusLevelAdButton, getRewardButton}) {
    if (!button) continue;
    if (interactable && button->gameObject().activeInHierarchy())
      button->CheckAd(true);
    else
      button->Hold();
  }
}

// The hierarchy test matters because a button can be left interactable inside a hidden group. No
// button at all counts as not pressable.
bool LevelCompleteScreen::Pressable(const UiButton* button) const {
  return open && button && button->interactable && button->gameObject().activeInHierarchy();
}

// Practice shows its panel and a continue button, then waits for the player. Otherwise no press is
// needed: after a wait that depends on the kind of level, the first stage starts by itself through
// Continue.
Sequence LevelCompleteScreen::OpenSequence() {
  if (showPracticeContent) {
    co_await WaitSeconds{1.0f};
    Show(practiceContent, true);
    co_await WaitSeconds{0.25f};
    Show(continueButtonContent, true);
    SetButtonsInteractable(true);
    co_return;
  }
  co_await WaitSeconds{isBonusLevel ? BONUS_OPEN_WAIT : NORMAL_OPEN_WAIT};
  co_await WaitSeconds{0.1f};
  // The waits above are only for show. The payment can take longer, as it waits for the finish
  // throw to end.
  co_await WaitUntil{[this] { return racePaid; }};
  Continue();
}

void LevelCompleteScreen::ContinueButton() {
  GameUILinks::Current().ClickFeedback();
  Continue();
}

// Declining costs nothing already earned, since the race was paid before the offer appeared. It
// simply moves on to the next stage.
void LevelCompleteScreen::NoThanksButton() {
  GameUILinks::Current().ClickFeedback();
  Continue();
}

// Moves one stage on, judged by two flags. With neither set it starts the gems or the bonus coins,
// with only rewardProgressShown set it starts the experience bar, and with both set it leaves the
// screen. Practice never sets either flag, so it goes straight to the next scene. Buttons,
// finished bursts and the claimed reward all end up here, so a new stage needs its own flag or a
// place in this order.
void LevelCompleteScreen::Continue() {
  if (rewardProgressShown && xpSequenceShown) {
    // Off first, so that a second press cannot leave the screen twice.
    SetButtonsInteractable(false);
    if (!rewardCollected) Close(true);
    NextScreen();
    return;
  }
  if (showPracticeContent) {
    NextScreen();
    return;
  }
  if (rewardProgressShown) {
    StartSequence(ShowXpProgressSequence());
    return;
  }
  Show(continueButtonContent, false);
  if (isBonusLevel) {
    // Set at once for a bonus level. On the normal path GetCurrencySequence raises the flag when
    // the gems take off.
    rewardProgressShown = true;
    // The handle is kept so that an accepted ad offer can stop the stage while it is still
    // running.
    rewardProgressCoroutine = StartSequence(BonusScreenSequence());
  } else {
    rewardProgressCoroutine = StartSequence(ShowRewardProgressSequence());
  }
}

// Fires a stage's trigger on the screen's animator. Callers that bring in a panel show it first
// and call this in the same frame. Without an animator nothing moves, yet the sequences go on,
// because they are timed by their own waits.
void LevelCompleteScreen::PlayStage(int trigger) {
  if (!screenAnimator) return;
  screenAnimator->animator().SetTrigger(trigger);
  // Posed at once: a part shown this frame starts from its clip's first key, not its full size.
  screenAnimator->Advance(0.0f);
}

// Holds a button back for some seconds, then shows it and plays its entrance. The trigger comes
// after the button is shown, so the entrance starts on an active object. The stages use it to let
// an offer stand alone before its decline button joins it.
Sequence LevelCompleteScreen::ShowAfter(UiButton* button, float seconds) {
  Show(button, false);
  co_await WaitSeconds{seconds};
  Show(button, true);
  if (button) Trigger(button->gameObject().GetComponent<UiAnimator>(), APPEAR_TRIGGER);
}

// First stage of a normal level. It brings back the counters and the keys, pops in the gems panel,
// flies the gems to the counter and then offers more gems for an ad. Both amounts are written
// before the panel and the buttons appear, so the placeholders from Build are not seen.
Sequence LevelCompleteScreen::ShowRewardProgressSequence() {
  GameUILinks::Current().UnhideCurrency(true);
  if (KeysUI* keys = KeysUI::Current()) keys->Show();
  if (gemsReceivedText) gemsReceivedText->text = "+" + std::to_string(placeGems);
  if (adGemsText) adGemsText->text = "+" + std::to_string(Orvanta::gameConfig().gemsForAdLevelCompleteCount);
  co_await WaitSeconds{1.0f};
  // The panel pops in with its clip, whose event sounds the stage.
  Show(receivedGemsHolderObject, true);
  PlayStage(SHOW_REWARD_PROGRESS_TRIGGER);
  co_await WaitEndOfFrame{};
  co_await WaitSeconds{0.5f};
  // The place's gems are paid already: the burst shows them arriving.
  currencyGetCoroutine = StartSequence(GetCurrencySequence(Type::Gems, placeGems, gemIconTransform, false));
  // The offer waits for the burst to finish, because GetCurrencySequence keeps the buttons off
  // until its end.
  co_await WaitFor{currencyGetCoroutine};
  Show(moreGemsButtonContent, true);
  // Called after the group is shown, so the ad button inside is active and checks for an ad at
  // once.
  SetButtonsInteractable(true);
  co_await ShowAfter(moreGemsNoThanksButton, Orvanta::gameConfig().noThanksButtonTimeout);
}

// First stage of a bonus level, the counterpart of ShowRewardProgressSequence with coins. The
// coins were paid in PayRaceSequence, and this only shows them arriving.
Sequence LevelCompleteScreen::BonusScreenSequence() {
  co_await WaitSeconds{0.8f};
  Show(bonusCurrencyHolder, true);
  GameUILinks::Current().UnhideCurrency(false);
  currencyGetCoroutine = StartSequence(GetCurrencySequence(
      Type::Coins, static_cast<int>(bonusBaseCurrency), bonusCurrencyText ? &RectOf(*bonusCurrencyText) : nullptr, false));
  co_await WaitFor{currencyGetCoroutine};
  co_await WaitSeconds{0.2f};
  Show(bonusLevelButtonContent, true);
  SetButtonsInteractable(true);
  co_await ShowAfter(bonusNoThanksButton, Orvanta::gameConfig().noThanksButtonTimeout);
}

// Flies an amount that has already been paid to its counter, with the buttons off meanwhile. The
// count is used only for the display and the timing, so calling this pays nothing by itself. With
// nextScreen set it goes on to Continue at the end, as the ad extras and the chest do. Without it
// the calling stage waits and then shows its offer.
Sequence LevelCompleteScreen::GetCurrencySequence(CurrencyUI::CurrencyType type, int count, RectTransform* from,
                                                  bool nextScreen) {
  Show(continueButtonContent, false);
  SetButtonsInteractable(false);
  co_await WaitSeconds{0.25f};
  // Every amount this screen flies in was paid when it was won (Wallet holds it back).
  if (CurrencyUI* display = CurrencyUI::Current()) display->PlayCurrencyAnimation(type, count, from, false, -20.0f, false);
  else Wallet::Land(type, count);
  // From here on Continue leads to the experience bar and no longer to this stage.
  rewardProgressShown = true;
  // More icons take longer to land, up to 40 of them: 25 wait 2 seconds, while 40 or 100 wait 2.3.
  // A negative count is treated as 0.
  co_await WaitSeconds{1.5f + 0.02f * std::min(std::max(count, 0), 40)};
  SetButtonsInteractable(false);
  co_await WaitSeconds{0.5f};
  if (nextScreen) Continue();
}

// Second stage, reached from the gems and from the bonus coins alike, so it puts away the offers
// of both. The experience is in the save already, and xpGain tells the bar where to start and
// stop.
Sequence LevelCompleteScreen::ShowXpProgressSequence() {
  GameUILinks::Current().HideCurrency(true);
  if (KeysUI* keys = KeysUI::Current()) keys->Hide(true);
  Show(moreGemsButtonContent, false);
  Show(bonusLevelButtonContent, false);
  // Set before the bar moves, so the next Continue leaves the screen instead of starting this
  // stage again.
  xpSequenceShown = true;
  // The bar is set to its old value before the panel appears, so it does not show a wrong amount
  // first.
  SetRewardProgress(static_cast<float>(xpGain.from));
  co_await WaitEndOfFrame{};
  // The gems and the cheer shrink away as the reward panel rises in (the screen's clip).
  Show(rewardContent, true);
  PlayStage(SHOW_XP_PROGRESS_TRIGGER);
  if (doubleButtonText) doubleButtonText->text = "+" + std::to_string(raceXp) + "%";
  co_await WaitSeconds{1.0f};
  // Switched off only after a second, when the clip has had time to shrink them.
  Show(receivedGemsHolderObject, false);
  Show(bonusCurrencyHolder, false);
  Show(congratsText, false);  // shrunk away by the clip: the reward panel takes their place
  Show(hintText, false);
  RefreshRewardObject();
  co_await WaitSeconds{0.5f};
  co_await GetXPSequence(xpGain, false);
}

// Fills the bar over a gain that is already booked, then chooses what follows. A reached goal
// leads to the claim offer. Otherwise autoContinue moves on by itself, as after doubled
// experience, or else the player gets the double offer or a plain continue button.
Sequence LevelCompleteScreen::GetXPSequence(LevelCompleteRewards::XpGain gain, bool autoContinue) {
  rewardProgressShown = true;
  Show(continueButtonContent, false);
  SetButtonsInteractable(false);
  const float from = static_cast<float>(gain.from);
  const float to = static_cast<float>(gain.to);
  SetRewardProgress(from);
  const Sounds* sounds = EconomySound::Table();
  float bleepCooldown = 0.0f;
  for (float t = 0.0f; t < 1.0f;) {
    // The factor of 2 makes the fill last half a second, and the cap makes the last step end
    // exactly on the target.
    t = std::min(1.0f, t + 2.0f * Time::deltaTime());
    const float h = t * t * (3.0f - 2.0f * t);
    // Eased at both ends: from 20 to 60, a quarter of the way through the time shows 26.25.
    SetRewardProgress(from + (to - from) * h);
    if (bleepCooldown <= 0.0f) {
      EconomySound::Play(&Sounds::progressBarBleep);
      // Spaces the ticks out so they do not sound every frame. Without a sound table the pause is
      // 0, and Play stays silent anyway.
      bleepCooldown = sounds ? sounds->progressbarBleepCooldown : 0.0f;
    } else {
      bleepCooldown -= Time::deltaTime();
    }
    // No wait after the final step, so the code below follows in the frame that completes the bar.
    if (t < 1.0f) co_await WaitFrame{};
  }
  co_await WaitSeconds{0.5f};
  if (gain.reached) {
    PlayStage(SHOW_CLAIM_REWARD_TRIGGER);  // the reward zooms in, with its sound
    co_await WaitSeconds{1.8f};
    SetButtonsInteractable(true);
    // Hidden before its group is shown, so the claim button stands alone until the timeout below
    // has passed.
    Show(rewardNoThanksButton, false);
    co_await WaitSeconds{0.5f};
    Show(rewardButtonContent, true);
    Show(rewardNoThanksButton, false);
    co_await WaitSeconds{Orvanta::gameConfig().noThanksButtonTimeout};
    if (rewardNoThanksText) rewardNoThanksText->text = Orvanta::getLocalizedString(canLosePrize ? "loseIt" : "noThanks");
    Show(rewardNoThanksButton, true);
    co_return;
  }
  if (autoContinue) {
    co_await WaitSeconds{0.5f};
    Continue();
    co_return;
  }
  SetButtonsInteractable(true);
  // Any setting other than 1 skips the offer to double the experience.
  if (Orvanta::gameConfig().progressRewardDoubleEnabled != 1) {
    Show(continueButtonContent, true);
    co_return;
  }
  Show(doubleButtonContent, true);
  co_await ShowAfter(doubleNoThanksButton, 2.0f);
}

// Common path of the four ad offers. The ad flow gets a switch for the buttons, the grant to run
// when the ad has paid off, and what to do when it was declined. Rewards belong in the grant and
// not after this call, since the call itself does not tell how the ad ended.
void LevelCompleteScreen::ShowAdOffer(WatchAdButton* button, const char* adPlace, std::function<void()> grant) {
  GameUILinks::Current().ClickFeedback();
  // Declined: the buttons come back on, and the pressed one asks again after its wait.
  adFlow_.Show(adPlace, {[this](bool on) { SetButtonsInteractable(on); }, std::move(grant), [button] {
                           if (button && button->gameObject().activeInHierarchy()) button->CheckAd(false);
                         }});
}

void LevelCompleteScreen::MoreGemsButton() {
  ShowAdOffer(moreGemsButton, MORE_GEMS_PLACE, [this] {
    // The stage may still be waiting to reveal its decline button, which must not turn up during
    // the extra payout.
    StopSequence(rewardProgressCoroutine);
    GetMoreGems();
  });
}

void LevelCompleteScreen::BonusAdButton() {
  ShowAdOffer(bonusLevelAdButton, BONUS_PLACE, [this] {
    StopSequence(rewardProgressCoroutine);
    GetMoreBonusCurrency();
  });
}

void LevelCompleteScreen::DoubleXpButton() {
  ShowAdOffer(doubleButton, DOUBLE_XP_PLACE, [this] { GetMoreXp(); });
}

void LevelCompleteScreen::AdRewardButton() {
  ShowAdOffer(getRewardButton, REWARD_PLACE, [this] { StartSequence(GetRewardSequence()); });
}

// Pays the ad's gems first and then flies them from the button. The burst runs with nextScreen
// set, so the experience stage follows without another press.
void LevelCompleteScreen::GetMoreGems() {
  StopSequence(currencyGetCoroutine);
  const int gems = LevelCompleteRewards::PayMoreGems();
  // The place's gems have landed: their panel makes way for the offer's, which fly from the button.
  Show(receivedGemsHolderObject, false);
  // The group stays up because the icons start from the button inside it.
  Show(moreGemsButtonContent, true);
  if (noThanksButtonAnimator) noThanksButtonAnimator->SetEnabled(false);
  Show(moreGemsNoThanksButton, false);
  Trigger(watchAdButtonAnimator, RESET_TRIGGER);
  currencyGetCoroutine = StartSequence(
      GetCurrencySequence(Type::Gems, gems, moreGemsButton ? &RectOf(*moreGemsButton) : nullptr, true));
}

void LevelCompleteScreen::GetMoreBonusCurrency() {
  StopSequence(currencyGetCoroutine);
  // The returned whole number is what was paid, so the burst shows that and not the fractional
  // amount.
  const int coins = LevelCompleteRewards::PayCoins(adBonusCurrencyCount);
  currencyGetCoroutine = StartSequence(
      GetCurrencySequence(Type::Coins, coins, bonusLevelAdButton ? &RectOf(*bonusLevelAdButton) : nullptr, true));
}

// Books the race's points a second time. The offer appears only when the goal was missed, so the
// new gain starts where the first ended: 40 to 60 is followed by 60 to 80. It may reach the goal
// now, which opens the claim offer.
void LevelCompleteScreen::GetMoreXp() {
  Show(doubleButtonContent, false);
  const LevelCompleteRewards::XpGain gain = LevelCompleteRewards::GainExperience(raceXp);
  StartSequence(GetXPSequence(gain, true));
}

// Claims the bar's reward once its ad has paid off. Gems fly to the counter, and the burst itself
// moves on through Continue. An item is put on the player in view of the camera, and the sequence
// calls Continue at its end.
Sequence LevelCompleteScreen::GetRewardSequence() {
  EconomySound::Play(&Sounds::rewardClaim);
  // Tells Continue to go on without closing this screen first.
  rewardCollected = true;
  Show(rewardButtonContent, false);
  LevelCompleteRewards::ClaimReward(reward);  // saved before anything moves
  if (reward.type == RewardType::Currency) {
    co_await WaitSeconds{0.25f};
    GameUILinks::Current().UnhideCurrency(true);
    // ClaimReward pays GEM_REWARD while the burst shows gemReward, so the two have to stay equal.
    currencyGetCoroutine = StartSequence(GetCurrencySequence(
        Type::Gems, gemReward, rewardObjectSpace, true));
    co_await WaitFor{currencyGetCoroutine};
    co_return;
  }
  // The camera turns to the rider for the change.
  SkinChangeFeedback::FaceSkinChange();
  PlayStage(HIDE_TRIGGER);  // out of the way: the change is seen on the vehicle
  // Gives the screen's hiding clip a second to clear the view before the skin changes.
  co_await WaitSeconds{1.0f};
  SkinChangeFeedback::Play();
  EconomyCatalog::Current().WearOnPlayer(reward.item.name, reward.item.characterSkin);
  co_await WaitSeconds{1.5f};
  Var::gameSaveData().Save();
  co_await WaitSeconds{0.1f};
  // Both stage flags are set by now, so this leads to NextScreen.
  Continue();
}

void LevelCompleteScreen::RewardProgressAppear() { EconomySound::Play(&Sounds::rewardProgressAppear); }

void LevelCompleteScreen::RewardZoomIn() { EconomySound::Play(&Sounds::rewardZoomIn); }

// Brings the menu music back some time after the result's sound, 8 seconds after a win and 3 after
// a loss. The game logic is looked up after the wait, when it may be gone, and nothing is played
// then.
Sequence LevelCompleteScreen::PlayMainMenuLoopSequence(bool victory, bool bonusLevel) {
  co_await WaitSeconds{victory ? 8.0f : 3.0f};
  GameLogic* logic = The::gameLogic;
  if (!logic) co_return;
  // After a bonus level's own track the menu's loop comes back.
  if (bonusLevel && GameLogic::links().PrepareMenuMusic(logic->musicAudioSource, false)) logic->musicAudioSource.Play();
  logic->FadeMainMenuSound(0.75f, 2.0f);
}

// Leaves for good. Enough keys for a try open the chest game, and this method then neither shows
// an ad nor restarts the scene. With too few keys, or without a chest screen, an interstitial is
// requested and the scene restarts.
void LevelCompleteScreen::NextScreen() {
  // Saved before either way out, so the restarted scene finds everything this screen changed.
  Var::gameSaveData().Save();
  if (Var::gameSaveData().keyCount >= ChestGame::KEYS_PER_TRY) {
    if (ChestGameScreen* chests = MenuScreen::FindMenuScreen<ChestGameScreen>()) {
      chests->Open(true, true);
      return;
    }
  }
  Orvanta::showInterstitial("ad_interstitial_level_completed_continue");
  if (The::gameLogic) The::gameLogic->StartSequence(The::gameLogic->RestartSceneSequence(0.0f));
}

}  // namespace velora
