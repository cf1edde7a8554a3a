/*
 * Builds the chest screen's widgets in code, then runs the round as a chain of timed coroutines.
 * Opening it begins the round and plays the intro, whose button brings in the grid; a tap on a
 * chest spends a key, draws and pays a prize, then reveals it. A big reward or the last key leads
 * on to the end buttons, which offer more keys or a way out through a scene restart. The
 * coroutines share canOpenChests, the key count in game_, and the attention_ and endButtons_
 * handles, whose old run is stopped before a new one starts. Build must come before Open, which
 * loops over the chests and slots made there.
 */
#include "game/economy/chest_game_screen.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/core/random.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/ui_model_view.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_atlas.hpp"
#include "engine/ui/ui_animator.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/screens/watch_ad_button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "game/screens/ui_animations.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/track/velora_initializer.hpp"
#include "game/economy/economy_sound.hpp"
#include "game/economy/economy_random.hpp"
#include "game/economy/currency_ui.hpp"
#include "game/economy/economy_catalog.hpp"
#include "game/economy/keys_ui.hpp"
#include "game/economy/number_format.hpp"
#include "game/economy/wallet.hpp"
#include "game/screens/game_ui_links.hpp"
#include "game/screens/screen_widgets.hpp"
#include "game/screens/ui_theme.hpp"
#include "game/services/orvanta.hpp"

