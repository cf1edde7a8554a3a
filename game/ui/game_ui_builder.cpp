#include "game/ui/game_ui_builder.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_animator.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/screens/game_ui_links.hpp"
#include "game/screens/interactivity_blocker.hpp"
#include "game/screens/localized_label.hpp"
#include "game/screens/screen_widgets.hpp"
#include "game/screens/ui_animations.hpp"
#include "game/screens/ui_root_parts.hpp"
#include "game/screens/ui_theme.hpp"
#include "game/services/orvanta.hpp"
#include "game/ui/environment_progression_view.hpp"
#include "game/ui/game_over_screen.hpp"
#include "game/world/environment_progression_hud_ui.hpp"
#include "game/ui/game_ui.hpp"
#include "game/ui/hud_ui.hpp"
#include "game/ui/in_game_screen.hpp"
#include "game/ui/main_menu.hpp"

namespace velora {
namespace {

using W = ScreenWidgets;

// Anchors, in fractions of the parent.
const Vec2 TOP_LEFT(0.0f, 1.0f);
const Vec2 TOP(0.5f, 1.0f);
const Vec2 TOP_RIGHT(1.0f, 1.0f);
const Vec2 CENTER(0.5f, 0.5f);
const Vec2 BOTTOM(0.5f, 0.0f);
constexpr float START_HINT_HEIGHT = 0.54f;  // of the screen, from the bottom
// The currency counters' two rows under the top margin (coins, then gems) and a gap.
constexpr float COUNTERS_HEIGHT = 240.0f;


}  // namespace

GameUI& GameUIBuilder::Build(Scene& scene) {
  const UiTheme& theme = UiTheme::Get();
  GameObject& object = scene.CreateGameObject("GameUI");
  RectTransform& root = object.AddComponent<RectTransform>().Stretch();
  Canvas& canvas = object.AddComponent<Canvas>();
  canvas.sortingOrder = SORTING_ORDER;

  // The root's links are filled as the parts are built, before the root itself wakes up.
  GameUI prototype;
  prototype.canvas = &canvas;
  prototype.canvasRect = &root;

  BuildHud(root, prototype);

  // The environment progress (kept as data by the world's choice) under the HUD's bar, and
  // below the currency counters' second row, which its title would touch on a narrow canvas.
  RectTransform& progress = W::Pinned(root, "EnvironmentProgress", TOP, Vec2(900.0f, 200.0f),
                                      Vec2(0.0f, -theme.safeArea.top - COUNTERS_HEIGHT));
  EnvironmentProgressionHudUI& data = progress.gameObject().AddComponent<EnvironmentProgressionHudUI>();
  EnvironmentProgressionView& view = progress.gameObject().AddComponent<EnvironmentProgressionView>();
  view.data = &data;
  view.title = &W::Label(W::Pinned(progress, "Title", TOP, Vec2(900.0f, 90.0f)), "Text", "", theme.type.heading,
                         TextAnchor::MiddleCenter, W::Backdrop::World);
  prototype.environmentProgressionHud = &data;

  RectTransform& screens = W::Rect(root, "Screens");
  BuildMainMenu(screens);
  BuildInGameScreen(screens);
  BuildGameOverScreen(screens);
  UiRootParts::BuildAll(screens);

  // The currency display (top right, below the notch); the economy's counters go in it.
  RectTransform& currency = W::Pinned(root, "Currency", TOP_RIGHT, Vec2(520.0f, 150.0f),
                                      Vec2(-theme.safeArea.side, -theme.safeArea.top));
  currency.gameObject().AddComponent<CanvasGroup>();
  prototype.currencyAnimator = &currency.gameObject().AddComponent<UiAnimator>(UiAnimations::Get("CurrencyDisplay"));
  prototype.currencyObject = &currency.gameObject();
  RectTransform& keys = W::Pinned(root, "Keys", TOP_RIGHT, Vec2(360.0f, 120.0f),
                                  Vec2(-theme.safeArea.side, -theme.safeArea.top - 170.0f));
  prototype.keys = &keys.gameObject();

  // The in-race hint: how to steer, fading out as the race starts.
  RectTransform& hint = W::Pinned(root, "InGameTutorial", BOTTOM, Vec2(900.0f, 140.0f),
                                  Vec2(0.0f, theme.safeArea.bottom + 420.0f));
  prototype.inGameTutorial = &hint.gameObject().AddComponent<CanvasGroup>();
  LocalizedLabel::Attach(W::Label(hint, "Text", "", theme.type.heading, TextAnchor::MiddleCenter, W::Backdrop::World),
                         "swipeToSteer");
  hint.gameObject().SetActive(false);

  // Over everything while a flow must not be interrupted.
  RectTransform& blockerRect = W::Rect(root, "InteractivityBlocker");
  UiImage& blockerImage = blockerRect.gameObject().AddComponent<UiImage>();
  blockerImage.color = Vec4(Vec3(theme.colors.fade), 0.5f);
  InteractivityBlocker& blocker = blockerRect.gameObject().AddComponent<InteractivityBlocker>();
  blocker.blockerImage = &blockerImage;
  blocker.blockerText = &W::Label(blockerRect, "Text", "", theme.type.heading, TextAnchor::MiddleCenter,
                                  W::Backdrop::World);
  blockerRect.gameObject().SetActive(false);
  prototype.interactivityBlocker = &blocker;

  // The scene fade: covered as the level comes up, cleared by "OpenGame".
  RectTransform& fade = W::Rect(root, "Fade");
  UiImage& fadeImage = fade.gameObject().AddComponent<UiImage>();
  fadeImage.color = theme.colors.fade;
  fadeImage.raycastTarget = false;
  fade.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
  prototype.fadeAnimator = &fade.gameObject().AddComponent<UiAnimator>(UiAnimations::Get("GameFade"));

  return object.AddComponent<GameUI>(prototype);
}

void GameUIBuilder::BuildHud(RectTransform& root, GameUI& ui) {
  const UiTheme& theme = UiTheme::Get();
  RectTransform& hudRect = W::Rect(root, "HUD");
  HudUI& hud = hudRect.gameObject().AddComponent<HudUI>();
  ui.hud = &hud;

  // The race progress along the top, the level number in a badge at its left end.
  RectTransform& bar = W::Pinned(hudRect, "ProgressBar", TOP, Vec2(720.0f, 120.0f), Vec2(0.0f, -theme.safeArea.top));
  hud.progressBarObject = &bar.gameObject();
  RectTransform& track = W::Pinned(bar, "Track", Vec2(0.5f, 0.5f), Vec2(600.0f, 52.0f), Vec2(40.0f, 0.0f));
  hud.progressBar = &W::Bar(track, "Bar", theme.colors.barBack, theme.colors.barFill);
  hud.progressBar->fillAmount = 0.0f;
  UiImage& badge = W::Rounded(bar, "LevelBadge", theme.colors.secondary, 60.0f);
  RectOf(badge).Pin(Vec2(0.0f, 0.5f), Vec2(120.0f, 120.0f));
  badge.raycastTarget = false;
  hud.levelText = &W::Label(RectOf(badge), "Level", "1", theme.type.heading);
  hud.levelText->wrap = false;

  // The place, big, under the bar on the left (the currency display holds the right).
  RectTransform& place = W::Pinned(hudRect, "Place", TOP_LEFT, Vec2(480.0f, 180.0f),
                                   Vec2(theme.safeArea.side, -theme.safeArea.top - 150.0f));
  hud.placeText = &place.gameObject().AddComponent<UiText>();
  hud.placeText->fontSize = theme.type.bigNumber;
  hud.placeText->alignment = TextAnchor::MiddleLeft;
  hud.placeText->wrap = false;
  hud.placeText->outlineColor = theme.colors.textOutline;
  hud.placeText->outlineWidth = theme.type.outlineWidth;
  hud.placeText->shadowColor = theme.colors.textShadow;
  hud.placeText->shadowDistance = Vec2(0.0f, -theme.type.shadowDistance);

  // The hand hint over the thumb area, pressing, at the start of every race.
  RectTransform& finger = W::Pinned(hudRect, "TutorialFinger", BOTTOM, Vec2(220.0f, 220.0f),
                                    Vec2(0.0f, theme.safeArea.bottom + 200.0f));
  W::Icon(finger, "Hand", "hand");
  hud.tutorialFinger = &finger.gameObject();
  hud.tutorialFingerAnimator = &finger.gameObject().AddComponent<UiAnimator>(UiAnimations::Get("HintFinger"));
  finger.gameObject().SetActive(false);

  // The development read-out of the player's speed, bottom left.
  RectTransform& debug = W::Pinned(hudRect, "Debug", Vec2(0.0f, 0.0f), Vec2(520.0f, 200.0f),
                                   Vec2(theme.safeArea.side, theme.safeArea.bottom));
  hud.debugContent = &debug.gameObject();
  RectTransform& speed = W::Pinned(debug, "SpeedBar", TOP_LEFT, Vec2(520.0f, 40.0f));
  hud.speedBarImage = &W::Bar(speed, "Bar", theme.colors.barBack, theme.colors.secondary);
  hud.speedText = &W::Label(W::Pinned(debug, "Speed", TOP_LEFT, Vec2(520.0f, 48.0f), Vec2(0.0f, -44.0f)), "Text", "",
                            theme.type.small, TextAnchor::MiddleLeft, W::Backdrop::World);
  hud.AddedDownHillText = &W::Label(W::Pinned(debug, "Downhill", TOP_LEFT, Vec2(520.0f, 48.0f), Vec2(0.0f, -92.0f)),
                                    "Text", "", theme.type.small, TextAnchor::MiddleLeft, W::Backdrop::World);
  hud.addedTempMaxText = &W::Label(W::Pinned(debug, "Boost", TOP_LEFT, Vec2(520.0f, 48.0f), Vec2(0.0f, -140.0f)),
                                   "Text", "", theme.type.small, TextAnchor::MiddleLeft, W::Backdrop::World);
  debug.gameObject().SetActive(false);

  // Until a race starts the HUD's race parts are hidden.
  hud.HideProgressBar();
  hud.HidePlaceText();
}

void GameUIBuilder::BuildMainMenu(RectTransform& screens) {
  const UiTheme& theme = UiTheme::Get();
  MainMenu& menu = W::CreateScreen<MainMenu>(screens, "MainMenu");
  RectTransform& rect = RectOf(menu);

  // The whole screen is the start area; the buttons on it take their own presses.
  UiImage& area = W::Rect(rect, "StartArea").gameObject().AddComponent<UiImage>();
  area.color = Vec4(0.0f);
  UiButton& start = area.gameObject().AddComponent<UiButton>();
  start.onClick = [&menu] { menu.StartGameButton(); };

  // The start hint, pulsing above the thumb.
  // Above the parked vehicle, clear of it: the hand presses just under the words.
  // (A share of the height, so it keeps that place from a tall phone to a landscape window.)
  RectTransform& hint = W::Pinned(rect, "StartHint", Vec2(0.5f, START_HINT_HEIGHT), Vec2(900.0f, 200.0f));
  hint.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
  menu.tutorialAnimator = &hint.gameObject().AddComponent<UiAnimator>(UiAnimations::Get("StartHint"));
  UiImage& hand = W::Icon(W::Pinned(hint, "Hand", Vec2(0.5f, 0.0f), Vec2(170.0f, 170.0f), Vec2(0.0f, -150.0f)), "Icon",
                          "hand");
  hand.raycastTarget = false;
  menu.tutorialText = &W::Label(hint, "Text", "", theme.type.title, TextAnchor::MiddleCenter,
                                W::Backdrop::World);
  menu.tutorialText->wrap = false;

  // Settings top left under the notch; shop and duel on the right, below the currency.
  const float icon = theme.button.iconButtonSize;
  const float belowCounters = -theme.safeArea.top - COUNTERS_HEIGHT;
  UiButton& settings = W::IconButton(rect, "SettingsButton", W::Style::Secondary, "gear", [&menu] { menu.SettingsButton(); });
  RectOf(settings).Pin(TOP_LEFT, Vec2(icon, icon), Vec2(theme.safeArea.side, -theme.safeArea.top));
  menu.settingsButton = &settings;
  UiButton& shop = W::IconButton(rect, "ShopButton", W::Style::Primary, "bag", [&menu] { menu.ShopButton(); });
  RectOf(shop).Pin(TOP_RIGHT, Vec2(icon, icon), Vec2(-theme.safeArea.side, belowCounters));
  menu.shopButton = &shop;

  RectTransform& advanced = W::Rect(rect, "AdvancedContent");
  menu.advancedContent = &advanced.gameObject();
  UiButton& duel = W::IconButton(advanced, "DuelButton", W::Style::Secondary, "trophy", [&menu] { menu.DuelsButton(); });
  RectOf(duel).Pin(TOP_RIGHT, Vec2(icon, icon), Vec2(-theme.safeArea.side, belowCounters - icon - 36.0f));
  menu.duelButton = &duel;
}

void GameUIBuilder::BuildInGameScreen(RectTransform& screens) {
  const UiTheme& theme = UiTheme::Get();
  InGameScreen& screen = W::CreateScreen<InGameScreen>(screens, "InGameScreen");
  RectTransform& rect = RectOf(screen);
  // The race screen itself takes no presses: the player's finger steers through it.
  rect.gameObject().GetComponent<CanvasGroup>()->blocksRaycasts = false;

  const auto animatedLabel = [&](const char* name, float y, UiText*& text) {
    RectTransform& holder = W::Pinned(rect, name, CENTER, Vec2(960.0f, 160.0f), Vec2(0.0f, y));
    holder.gameObject().AddComponent<CanvasGroup>();
    UiAnimator& animator = holder.gameObject().AddComponent<UiAnimator>(UiAnimations::Get("GainLabel"));
    text = &W::Label(holder, "Text", "", theme.type.heading, TextAnchor::MiddleCenter, W::Backdrop::World);
    return &animator;
  };
  screen.congratsAnimator = animatedLabel("Congrats", 360.0f, screen.congratsText);
  screen.multiplierAnimator = animatedLabel("Multiplier", 220.0f, screen.multiplierText);
  screen.boostTextAnimator = animatedLabel("BoostText", 80.0f, screen.boostText);

  // The gain label's template: "+25" beside the currency's icon, over the rider.
  RectTransform& gain = W::Pinned(rect, "CoinAddEffect", CENTER, Vec2(520.0f, 130.0f), Vec2(0.0f, 120.0f));
  gain.gameObject().AddComponent<CanvasGroup>();
  gain.gameObject().AddComponent<UiAnimator>(UiAnimations::Get("GainLabel"));
  W::Icon(W::Pinned(gain, "Icon", Vec2(0.0f, 0.5f), Vec2(110.0f, 110.0f), Vec2(20.0f, 0.0f)), "Image", "coin");
  UiText& amount = W::Label(W::Pinned(gain, "Amount", Vec2(0.0f, 0.5f), Vec2(380.0f, 130.0f), Vec2(140.0f, 0.0f)), "Text",
                            "+0", theme.type.heading, TextAnchor::MiddleLeft, W::Backdrop::World);
  amount.color = theme.colors.coins;
  amount.wrap = false;
  gain.gameObject().SetActive(false);
  screen.coinAddEffect = &gain.gameObject();
}

void GameUIBuilder::BuildGameOverScreen(RectTransform& screens) {
  const UiTheme& theme = UiTheme::Get();
  GameOverScreen& screen = W::CreateScreen<GameOverScreen>(screens, "GameOverScreen");
  RectTransform& rect = RectOf(screen);
  UiImage& panel = W::Panel(rect, "Panel");
  RectOf(panel).Pin(CENTER, Vec2(880.0f, 620.0f));
  screen.title = &W::Label(W::Pinned(RectOf(panel), "Title", TOP, Vec2(780.0f, 200.0f), Vec2(0.0f, -40.0f)), "Text",
                           "", theme.type.title);
  LocalizedLabel::Attach(*screen.title, "gameOver");
  UiButton& retry = W::Button(RectOf(panel), "RetryButton", W::Style::Primary, "", [] {
    GameUILinks::Current().ClickFeedback();
    if (The::gameLogic) The::gameLogic->RestartScene(0.0f);
  });
  RectOf(retry).Pin(BOTTOM, Vec2(560.0f, 170.0f), Vec2(0.0f, 60.0f));
  LocalizedLabel::Attach(*W::Face(retry).gameObject().GetComponentInChildren<UiText>(), "tryAgain");
}

}  // namespace velora
