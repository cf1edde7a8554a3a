/*
 * Builds the upgrade cards of the main menu, draws their state and handles their taps. Prices,
 * percentages and purchases come from Upgrades; a card keeps only its type, its widgets and the
 * flag for an ad offer. CheckIsAdButton updates that flag and Refresh draws the card from it.
 * Click then either plays a rewarded ad for a free level or tries to buy one with coins. Both
 * successful paths end in RefreshAll, because a change on one card can alter what the others can
 * afford or offer.
 */
#include "game/economy/upgrade_button.hpp"

#include <algorithm>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/time.hpp"
#include "engine/core/random.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_animator.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "engine/ui/canvas_group.hpp"
#include "game/screens/ui_animations.hpp"
#include "game/core/var.hpp"
#include "game/economy/economy_sound.hpp"
#include "game/economy/economy_random.hpp"
#include "game/economy/number_format.hpp"
#include "game/economy/rewarded_ad_flow.hpp"
#include "game/economy/upgrades.hpp"
#include "game/screens/game_ui_links.hpp"
#include "game/screens/screen_widgets.hpp"
#include "game/screens/ui_theme.hpp"
#include "game/services/orvanta.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/ui/main_menu.hpp"
#include "engine/scene/scene.hpp"

namespace velora {
namespace {

// The upgrade buttons of the running scene.
std::vector<UpgradeButton*> Buttons() {
  // The scene is reached through the game logic, so without it there are no buttons to find and
  // callers loop over nothing.
  if (!The::gameLogic) return {};
  return The::gameLogic->scene().FindObjectsOfType<UpgradeButton>(false);
}

const char* IconOf(UpgradeButton::UpgradeType type) {
  switch (type) {
    case UpgradeButton::UpgradeType::CoinBonus: return "coin";
    case UpgradeButton::UpgradeType::StartBoost: return "star";
    // Speed leaves the switch and shares the trophy with any value not listed.
    case UpgradeButton::UpgradeType::Speed: break;
  }
  return "trophy";
}

}  // namespace

const int UpgradeButton::POP_TRIGGER = Animator::StringToHash("Pop");
const int UpgradeButton::PULSATE_TRIGGER = Animator::StringToHash("Pulsate");
const int UpgradeButton::IDLE_TRIGGER = Animator::StringToHash("Idle");
const int UpgradeButton::PRESSED_TRIGGER = Animator::StringToHash("Pressed");
const int UpgradeButton::BURST_STATE = Animator::StringToHash("Burst");

// Creates the whole card in code and stores its parts in the public fields. The text it shows for
// the title, percentage and price is provisional until Setup and Refresh fill it in.
UpgradeButton& UpgradeButton::Build(RectTransform& parent, UpgradeType type, const Vec2& anchor, const Vec2& offset) {
  const UiTheme& theme = UiTheme::Get();
  // Low, so that the row under the parked vehicle leaves it in view on a 9:16 phone.
  const Vec2 size(300.0f, 250.0f);
  // Indexed by the enum's number, so the names must stay in the order of UpgradeType, and a new
  // kind needs a name here or the lookup reads past the end.
  const char* names[] = {"SpeedUpgradeButton", "CoinBonusUpgradeButton", "StartBoostUpgradeButton"};
  RectTransform& rect = ScreenWidgets::Pinned(parent, names[static_cast<int>(type)], anchor, size, offset);
  UpgradeButton& upgrade = rect.gameObject().AddComponent<UpgradeButton>();
  upgrade.type = type;
  upgrade.textColors.normalPercentColor = Vec4(1.0f);
  upgrade.textColors.adPercentColor = Vec4(1.0f, 0.95f, 0.6f, 1.0f);
  upgrade.textColors.noCoinsColor = theme.colors.warning;
  // The tap handler keeps this plain pointer; the button is a child of the card it points to.
  UpgradeButton* self = &upgrade;
  UiButton& button = ScreenWidgets::Button(rect, "Button", ScreenWidgets::Style::Primary, "", [self] { self->Click(); });
  RectOf(button).Stretch();
  upgrade.button = &button;
  upgrade.backgroundImage = button.gameObject().GetComponent<UiImage>();
  RectTransform& face = ScreenWidgets::Face(button);
  upgrade.titleText = &ScreenWidgets::Label(face, "Title", "", 40.0f);
  RectOf(*upgrade.titleText).Pin(Vec2(0.5f, 1.0f), Vec2(290.0f, 60.0f), Vec2(0.0f, -10.0f));
  // The icon beside the percentage, in the row under the title.
  RectOf(ScreenWidgets::Icon(face, "Icon", IconOf(type))).Pin(Vec2(0.5f, 1.0f), Vec2(72.0f), Vec2(-80.0f, -76.0f));
  upgrade.percentageText = &ScreenWidgets::Label(face, "Percentage", "10%", 56.0f);
  RectOf(*upgrade.percentageText).Pin(Vec2(0.5f, 0.0f), Vec2(180.0f, 70.0f), Vec2(36.0f, 98.0f));
  RectTransform& normal = ScreenWidgets::Pinned(face, "NormalContent", Vec2(0.5f, 0.0f), Vec2(290.0f, 80.0f),
                                                Vec2(0.0f, 8.0f));
  upgrade.normalContent = &normal.gameObject();
  upgrade.currencyIcon = &ScreenWidgets::Icon(normal, "Coin", "coin");
  RectOf(*upgrade.currencyIcon).Pin(Vec2(0.0f, 0.5f), Vec2(60.0f), Vec2(40.0f, 0.0f));
  upgrade.priceText = &ScreenWidgets::Label(normal, "Price", "200", 48.0f, TextAnchor::MiddleLeft);
  RectOf(*upgrade.priceText).Pin(Vec2(0.0f, 0.5f), Vec2(190.0f, 70.0f), Vec2(104.0f, 0.0f));
  // Takes the same place and size as NormalContent, so only one of the two may be visible. Refresh
  // switches them in opposite directions.
  RectTransform& ad = ScreenWidgets::Pinned(face, "AdContent", Vec2(0.5f, 0.0f), Vec2(290.0f, 80.0f), Vec2(0.0f, 8.0f));
  upgrade.adContent = &ad.gameObject();
  RectOf(ScreenWidgets::Icon(ad, "Play", "play")).Pin(Vec2(0.0f, 0.5f), Vec2(60.0f), Vec2(40.0f, 0.0f));
  ScreenWidgets::Label(ad, "Free", Orvanta::getLocalizedString("free"), 48.0f, TextAnchor::MiddleLeft)
      .gameObject().GetComponent<RectTransform>()->Pin(Vec2(0.0f, 0.5f), Vec2(190.0f, 70.0f), Vec2(104.0f, 0.0f));
  UiImage& badge = ScreenWidgets::Rounded(rect, "Attention", theme.colors.warning, 28.0f);
  RectOf(badge).Pin(Vec2(1.0f, 1.0f), Vec2(56.0f), Vec2(10.0f, 10.0f));
  // The badge overlaps the button's corner and must not take taps meant for it; the ring below is
  // set the same way.
  badge.raycastTarget = false;
  upgrade.attentionObject = &badge.gameObject();
  upgrade.notEnoughText = &ScreenWidgets::Label(rect, "NotEnough", Orvanta::getLocalizedString("notEnough"), 40.0f,
                                                TextAnchor::MiddleCenter, ScreenWidgets::Backdrop::World,
                                                theme.colors.warning);
  RectOf(*upgrade.notEnoughText).Pin(Vec2(0.5f, 1.0f), Vec2(320.0f, 60.0f), Vec2(0.0f, 56.0f));
  upgrade.notEnoughText->gameObject().AddComponent<CanvasGroup>();
  upgrade.notEnoughCoinsAnimator =
      &upgrade.notEnoughText->gameObject().AddComponent<UiAnimator>(UiAnimations::Get("NotEnoughCoins"));
  // Hidden until a refused purchase; NotEnoughSequence shows it and hides it again.
  upgrade.notEnoughText->gameObject().SetActive(false);
  // A ring that flashes out of the card as it goes up a level.
  UiImage& ring = ScreenWidgets::Rounded(rect, "UpgradeEffect", Vec4(1.0f, 1.0f, 1.0f, 0.8f), 60.0f);
  ring.raycastTarget = false;
  RectOf(ring).Stretch(-10.0f);
  ring.gameObject().AddComponent<CanvasGroup>();
  upgrade.upgradeEffectAnimator = &ring.gameObject().AddComponent<UiAnimator>(UiAnimations::Get("UpgradeEffect"));
  upgrade.buttonUpgradeEffect = &ring.gameObject();
  ring.gameObject().SetActive(false);
  // This animator sits on the card's root, so its clips are separate from those of the ring and
  // the message.
  upgrade.buttonAnimator = &rect.gameObject().AddComponent<UiAnimator>(UiAnimations::Get("UpgradeButton"));
  return upgrade;
}

// Static, so it also serves ad callbacks that hold no button. Without a main menu it refreshes the
// cards one by one.
void UpgradeButton::RefreshAll() {
  // The main menu refreshes its buttons and its attention state together.
  if (MainMenu* menu = MenuScreen::FindMenuScreen<MainMenu>()) {
    menu->RefreshUpgradeButtons();
    return;
  }
  for (UpgradeButton* upgrade : Buttons()) upgrade->Refresh();
}

// The title is set only here, so a change of language needs another Setup. The badge is hidden
// first, and Refresh brings it back if an ad offer stands.
void UpgradeButton::Setup() {
  Show(buttonUpgradeEffect, false);
  if (titleText) titleText->text = Orvanta::getLocalizedString(Upgrades::TitleKey(type));
  Show(attentionObject, false);
  Refresh();
}

// Redraws the card from the current balance and offer flag and can be repeated at will. An ad
// offer takes precedence over the price: a card with an offer gets the rewarded style even when
// the coins would not suffice.
void UpgradeButton::Refresh() {
  const bool affordable = Upgrades::Affordable(type);
  const UiTheme::Colors& colors = UiTheme::Get().colors;
  if (percentageText) percentageText->text = ShortNumber(Upgrades::Percentage(type)) + "%";
  // Shortened to keep it within its label: a price of 1200 reads 1.2K.
  if (priceText) priceText->text = ShortNumber(Upgrades::NextPrice(type));
  Show(normalContent, !upgradeForAd_);
  Show(adContent, upgradeForAd_);
  Show(attentionObject, upgradeForAd_);
  // Stays on even when the price cannot be paid, since the tap must reach Click for the player to
  // be told. It also gives back buttons that were switched off for an ad.
  if (button) button->interactable = true;
  const ScreenWidgets::Style style = upgradeForAd_ ? ScreenWidgets::Style::Rewarded
                                     : affordable ? ScreenWidgets::Style::Primary
                                                  : ScreenWidgets::Style::Disabled;
  // Opaque even when it cannot be paid: the card stands over the start hint.
  auto opaque = [](Vec4 c) { return Vec4(Vec3(c), 1.0f); };
  if (backgroundImage) backgroundImage->color = opaque(ScreenWidgets::EdgeColor(style));
  if (button)
    if (UiImage* face = ScreenWidgets::Face(*button).gameObject().GetComponent<UiImage>())
      face->color = opaque(ScreenWidgets::FaceColor(style));
  if (currencyIcon) currencyIcon->color = affordable ? Vec4(1.0f) : Vec4(0.6f, 0.6f, 0.6f, 1.0f);
  // When the coins do not suffice the percentage stays white; the warning colour goes to the price
  // alone.
  if (percentageText)
    percentageText->color = upgradeForAd_ ? textColors.adPercentColor
                            : affordable  ? textColors.normalPercentColor
                                          : Vec4(1.0f);
  if (priceText) priceText->color = affordable || upgradeForAd_ ? Vec4(1.0f) : textColors.noCoinsColor;
  // The other trigger is dropped, so a stale one cannot fire later.
  if (buttonAnimator) buttonAnimator->animator().ResetTrigger(upgradeForAd_ ? IDLE_TRIGGER : PULSATE_TRIGGER);
  Trigger(buttonAnimator, upgradeForAd_ ? PULSATE_TRIGGER : IDLE_TRIGGER);
  (void)colors;
}

// Upgrades decides whether this type carries the offer, asking through the callback whether an ad
// is available at a place. The card is not redrawn here; Refresh does that.
void UpgradeButton::CheckIsAdButton() {
  Upgrades::CheckIsAdButton(type, upgradeForAd_, [](const std::string& place) { return Orvanta::isRewardedAvailable(place); },
                            EconomyRandom::Get());
}

// An ad offer wins over buying, even when the coins would suffice.
void UpgradeButton::Click() {
  GameUILinks::Current().ClickFeedback();
  if (upgradeForAd_) {
    Upgrades::WithdrawAdOffer(upgradeForAd_);
    // Copied so that the grant hook needs no pointer to this button. The hooks look the buttons up
    // again when they run, and so work on those present then.
    const UpgradeType upgraded = type;
    adFlow_.Show(Upgrades::AdPlace(type), {[](bool on) {
                                              // Switches off the buttons of all the cards found,
                                              // so no other upgrade can be bought while the ad
                                              // plays.
                                              for (UpgradeButton* b : Buttons())
                                                if (b->button) b->button->interactable = on;
                                            },
                                            [upgraded] {
                                              // The level must rise before the refresh, or the
                                              // cards would show the old percentage and price. The
                                              // refresh also makes the buttons usable again, which
                                              // the ad flow leaves to this hook.
                                              Upgrades::FreeUpgrade(upgraded);
                                              for (UpgradeButton* b : Buttons())
                                                if (b->type == upgraded) b->PlayUpgradeEffect();
                                              RefreshAll();
                                            },
                                            [] { RefreshAll(); }});
    return;
  }
  // TryUpgrade does the buying itself. Any result other than Upgraded falls through to the refusal
  // below.
  if (Upgrades::TryUpgrade(type) == Upgrades::Purchase::Upgraded) {
    Trigger(buttonAnimator, PRESSED_TRIGGER);
    EconomySound::Play(&Sounds::upgrade);
    Upgrade();
    return;
  }
  // Not enough coins: nothing changes, the player is told.
  Trigger(notEnoughCoinsAnimator, POP_TRIGGER);
  EconomySound::Play(&Sounds::notEnoughCoins);
  // The earlier countdown must be stopped or it would cut the new message short. With taps at 0
  // and 1.0 seconds the text stays until 2.2; otherwise the first countdown would hide it at 1.2.
  StopSequence(notEnough_);
  notEnough_ = StartSequence(NotEnoughSequence());
}

// Runs after a paid purchase. The refresh covers the other cards too, since the coins just spent
// may put their prices out of reach.
void UpgradeButton::Upgrade() {
  PlayUpgradeEffect();
  RefreshAll();
}

void UpgradeButton::PlayUpgradeEffect() {
  if (!buttonUpgradeEffect) return;
  // Played from its start whether or not the last one is still flashing.
  buttonUpgradeEffect->SetActive(true);
  // The ring is activated first because its animator sits on the same object. Playing the state
  // directly restarts the clip, and ApplyPose puts its first pose on the ring at once.
  if (upgradeEffectAnimator) {
    upgradeEffectAnimator->animator().Play(BURST_STATE);
    upgradeEffectAnimator->ApplyPose();
  }
}

// Counts in real time, so the message lasts 1.2 seconds whatever the game's time scale.
Sequence UpgradeButton::NotEnoughSequence() {
  if (notEnoughText) notEnoughText->gameObject().SetActive(true);
  co_await WaitRealtime{NOT_ENOUGH_SECONDS};
  if (notEnoughText) notEnoughText->gameObject().SetActive(false);
}

// Reads the text's own active flag, so it does not tell whether a parent is hidden.
bool UpgradeButton::notEnoughShown() const { return notEnoughText && notEnoughText->gameObject().activeSelf(); }

}  // namespace velora