namespace velora {
namespace {

using Style = ScreenWidgets::Style;
using Type = CurrencyUI::CurrencyType;
using Prize = ChestGame::ChestPrizeType;

// Given both to the ad button in Build and to the ad flow in MoreKeysAdButton, so the two must
// keep using this one constant.
constexpr const char* MORE_KEYS_PLACE = "ad_rewarded_chest_game_keys";
constexpr const char* CONTINUE_PLACE = "ad_interstitial_level_completed_continue";

// A clip of the UI's animations on `object`, its events handed to the screen.
UiAnimator& Animate(GameObject& object, const char* controller, ChestGameScreen& screen) {
  if (!object.GetComponent<CanvasGroup>()) object.AddComponent<CanvasGroup>();
  UiAnimator& animator = object.AddComponent<UiAnimator>(UiAnimations::Get(controller));
  ChestGameScreen* self = &screen;
  // The listener keeps a raw pointer, so the screen must outlive the animator. That holds here
  // because the animated objects all sit under the screen's own rect.
  animator.animator().AddEventListener([self](std::string_view name) { self->OnClipEvent(name); });
  return animator;
}

// Pins the button to the bottom centre of its parent; y grows upward, so a larger value puts it
// higher.
UiButton& PlacedButton(RectTransform& parent, const std::string& name, Style style, const std::string& label,
                       std::function<void()> onClick, const Vec2& size, float y) {
  UiButton& button = ScreenWidgets::Button(parent, name, style, label, std::move(onClick));
  RectOf(button).Pin(Vec2(0.5f, 0.0f), size, Vec2(0.0f, y));
  if (style == Style::Rewarded)
    RectOf(ScreenWidgets::Icon(ScreenWidgets::Face(button), "PlayIcon", "play")).Pin(Vec2(0.0f, 0.5f), Vec2(84.0f),
                                                                                    Vec2(44.0f, 0.0f));
  return button;
}

const Vec4 CHEST_WOOD(0.62f, 0.36f, 0.16f, 1.0f);
const Vec4 CHEST_BAND(1.0f, 0.69f, 0.0f, 1.0f);

// Places a chest by index in three columns, counted from the top left. Index 0 gives column 0, row
// 0 and offset (-264, 264); index 5 gives column 2, row 1 and offset (264, 0). The closed chest
// and its prize share the same cell, and Reset and PrizeSequence decide which of them shows.
ChestButton& BuildChest(RectTransform& grid, int index, ChestGameScreen& screen) {
  const float size = 240.0f;
  const float step = 264.0f;
  const int column = index % 3;
  const int row = index / 3;
  RectTransform& rect = ScreenWidgets::Pinned(grid, "Chest" + std::to_string(index), Vec2(0.5f),
                                              Vec2(size), Vec2((column - 1) * step, (1 - row) * step));
  ChestButton& chest = rect.gameObject().AddComponent<ChestButton>();
  chest.screen = &screen;
  ChestButton* self = &chest;
  UiButton& button = ScreenWidgets::IconButton(rect, "Button", Style::Secondary, "lock", [self] { self->OpenChestButton(); });
  RectOf(button).Stretch();
  chest.button = &button;
  // The chest: wood with a gold band and its lock.
  RectTransform& face = ScreenWidgets::Face(button);
  UiImage& wood = ScreenWidgets::Rounded(face, "Wood", CHEST_WOOD, 44.0f);
  // The art lies over the button's face, so it must not catch the tap meant for the button.
  wood.raycastTarget = false;
  RectOf(wood).Stretch(6.0f);
  UiImage& band = ScreenWidgets::Rounded(RectOf(wood), "Band", CHEST_BAND, 12.0f);
  band.raycastTarget = false;
  // The width is 240 - 12 = 228, which fits the wood after its inset of 6 on both sides.
  RectOf(band).Pin(Vec2(0.5f), Vec2(size - 12.0f, 40.0f), Vec2(0.0f, 24.0f));
  UiImage& lock = ScreenWidgets::Icon(RectOf(wood), "Lock", "key", UiTheme::Get().colors.keys);
  lock.raycastTarget = false;
  RectOf(lock).Pin(Vec2(0.5f), Vec2(110.0f), Vec2(0.0f, -30.0f));
  chest.chestObject = &wood.gameObject();
  chest.chestAnimator = &Animate(rect.gameObject(), "Chest", screen);

  // Holds both kinds of prize in one space: an icon with an amount, or the star with a name.
  // PrizeSequence shows one kind and hides the other.
  RectTransform& prize = ScreenWidgets::Rect(rect, "Prize");
  chest.prizeObject = &prize.gameObject();
  UiImage& back = ScreenWidgets::Panel(prize, "Back");
  back.raycastTarget = false;
  RectTransform& currency = ScreenWidgets::Rect(prize, "Currency");
  chest.rewards.currency = &currency.gameObject();
  UiImage& icon = ScreenWidgets::Icon(currency, "Icon", "coin");
  RectOf(icon).Pin(Vec2(0.5f, 0.62f), Vec2(120.0f));
  // The coin sprite is only a starting value; PrizeSequence sets coin or gem for each draw.
  chest.currencyIcons.push_back(&icon);
  chest.rewards.currencyAmount = &ScreenWidgets::Label(currency, "Amount", "0", 64.0f);
  RectOf(*chest.rewards.currencyAmount).Pin(Vec2(0.5f, 0.0f), Vec2(size, 90.0f), Vec2(0.0f, 16.0f));
  UiImage& star = ScreenWidgets::Icon(prize, "Best", "star", CHEST_BAND);
  RectOf(star).Pin(Vec2(0.5f, 0.62f), Vec2(130.0f));
  chest.rewards.bestItemPreview = &star;
  chest.rewards.bestItemName = &ScreenWidgets::Label(prize, "BestName", "", 40.0f);
  RectOf(*chest.rewards.bestItemName).Pin(Vec2(0.5f, 0.0f), Vec2(size, 80.0f), Vec2(0.0f, 14.0f));
  // The hint that pops over a chest tapped without a key: the key it wants, in the warning red.
  UiImage& hint = ScreenWidgets::Rounded(rect, "NeedKey", UiTheme::Get().colors.warning, 50.0f);
  hint.raycastTarget = false;
  RectOf(hint).Pin(Vec2(0.5f, 1.0f), Vec2(150.0f, 100.0f), Vec2(0.0f, 40.0f));
  UiImage& hintKey = ScreenWidgets::Icon(RectOf(hint), "Key", "key", UiTheme::Get().colors.keys);
  hintKey.raycastTarget = false;
  RectOf(hintKey).Pin(Vec2(0.5f), Vec2(80.0f));
  // The hint has its own animator, so NoKeySequence can pop it a moment after the chest itself
  // resists.
  chest.needKeyAnimator = &Animate(hint.gameObject(), "NeedKeyHint", screen);
  // Comes last because it hides and shows the parts through the pointers stored above.
  chest.Reset();
  return chest;
}

}  // namespace

// The strings must match the parameter names in the animation controllers, since only their hashes
// are used to fire them.
const int ChestButton::OPEN_TRIGGER = Animator::StringToHash("Open");
const int ChestButton::ATTENTION_TRIGGER = Animator::StringToHash("Attention");
const int ChestButton::RESIST_TRIGGER = Animator::StringToHash("Resist");
const int ChestButton::POP_TRIGGER = Animator::StringToHash("Pop");
const int ChestGameScreen::INTRO_TRIGGER = Animator::StringToHash("Intro");
const int ChestGameScreen::INTRO_SCREEN_CLOSE_TRIGGER = Animator::StringToHash("IntroScreenClose");
const int ChestGameScreen::CLOSE_TRIGGER = Animator::StringToHash("Close");
// A state rather than a trigger: it is handed to Play, on the intro panel and on the big-reward
// panel.
const int ChestGameScreen::APPEAR_STATE = Animator::StringToHash("Appear");

// Returns a chest to closed and unopened, with both kinds of prize hidden. Open relies on it to
// bring back the chest art that Close hides.
void ChestButton::Reset() {
  opened = false;
  Show(prizeObject, false);
  Show(rewards.currency, false);
  Show(rewards.bestItemPreview, false);
  Show(rewards.bestItemName, false);
  Show(chestObject, true);
}

// Only forwards the tap; whether the chest may open is decided in the screen's OpenChest.
void ChestButton::OpenChestButton() {
  if (screen) screen->OpenChest(*this);
}

// Makes the whole tree and stores pointers to the parts the sequences need later. It leaves which
// panels and buttons are visible to Open, so a new panel or button needs a line there too.
ChestGameScreen& ChestGameScreen::Build(RectTransform& uiRoot) {
  ChestGameScreen& screen = ScreenWidgets::CreateScreen<ChestGameScreen>(uiRoot, NAME);
  RectTransform& root = RectOf(screen);
  ChestGameScreen* self = &screen;
  const UiTheme& theme = UiTheme::Get();

  // Dim the race behind so the chests read.
  ScreenWidgets::Rounded(root, "Shade", Vec4(theme.colors.fade.x, theme.colors.fade.y, theme.colors.fade.z, 0.55f), 0.0f)
      .raycastTarget = false;

  RectTransform& grid = ScreenWidgets::Rect(root, "Grid");
  screen.grid = &grid.gameObject();
  screen.gridAnimator = &Animate(grid.gameObject(), "ChestGrid", screen);
  // The main prize top left, beside the coin counter (clear of it on the narrowest canvas, 9:21).
  UiImage& best = ScreenWidgets::Panel(grid, "BestRewardPreview");
  RectOf(best).Pin(Vec2(0.0f, 1.0f), Vec2(470.0f, 150.0f), Vec2(theme.safeArea.side, -theme.safeArea.top));
  RectOf(ScreenWidgets::Icon(RectOf(best), "Star", "star", CHEST_BAND)).Pin(Vec2(0.0f, 0.5f), Vec2(84.0f),
                                                                            Vec2(22.0f, 0.0f));
  screen.bestRewardPreview = &ScreenWidgets::Label(RectOf(best), "Name", "", theme.type.body, TextAnchor::MiddleLeft);
  RectOf(*screen.bestRewardPreview).Pin(Vec2(0.0f, 0.5f), Vec2(346.0f, 130.0f), Vec2(114.0f, 0.0f));
  // The try's keys, then the prompt, over the grid.
  RectTransform& slots = ScreenWidgets::Pinned(grid, "KeySlots", Vec2(0.5f, 1.0f), Vec2(420.0f, 120.0f),
                                               Vec2(-60.0f, -theme.safeArea.top - 180.0f));
  // The position in this list matters: PrizeSequence uses the slot number from SpendKey as an
  // index into it. The offsets come out as -130, 0 and 130, centred on the row.
  for (int i = 0; i < 3; ++i) {
    KeyIndicator& slot = KeyIndicator::Build(slots, "Key" + std::to_string(i), 110.0f);
    RectOf(slot).Pin(Vec2(0.5f), Vec2(110.0f), Vec2((i - 1) * 130.0f, 0.0f));
    screen.keyIndicators.push_back(&slot);
  }
  UiText& choose = ScreenWidgets::Label(grid, "ChooseChest", Orvanta::getLocalizedString("chooseChest"), 72.0f,
                                        TextAnchor::MiddleCenter, ScreenWidgets::Backdrop::World);
  RectOf(choose).Pin(Vec2(0.5f), Vec2(1000.0f, 100.0f), Vec2(0.0f, 450.0f));
  screen.chooseChest = &choose.gameObject();
  // Three chests of 240 at a step of 264 span 768 units, which fits the 800 box.
  RectTransform& chests = ScreenWidgets::Pinned(grid, "Chests", Vec2(0.5f), Vec2(800.0f), Vec2(0.0f, 30.0f));
  for (int i = 0; i < ChestGame::CHEST_COUNT; ++i) screen.chestButtons.push_back(&BuildChest(chests, i, screen));
  screen.tooltip = nullptr;

  screen.moreKeysButton =
      &ScreenWidgets::AdButton(root, "MoreKeysButton", "+3", MORE_KEYS_PLACE, [self] { self->MoreKeysAdButton(); });
  RectOf(*screen.moreKeysButton).Pin(Vec2(0.5f, 0.0f), Vec2(760.0f, 180.0f), Vec2(0.0f, 400.0f));
  RectOf(ScreenWidgets::Icon(ScreenWidgets::Content(*screen.moreKeysButton), "KeyIcon", "key", theme.colors.keys))
      .Pin(Vec2(1.0f, 0.5f), Vec2(100.0f), Vec2(-70.0f, 0.0f));
  screen.noThanksButton = &PlacedButton(root, "NoThanksButton", Style::Secondary,
                                        Orvanta::getLocalizedString("noThanks"), [self] { self->NoThanksButton(); },
                                        Vec2(560.0f, 160.0f), 200.0f);
  // Its height lies between those of the two buttons above; EndButtonsSequence shows either that
  // pair or this one.
  screen.continueButton = &PlacedButton(root, "ContinueButton", Style::Primary, Orvanta::getLocalizedString("continue"),
                                        [self] { self->ContinueButton(); }, Vec2(760.0f, 190.0f), 300.0f);

  // The intro: the three keys of the race light up, then the chests.
  UiImage& intro = ScreenWidgets::Panel(root, "IntroScreen");
  RectOf(intro).Pin(Vec2(0.5f), Vec2(880.0f, 760.0f), Vec2(0.0f, 60.0f));
  screen.introScreen = &intro.gameObject();
  screen.introAnimator = &Animate(intro.gameObject(), "ChestIntro", screen);
  ScreenWidgets::Label(RectOf(intro), "Title", Orvanta::getLocalizedString("threeKeys"), 72.0f)
      .gameObject().GetComponent<RectTransform>()->Pin(Vec2(0.5f, 1.0f), Vec2(820.0f, 120.0f), Vec2(0.0f, -60.0f));
  // A second set of slots, apart from those over the grid; IntroSequence fills these.
  for (int i = 0; i < 3; ++i) {
    KeyIndicator& slot = KeyIndicator::Build(RectOf(intro), "IntroKey" + std::to_string(i), 160.0f);
    RectOf(slot).Pin(Vec2(0.5f), Vec2(160.0f), Vec2((i - 1) * 190.0f, 60.0f));
    screen.introScreenKeyIndicators.push_back(&slot);
  }
  screen.getRewardButton = &PlacedButton(RectOf(intro), "GetRewardButton", Style::Primary,
                                         Orvanta::getLocalizedString("openChests"), [self] { self->GetRewardButton(); },
                                         Vec2(640.0f, 180.0f), 70.0f);

  // The main prize.
  UiImage& big = ScreenWidgets::Panel(root, "BigReward");
  RectOf(big).Pin(Vec2(0.5f), Vec2(880.0f, 900.0f), Vec2(0.0f, 40.0f));
  screen.bigReward = &big.gameObject();
  screen.bigRewardAnimator = &Animate(big.gameObject(), "BigReward", screen);
  UiText& header = ScreenWidgets::Label(RectOf(big), "Header", Orvanta::getLocalizedString("newSkin"), 96.0f);
  RectOf(header).Pin(Vec2(0.5f, 1.0f), Vec2(820.0f, 140.0f), Vec2(0.0f, -60.0f));
  screen.bigRewardHeader = &header.gameObject();
  // Also the point from which ClaimSequence sends the coins flying.
  RectTransform& preview = ScreenWidgets::Pinned(RectOf(big), "Preview", Vec2(0.5f), Vec2(420.0f), Vec2(0.0f, 60.0f));
  screen.bigRewardPreviewRect = &preview;
  UiImage& standIn = ScreenWidgets::Icon(preview, "Star", "star", CHEST_BAND);
  RectOf(standIn).Pin(Vec2(0.5f, 0.6f), Vec2(260.0f));
  screen.bigRewardStandIn = &standIn.gameObject();
  RectTransform& modelSlot = ScreenWidgets::Pinned(preview, "Model", Vec2(0.5f, 0.62f), Vec2(600.0f, 440.0f));
  screen.bigRewardModelView = &modelSlot.gameObject().AddComponent<UiModelView>();
  screen.bigRewardPreview = &ScreenWidgets::Label(preview, "Name", "", 64.0f);
  RectOf(*screen.bigRewardPreview).Pin(Vec2(0.5f, 0.0f), Vec2(800.0f, 100.0f), Vec2(0.0f, -10.0f));
  RectTransform& amount = ScreenWidgets::Pinned(RectOf(big), "Currency", Vec2(0.5f), Vec2(600.0f, 150.0f),
                                                Vec2(0.0f, -200.0f));
  screen.bigRewardCurrency = &amount.gameObject();
  RectOf(ScreenWidgets::Icon(amount, "Coin", "coin")).Pin(Vec2(0.0f, 0.5f), Vec2(120.0f), Vec2(60.0f, 0.0f));
  screen.bigRewardCurrencyText = &ScreenWidgets::Label(amount, "Amount", "0", 96.0f, TextAnchor::MiddleLeft);
  RectOf(*screen.bigRewardCurrencyText).Pin(Vec2(0.0f, 0.5f), Vec2(420.0f, 140.0f), Vec2(190.0f, 0.0f));
  screen.claimButton = &PlacedButton(RectOf(big), "ClaimButton", Style::Primary, Orvanta::getLocalizedString("claim"),
                                     [self] { self->ClaimRewardButton(); }, Vec2(640.0f, 180.0f), 60.0f);
  return screen;
}

// True only for a button the player could press now. Checking the whole hierarchy matters because
// a button can be active itself while its panel is hidden, as the claim button can be inside the
// big-reward panel.
bool ChestGameScreen::Pressable(const UiButton* button) const {
  return open && button && button->interactable && button->gameObject().activeInHierarchy();
}

// Puts every chest, slot and panel back to its starting state before the round begins, so a
// reopened screen shows nothing from the round before. Only the intro panel is left visible.
void ChestGameScreen::Open(bool useAnimation, bool setPreviousMenu) {
  MenuScreen::Open(useAnimation, setPreviousMenu);
  if (KeysUI* keys = KeysUI::Current()) keys->Hide(false);
  leaving_ = false;
  canOpenChests = false;
  // A leftover amount would be paid out by the next ClaimSequence.
  coinsWonAmount = 0.0;
  for (ChestButton* chest : chestButtons) chest->Reset();
  for (KeyIndicator* slot : keyIndicators) slot->SetInstaInactive(true);
  for (KeyIndicator* slot : introScreenKeyIndicators) slot->SetInstaInactive(false);
  Show(chooseChest, false);
  Show(continueButton, false);
  Show(moreKeysButton, false);
  Show(noThanksButton, false);
  Show(getRewardButton, false);
  Show(bigReward, false);
  Show(grid, false);
  Show(introScreen, true);
  // The intro's big chest drops in (its clip sounds the screen's opening).
  if (introAnimator) introAnimator->animator().Play(APPEAR_STATE);
  ChestGame::RandomDice dice(EconomyRandom::Get());
  game_.Begin(EconomyCatalog::Current().ChestGamePrizes(), VeloraInitializer::randomCurrency, dice);  // saves the spent keys
  // Read after Begin, which is given this round's prizes. With no skin to win, the label names the
  // coin pouch instead.
  if (bestRewardPreview)
    bestRewardPreview->text = game_.hasSkinToWin() ? game_.skinToWin().name : Orvanta::getLocalizedString("coinPouch");
  StartSequence(IntroSequence());
}

// Hides only the closed chest art; the next Open restores it through Reset.
void ChestGameScreen::Close(bool useAnimation) {
  MenuScreen::Close(useAnimation);
  for (ChestButton* chest : chestButtons) Show(chest->chestObject, false);
}

// Fills the slots one by one and only then shows the button that leads on. With three slots and
// the default keyDelay the button appears after 0.85 + 3 * 0.1 + 0.2 = 1.35 seconds.
Sequence ChestGameScreen::IntroSequence() {
  co_await WaitSeconds{0.85f};
  for (KeyIndicator* slot : introScreenKeyIndicators) {
    slot->SetActive();
    slot->Collect();
    co_await WaitSeconds{keyDelay};
  }
  co_await WaitSeconds{0.2f};
  Show(getRewardButton, true);
}

void ChestGameScreen::GetRewardButton() {
  GameUILinks::Current().ClickFeedback();
  // Hidden before the sequence starts, so a second tap cannot run OpenSequence twice.
  Show(getRewardButton, false);
  StartSequence(OpenSequence());
}

// Lets the intro's closing clip play for 0.3 seconds before swapping the panels. The grid has to
// be active before AppearSequence brings in its chests.
Sequence ChestGameScreen::OpenSequence() {
  Trigger(introAnimator, INTRO_SCREEN_CLOSE_TRIGGER);
  co_await WaitSeconds{0.3f};
  Show(introScreen, false);
  Show(grid, true);
  Trigger(gridAnimator, INTRO_TRIGGER);
  EconomySound::Play(&Sounds::chestGridAppear);
  appear_ = StartSequence(AppearSequence());
}

// Switches the chests on one at a time and keeps taps locked until they have settled. With nine
// chests that takes 0.1 + 9 * 0.05 + 0.35 + 0.5 = 1.4 seconds; until then OpenChest ignores taps.
Sequence ChestGameScreen::AppearSequence() {
  canOpenChests = false;
  for (ChestButton* chest : chestButtons) chest->gameObject().SetActive(false);
  co_await WaitSeconds{0.1f};
  for (ChestButton* chest : chestButtons) {
    chest->gameObject().SetActive(true);
    co_await WaitSeconds{0.05f};
  }
  co_await WaitSeconds{0.35f};
  co_await WaitSeconds{0.5f};
  canOpenChests = true;
  Show(chooseChest, true);
  StartAttention(0.5f);
}

// Stops the running loop first, so two of them never nudge the chests at once.
void ChestGameScreen::StartAttention(float delay) {
  StopSequence(attention_);
  attention_ = StartSequence(AttentionSequence(delay));
}

// Nudges the closed chests in turn while keys remain, and ends by itself when they run out. A pass
// over nine closed chests takes 0.9 seconds plus the 4 second pause.
Sequence ChestGameScreen::AttentionSequence(float delay) {
  co_await WaitSeconds{delay};
  while (game_.HasKeys()) {
    for (ChestButton* chest : chestButtons) {
      if (chest->opened) continue;
      Trigger(chest->chestAnimator, ChestButton::ATTENTION_TRIGGER);
      EconomySound::Play(&Sounds::chestAttention);
      co_await WaitSeconds{0.1f};
    }
    // This wait also keeps the loop suspending when all the chests are opened and keys are left;
    // without it such a pass would spin without ever yielding.
    co_await WaitSeconds{4.0f};
  }
}

// Decides what a tap does. An opened chest or a locked grid ignores it, a tap without keys plays
// the refusal and changes nothing in the round, and otherwise the chest opens.
void ChestGameScreen::OpenChest(ChestButton& chest) {
  if (chest.opened || !canOpenChests) return;
  if (!game_.HasKeys()) {
    StartSequence(NoKeySequence(&chest));
    return;
  }
  // The nudging stops while a chest opens; PrizeSequence starts it again if keys are left.
  StopSequence(attention_);
  GameUILinks::Current().ClickFeedback();
  EconomySound::Play(&Sounds::openChest);
  // Set before the sequence starts, so another tap on the same chest stops at the first check.
  chest.opened = true;
  Trigger(chest.chestAnimator, ChestButton::OPEN_TRIGGER);
  StartSequence(PrizeSequence(&chest));
}

// Purely for show: the chest resists at once, the hint pops after 0.2 seconds and the sound
// follows at 0.4.
Sequence ChestGameScreen::NoKeySequence(ChestButton* chest) {
  Trigger(chest->chestAnimator, ChestButton::RESIST_TRIGGER);
  co_await WaitSeconds{0.2f};
  Trigger(chest->needKeyAnimator, ChestButton::POP_TRIGGER);
  co_await WaitSeconds{0.2f};
  EconomySound::Play(&Sounds::chestNoKeys);
}

// Settles the outcome before the first wait, then spends the rest on showing it. Other chests can
// be tapped while this one plays, so several of these may overlap; each keeps its own draw and
// amount in locals.
Sequence ChestGameScreen::PrizeSequence(ChestButton* chest) {
  const int slot = game_.SpendKey();
  // The check covers a negative result and a slot number beyond the indicators that exist.
  if (slot >= 0 && slot < static_cast<int>(keyIndicators.size())) keyIndicators[static_cast<size_t>(slot)]->SetInactive();
  ChestGame::RandomDice dice(EconomyRandom::Get());
  // Must be read after SpendKey: with one key left, spending it makes HasKeys false and this true.
  // The draw is told whether it is the last one, and the end buttons below depend on it too.
  const bool last = !game_.HasKeys();
  const ChestGame::Draw draw = game_.OpenChest(last, dice);
  // Paid as the chest opens; the bursts below only show it arriving.
  int burst = 0;
  // Uses the whole number PayCoins returns, so the chest's label and the burst match what was
  // paid. A big coin prize is not paid in this block; its amount goes through BigRewardSequence to
  // ClaimSequence.
  if (draw.prize == Prize::Coins) burst = ChestGame::PayCoins(game_.DrawCoinAmount(dice));
  if (draw.prize == Prize::Gems) {
    burst = game_.DrawGemAmount(dice);
    ChestGame::PayGems(burst);
  }
  if (draw.prize == Prize::Skin) game_.UnlockSkin();
  co_await WaitSeconds{0.4f};
  Show(chest->chestObject, false);
  Show(chest->prizeObject, true);
  const bool currency = draw.prize == Prize::Coins || draw.prize == Prize::Gems;
  Show(chest->rewards.currency, currency);
  Show(chest->rewards.bestItemPreview, !currency);
  Show(chest->rewards.bestItemName, !currency);
  // Matters only for a currency prize; for the others the icon it picks stays hidden.
  const Type type = draw.prize == Prize::Gems ? Type::Gems : Type::Coins;
  for (UiImage* icon : chest->currencyIcons) icon->sprite = UiAtlas::Shared().Icon(type == Type::Gems ? "gem" : "coin");
  if (chest->rewards.currencyAmount) chest->rewards.currencyAmount->text = ShortNumber(burst);
  if (chest->rewards.bestItemName)
    chest->rewards.bestItemName->text =
        draw.prize == Prize::Skin ? game_.skinToWin().name : Orvanta::getLocalizedString("coinPouch");
  // The big-reward panel takes precedence, even on the last key: ClaimSequence brings up the end
  // buttons later. Any already started by an overlapping chest are stopped, so they don't appear
  // over the panel.
  if (draw.bigReward) {
    StopSequence(endButtons_);
    StartSequence(BigRewardSequence(draw.prize));
  } else if (last) {
    ShowEndButtons(false);
    Show(chooseChest, false);
  }
  if (currency) {
    co_await WaitSeconds{0.3f};
    RectTransform* from = chest->gameObject().GetComponent<RectTransform>();
    // Without a currency display there is no flight, so the amount is landed directly.
    if (CurrencyUI* display = CurrencyUI::Current())
      display->PlayCurrencyAnimation(type, burst, from, false, -20.0f, false);
    else
      Wallet::Land(type, burst);
  }
  // Asks again rather than using the earlier value, because other chests may have been opened
  // during the waits.
  if (game_.HasKeys()) StartAttention(4.0f);
}

Sequence ChestGameScreen::BigRewardSequence(ChestPrizeType prize) {
  // Locks the grid for the half second before the panel appears, so no further chest opens in
  // between. There is no wait between unlocking and showing the panel.
  canOpenChests = false;
  co_await WaitSeconds{0.5f};
  canOpenChests = true;
  EconomySound::Play(&Sounds::chestGameGetBigReward);
  Show(bigReward, true);
  if (bigRewardAnimator) bigRewardAnimator->animator().Play(APPEAR_STATE);
  Show(claimButton, true);
  if (prize == Prize::Skin) {
    if (bigRewardPreview) bigRewardPreview->text = game_.skinToWin().name;
    // The flag is passed inverted: true for a skin that is not a character skin. WearOnPlayer in
    // ClaimSequence takes characterSkin as it is.
    if (bigRewardModelView)
      EconomyCatalog::Current().ShowUiModel(game_.skinToWin().name, *bigRewardModelView, bigRewardStandIn,
                                            !game_.skinToWin().characterSkin);
    Show(bigRewardCurrency, false);
    Show(bigRewardHeader, true);
    // Zero tells ClaimSequence that there are no coins to pay, as the skin was already unlocked in
    // PrizeSequence.
    coinsWonAmount = 0.0;
  } else {
    if (bigRewardPreview) bigRewardPreview->text = Orvanta::getLocalizedString("coinPouch");
    Show(bigRewardCurrency, true);
    Show(bigRewardHeader, false);
    // Only stored and shown here; the coins are paid when the player claims them.
    coinsWonAmount = ChestGame::BigCoinAmount();
    if (bigRewardCurrencyText) bigRewardCurrencyText->text = ShortNumber(coinsWonAmount);
  }
}

void ChestGameScreen::ClaimRewardButton() {
  // Hidden first, so a double tap cannot start two claims.
  Show(claimButton, false);
  GameUILinks::Current().ClickFeedback();
  StartSequence(ClaimSequence());
}

// Pays the coin pouch if there is one, puts on a won skin, closes the panel, then either returns
// to the grid or ends the try.
Sequence ChestGameScreen::ClaimSequence() {
  if (coinsWonAmount > 0.0) {
    const int whole = ChestGame::PayCoins(coinsWonAmount);
    // Cleared straight after paying and before any wait, so the same amount cannot be paid again.
    coinsWonAmount = 0.0;
    if (CurrencyUI* display = CurrencyUI::Current())
      display->PlayCurrencyAnimation(Type::Coins, whole, bigRewardPreviewRect, false, -60.0f, false);
    else
      Wallet::Land(Type::Coins, whole);
    // Holds the panel while the coins fly, longer for more coins but capped at 40. Ten coins give
    // 10 * 0.035 + 2 = 2.35 seconds; 40 or more give 3.4.
    co_await WaitSeconds{std::min(whole, 40) * 0.035f + 2.0f};
  }
  // The skin is worn only if it was actually won; having one on offer is not enough, since the
  // round can end without it.
  if (game_.skinToWin().name.size() > 0 && game_.mainPrizeReceived() && game_.hasSkinToWin())
    EconomyCatalog::Current().WearOnPlayer(game_.skinToWin().name, game_.skinToWin().characterSkin);
  // The panel shrinks away before it goes.
  if (bigRewardAnimator && bigRewardAnimator->animator().HasParameter(CLOSE_TRIGGER)) {
    Trigger(bigRewardAnimator, CLOSE_TRIGGER);
    // Lasts as long as the closing clip; hiding the panel sooner would cut it off. A controller
    // without the trigger skips the wait altogether.
    co_await WaitSeconds{BIG_REWARD_CLOSE_SECONDS};
  }
  Show(bigReward, false);
  // With keys left the player goes back to the grid, so no end button may appear. Otherwise they
  // come up without the usual delay.
  if (game_.HasKeys()) {
    StopSequence(endButtons_);
  } else {
    ShowEndButtons(true);
    Show(chooseChest, false);
  }
}

// An earlier run may still be waiting to show a button, so it is stopped before the new one
// starts.
void ChestGameScreen::ShowEndButtons(bool afterClaim) {
  StopSequence(endButtons_);
  endButtons_ = StartSequence(EndButtonsSequence(afterClaim));
}

// Hides all three buttons, then offers either more keys or a plain continue. Without a claim it
// first waits 2.5 seconds, so the last prize can be seen.
Sequence ChestGameScreen::EndButtonsSequence(bool afterClaim) {
  Show(moreKeysButton, false);
  Show(noThanksButton, false);
  Show(continueButton, false);
  if (!afterClaim) co_await WaitSeconds{2.5f};
  // More keys are of use only while a chest is still closed. After nine chests have been opened
  // the continue button appears, whatever CanGetMoreKeys says.
  const bool closedLeft =
      std::any_of(chestButtons.begin(), chestButtons.end(), [](const ChestButton* c) { return !c->opened; });
  if (closedLeft && game_.CanGetMoreKeys()) {
    Show(moreKeysButton, true);  // it takes presses once an ad is there
    // The way to decline appears later than the offer, after a delay set in the game config.
    co_await WaitSeconds{Orvanta::gameConfig().noThanksButtonTimeout};
    Show(noThanksButton, true);
  } else {
    Show(continueButton, true);
  }
}

void ChestGameScreen::MoreKeysAdButton() {
  GameUILinks::Current().ClickFeedback();
  // The first callback switches the buttons while the ad flow runs: on false the ad button is held
  // and declining is blocked, on true only declining is restored. The second handles a watched ad
  // and grants the keys; the third handles one that was not.
  adFlow_.Show(MORE_KEYS_PLACE,
               {[this](bool on) {
                  if (moreKeysButton && !on) moreKeysButton->Hold();
                  if (noThanksButton) noThanksButton->interactable = on;
                },
                [this] {
                  if (noThanksButton) noThanksButton->interactable = true;
                  StartSequence(GetKeysSequence());
                },
                [this] {
                  // Not watched: the button asks again for an ad, after its wait.
                  if (moreKeysButton && moreKeysButton->gameObject().activeInHierarchy()) moreKeysButton->CheckAd(false);
                }});
}

// Starts another try on the same grid: opened chests stay open and only the keys are renewed.
Sequence ChestGameScreen::GetKeysSequence() {
  // EndButtonsSequence may still be waiting to show the decline button, which would otherwise pop
  // up during the new try.
  StopSequence(endButtons_);
  // The keys count from here on, so chests can be opened while the slots are still lighting up.
  game_.GetKeys();
  Show(moreKeysButton, false);
  Show(noThanksButton, false);
  Show(chooseChest, true);
  for (KeyIndicator* slot : keyIndicators) {
    slot->SetActive();
    co_await WaitSeconds{keyDelay};
  }
  StartAttention(0.0f);
}

// Receives the clip events of the chests, hints, grid and panels alike. Names must match exactly,
// and unknown ones are ignored.
void ChestGameScreen::OnClipEvent(std::string_view name) {
  if (name == "ChestJumpEvent") ChestJumpEvent();
  if (name == "ChestLandEvent") ChestLandEvent();
  if (name == "BigChestLandEvent") BigChestLandEvent();
  if (name == "BigChestAppearEvent") BigChestAppearEvent();
  if (name == "FastSwishEvent") FastSwishEvent();
  if (name == "AwaySwishEvent") AwaySwishEvent();
}

void ChestGameScreen::ChestJumpEvent() { EconomySound::Play(&Sounds::chestJump); }
void ChestGameScreen::ChestLandEvent() { EconomySound::Play(&Sounds::chestLand); }
void ChestGameScreen::BigChestLandEvent() { EconomySound::Play(&Sounds::bigChestOpen); }
void ChestGameScreen::BigChestAppearEvent() { EconomySound::Play(&Sounds::chestGameScreenOpen); }
void ChestGameScreen::FastSwishEvent() { EconomySound::Play(&Sounds::fastSwish); }
void ChestGameScreen::AwaySwishEvent() { EconomySound::Play(&Sounds::awaySwish); }

// Takes both buttons away before leaving, so the ad cannot be started on the way out.
void ChestGameScreen::NoThanksButton() {
  Show(moreKeysButton, false);
  Show(noThanksButton, false);
  Leave();
}

void ChestGameScreen::ContinueButton() { Leave(); }

// The common exit for both buttons. The flag lets only the first press through until Open clears
// it. The save is written before the scene restart, so the round's prizes are stored by then.
void ChestGameScreen::Leave() {
  if (leaving_) return;
  leaving_ = true;
  GameUILinks::Current().ClickFeedback();
  Var::gameSaveData().Save();
  // Without game logic the restart is skipped, but the save and the interstitial still go ahead.
  if (The::gameLogic) The::gameLogic->RestartScene(0.75f);
  Orvanta::showInterstitial(CONTINUE_PLACE);
}

}  // namespace velora
