/*
 * Builds the currency counters and the row of upgrade buttons, and registers them with the other
 * economy screens as parts of the UI root. Register hands UiRootParts a name, an order value and a
 * builder for each part; the builder gets the root it should fill. The currency builder creates
 * the widgets first and stores them in CurrencyUI's fields, through which that component later
 * writes amounts and finds the icons' targets.
 */
#include "game/economy/economy_screens.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/the.hpp"
#include "game/economy/chest_game_screen.hpp"
#include "game/economy/coin_add_effect.hpp"
#include "game/economy/currency_ui.hpp"
#include "game/economy/economy_bot.hpp"
#include "game/economy/keys_ui.hpp"
#include "game/economy/level_complete_screen.hpp"
#include "game/economy/reward_pop_up.hpp"
#include "game/economy/upgrade_button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/ui_animator.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/screens/screen_widgets.hpp"
#include "game/screens/ui_animations.hpp"
#include "game/screens/ui_root_parts.hpp"
#include "game/screens/ui_theme.hpp"
#include "game/ui/game_ui.hpp"
#include "game/ui/main_menu.hpp"

namespace velora {
namespace {

void BuildCurrencyDisplay(RectTransform& root) {
  const UiTheme& theme = UiTheme::Get();
  // Pinned to the top right corner; the negative offsets move it inward by the safe area.
  RectTransform& display = ScreenWidgets::Pinned(root, "CurrencyUI", Vec2(1.0f, 1.0f), Vec2(360.0f, 240.0f),
                                                 Vec2(-theme.safeArea.side, -theme.safeArea.top));
  display.gameObject().AddComponent<CanvasGroup>();
  UiAnimator& animator = display.gameObject().AddComponent<UiAnimator>(UiAnimations::Get("CurrencyDisplay"));
  // The component exists before its fields are filled. Its methods check the pointers, so a
  // refresh in between is harmless to the texts but still caches the amounts.
  CurrencyUI& currency = display.gameObject().AddComponent<CurrencyUI>();
  currency.animator = &animator;
  // Sits on the root, so switching the currency display off does not stop it.
  root.gameObject().AddComponent<CoinAddEffect>();
  // Flying icons become children of the root, not of the display, since they start anywhere on
  // screen and should not vanish with the counters.
  currency.iconLayer = &root;
  // Builds one counter and hands its text and icon rect back through the reference parameters. The
  // returned object is the whole pill, which CurrencyUI switches on and off.
  auto counter = [&display](const char* name, const char* icon, float y, UiText*& text, RectTransform*& iconRect) {
    UiImage& pill = ScreenWidgets::Rounded(display, name, UiTheme::Get().colors.barBack, 50.0f);
    RectTransform& rect = *pill.gameObject().GetComponent<RectTransform>();
    rect.Pin(Vec2(1.0f, 1.0f), Vec2(340.0f, 100.0f), Vec2(0.0f, y));
    UiImage& image = ScreenWidgets::Icon(rect, "Icon", icon);
    iconRect = image.gameObject().GetComponent<RectTransform>();
    iconRect->Pin(Vec2(0.0f, 0.5f), Vec2(84.0f), Vec2(14.0f, 0.0f));
    text = &ScreenWidgets::Label(rect, "Amount", "0", 64.0f, TextAnchor::MiddleRight);
    text->gameObject().GetComponent<RectTransform>()->Pin(Vec2(1.0f, 0.5f), Vec2(220.0f, 90.0f), Vec2(-28.0f, 0.0f));
    return &pill.gameObject();
  };
  currency.coinsObject = counter("Coins", "coin", 0.0f, currency.coinsText, currency.coinIconTransform);
  // 120 units below the coins: the pills are 100 high, which leaves a gap of 20.
  currency.gemsObject = counter("Gems", "gem", -120.0f, currency.gemsText, currency.gemIconTransform);

  // A sibling of the display rather than a child, so it can stay up while the normal counters'
  // object is off.
  UiImage& bonus = ScreenWidgets::Rounded(root, "BonusCurrency", theme.colors.barBack, 64.0f);
  RectTransform& bonusRect = *bonus.gameObject().GetComponent<RectTransform>();
  bonusRect.Pin(Vec2(0.5f, 1.0f), Vec2(520.0f, 150.0f), Vec2(0.0f, -theme.safeArea.top - 40.0f));
  ScreenWidgets::Icon(bonusRect, "Icon", "coin").gameObject().GetComponent<RectTransform>()->Pin(
      Vec2(0.0f, 0.5f), Vec2(120.0f), Vec2(20.0f, 0.0f));
  currency.bonusCurrencyText = &ScreenWidgets::Label(bonusRect, "Amount", "0", 96.0f, TextAnchor::MiddleCenter);
  currency.bonusCurrencyText->gameObject().GetComponent<RectTransform>()->Pin(Vec2(0.5f), Vec2(340.0f, 140.0f),
                                                                              Vec2(60.0f, 0.0f));
  currency.bonusCurrencyTransform = &bonus.gameObject();
  // Stays hidden until ShowBonusCurrency.
  currency.bonusCurrencyTransform->SetActive(false);
  // Needed now that the texts are set: an earlier refresh may have cached the amounts without a
  // text to write, and LateUpdate would then see no change and leave the "0" standing.
  currency.Refresh();
}

// Needs the main menu under the root already; without it no buttons are made.
void BuildUpgradeButtons(RectTransform& root) {
  MainMenu* menu = root.gameObject().GetComponentInChildren<MainMenu>(true);
  if (!menu) return;
  RectTransform* menuRect = menu->gameObject().GetComponent<RectTransform>();
  if (!menuRect) return;
  // A row just above the banner's margin: the parked vehicle stands in the view above it.
  const float bottom = UiTheme::Get().safeArea.bottom + 24.0f;
  const UpgradeButton::UpgradeType types[] = {UpgradeButton::UpgradeType::Speed, UpgradeButton::UpgradeType::CoinBonus,
                                              UpgradeButton::UpgradeType::StartBoost};
  for (int i = 0; i < 3; ++i) {
    // The index is centred on the middle button, giving x offsets of -330, 0 and 330 from the
    // bottom centre.
    UpgradeButton& button = UpgradeButton::Build(*menuRect, types[i], Vec2(0.5f, 0.0f), Vec2((i - 1) * 330.0f, bottom));
    // The menu keeps a pointer to each button, in the order of the types above.
    menu->upgradeButtons.push_back(&button);
  }
}

}  // namespace

void EconomyScreens::Register() {
  // The counters and the keys over every screen: rewards fly into them from any of them.
  UiRootParts::Add("currency display", ORDER + 30, [](RectTransform& root) { BuildCurrencyDisplay(root); });
  UiRootParts::Add("keys display", ORDER + 30, [](RectTransform& root) { KeysUI::Build(root); });
  UiRootParts::Add("level complete screen", ORDER, [](RectTransform& root) { LevelCompleteScreen::Build(root); });
  UiRootParts::Add("chest game screen", ORDER, [](RectTransform& root) { ChestGameScreen::Build(root); });
  // A higher order than the level complete and chest game screens, which can be open when a reward
  // pops up.
  UiRootParts::Add("reward pop-up", ORDER + 10, [](RectTransform& root) { RewardPopUp::Build(root); });
  // The builder looks for MainMenu under the root, so the menu has to be built before this part
  // runs.
  UiRootParts::Add("upgrade buttons", ORDER + 20, [](RectTransform& root) { BuildUpgradeButtons(root); });
}

}  // namespace velora
