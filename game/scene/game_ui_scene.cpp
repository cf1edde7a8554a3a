/*
 * Hooks the UI into two scenes. AddSetupSteps fills a few static callbacks and registers BuildGame
 * and BuildLoading, which run later when their scene is set up. BuildGame makes the UI root at
 * once but leaves the HUD until the world's raceReady link fires, since the HUD shows a race that
 * does not exist before then. It wraps the handler it finds in that link, so it has to run after
 * the race logic's step, which assigns the link outright. BuildLoading makes its picture from
 * rectangles and labels and hands the bar and the fade to LoadingUI.
 */
#include "game/scene/game_ui_scene.hpp"

#include <functional>

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_animator.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/scene/game.hpp"
#include "game/core/the.hpp"
#include "game/items/item.hpp"
#include "game/racing/bot/bot.hpp"
#include "game/racing/race_logic.hpp"
#include "game/screens/localized_label.hpp"
#include "game/screens/screen_widgets.hpp"
#include "game/screens/ui_animations.hpp"
#include "game/screens/ui_theme.hpp"
#include "game/services/orvanta.hpp"
#include "game/ui/game_ui.hpp"
#include "game/ui/game_ui_builder.hpp"
#include "game/ui/hud_ui.hpp"
#include "game/ui/level_complete_placeholder.hpp"
#include "game/ui/loading_ui.hpp"
#include "game/ui/screen_tap_targets.hpp"
#include "game/ui/settings_screens.hpp"
#include "game/ui/social_button.hpp"
#include "game/economy/currency_ui.hpp"
#include "game/economy/keys_ui.hpp"
#include "game/economy/wallet.hpp"
#include "game/ui/transition_level_title.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/var.hpp"
#include "game/world/world.hpp"

namespace velora {

void GameUIScene::AddSetupSteps() {
  LevelCompletePlaceholder::Register();
  SettingsScreens::Register();
  // The social screen's gems fly into the wallet as every other reward does (paid and saved
  // at once, with the visit flag already set in the record).
  SocialButton::payGems = [](int amount, RectTransform* from) {
    // With a currency display in the scene the gems fly to it; without one there is nothing to fly
    // to and the wallet is paid directly. The return keeps one call from taking both ways.
    if (CurrencyUI* display = CurrencyUI::Current()) {
      display->PlayCurrencyAnimation(CurrencyUI::CurrencyType::Gems, amount, from, false, 0.0f, true);
      return;
    }
    Wallet::Pay(CurrencyUI::CurrencyType::Gems, amount, false);
  };
  // A key taken on the track flies from where it was seen into its slot of the key display.
  KeyPickup::playKeyAddAnimation = [](const Vec3& from, int slotIndex) {
    // With no key display in the scene the flight is simply left out.
    if (KeysUI* keys = KeysUI::Current()) keys->PlayKeyAddAnimation(from, slotIndex);
  };
  // The offset of 100 puts this step behind the race logic's, which uses 10 on the same base.
  Game::AddSceneSetup(Game::GAME_SCENE, "UI root", Game::ORDER_LEVEL + ORDER_OFFSET, BuildGame);
  Game::AddSceneSetup(Game::LOADING_SCENE, "loading screen", Game::ORDER_GAME_LOGIC, BuildLoading);
  // The bot goes on through the screens by tapping where a thumb would.
  Bot::tapTarget = [](Vec2& pixels) { return ScreenTapTargets::Find(pixels); };
}

void GameUIScene::BuildGame(Scene& scene) {
  GameUI& ui = GameUIBuilder::Build(scene);

  if (World* world = The::world) {
    world->environmentProgressionHud = ui.environmentProgressionHud;
    TrackLinks& links = world->trackLinks();
    // The handler already in the link hands the roster to the race logic. It is copied into the
    // new one and called first, so the race logic has its pawns before the HUD is set up from the
    // race.
    std::function<void()> previous = links.raceReady;
    links.raceReady = [previous] {
      if (previous) previous();
      if (The::raceLogic)
        The::raceLogic->onPlayerPlaceChanged = [] {
          // The UI is looked up again at each place change rather than captured, so a missing UI
          // or HUD is skipped instead of being reached through an old reference.
          if (The::gameUI && The::gameUI->hud) The::gameUI->hud->UpdatePlaceText();
        };
      if (The::gameUI && The::gameUI->hud) {
        The::gameUI->hud->Setup();
        The::gameUI->hud->Refresh();
      }
      // The level title appears only when the save data marks a transition level, and it is
      // created in the UI root's own scene.
      if (Var::gameSaveData().transitionLevelActive && The::gameUI)
        TransitionLevelTitle::Create(The::gameUI->scene());
    };
  }
}

void GameUIScene::BuildLoading(Scene& scene) {
  const UiTheme& theme = UiTheme::Get();
  GameObject& object = scene.CreateGameObject("LoadingCanvas");
  RectTransform& root = object.AddComponent<RectTransform>().Stretch();
  object.AddComponent<Canvas>().sortingOrder = GameUIBuilder::SORTING_ORDER;

  // A bright sky over a dusky ground while nothing of the world is loaded yet: the race's
  // colours, the game's name and the bar.
  const Vec4 skyTop = theme.colors.secondary;
  const Vec4 skyLow(0.55f, 0.80f, 1.0f, 1.0f);
  const float bands = 48.0f;  // fine enough that no step shows
  for (int i = 0; i < static_cast<int>(bands); ++i) {
    UiImage& band = ScreenWidgets::Rect(root, "Sky" + std::to_string(i)).gameObject().AddComponent<UiImage>();
    RectTransform& r = *band.gameObject().GetComponent<RectTransform>();
    // The bands share the height from 0.38 to 1 evenly: band 0 covers 0.38 to about 0.393 and band
    // 47 ends at 1. Each upper edge is computed like the next band's lower edge, so no gap opens
    // between them.
    r.anchorMin = Vec2(0.0f, 0.38f + 0.62f * static_cast<float>(i) / bands);
    r.anchorMax = Vec2(1.0f, 0.38f + 0.62f * static_cast<float>(i + 1) / bands);
    // Dividing by 47 rather than 48 lets the last band reach the full top colour, while band 0 is
    // exactly the low one.
    band.color = glm::mix(skyLow, skyTop, static_cast<float>(i) / (bands - 1.0f));
    band.raycastTarget = false;
  }
  UiImage& ground = ScreenWidgets::Rect(root, "Ground").gameObject().AddComponent<UiImage>();
  // The ground's top edge uses the same 0.38 the sky starts from; change them together, along with
  // the horizon.
  ground.gameObject().GetComponent<RectTransform>()->anchorMax = Vec2(1.0f, 0.38f);
  ground.color = theme.colors.panel;
  // The panel colour may be translucent; the ground has to be opaque whatever its alpha.
  ground.color.w = 1.0f;
  UiImage& horizon = ScreenWidgets::Rect(root, "Horizon").gameObject().AddComponent<UiImage>();
  RectTransform& horizonRect = *horizon.gameObject().GetComponent<RectTransform>();
  horizonRect.anchorMin = Vec2(0.0f, 0.38f);
  horizonRect.anchorMax = Vec2(1.0f, 0.38f);
  // Both anchors lie at one height, so the strip's 16 units come from sizeDelta alone, while the
  // width of 0 adds nothing to the full anchor span.
  horizonRect.sizeDelta = Vec2(0.0f, 16.0f);
  horizon.color = theme.colors.coins;

  UiText& title = ScreenWidgets::Label(ScreenWidgets::Pinned(root, "Title", Vec2(0.5f, 0.62f), Vec2(1000.0f, 260.0f)),
                                       "Text", "", theme.type.bigNumber + 40.0f,
                                       TextAnchor::MiddleCenter, ScreenWidgets::Backdrop::World, theme.colors.coins);
  title.wrap = false;
  title.outlineWidth = theme.type.outlineWidth * 1.6f;
  LocalizedLabel::Attach(title, "gameTitle");

  RectTransform& barRect = ScreenWidgets::Pinned(root, "LoadingBar", Vec2(0.5f, 0.0f), Vec2(760.0f, 64.0f),
                                                 Vec2(0.0f, theme.safeArea.bottom + 360.0f));
  UiImage& bar = ScreenWidgets::Bar(barRect, "Bar", Vec4(1.0f, 1.0f, 1.0f, 0.18f), theme.colors.barFill);
  // Starts empty; LoadingUI gets the bar below.
  bar.fillAmount = 0.0f;
  // Anchored to the bottom like the bar and 90 units higher, so both move together with the safe
  // area.
  UiText& caption = ScreenWidgets::Label(ScreenWidgets::Pinned(root, "Caption", Vec2(0.5f, 0.0f), Vec2(760.0f, 90.0f),
                                                               Vec2(0.0f, theme.safeArea.bottom + 450.0f)),
                                         "Text", "", theme.type.body, TextAnchor::MiddleCenter,
                                         ScreenWidgets::Backdrop::World);
  LocalizedLabel::Attach(caption, "loading");

  // Created after the rest of the picture so that it lies over it. Neither its image nor its group
  // takes raycasts, so the cover does not swallow taps.
  RectTransform& fade = ScreenWidgets::Rect(root, "Fade");
  UiImage& fadeImage = fade.gameObject().AddComponent<UiImage>();
  fadeImage.color = theme.colors.fade;
  fadeImage.raycastTarget = false;
  fade.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
  UiAnimator& fadeAnimator = fade.gameObject().AddComponent<UiAnimator>(UiAnimations::Get("GameFade"));

  // LoadingUI sits on an object outside the canvas and reaches the fade and the bar through plain
  // pointers, so the canvas has to stay alive as long as it uses them.
  LoadingUI& loading = scene.CreateGameObject("LoadingUI").AddComponent<LoadingUI>();
  loading.fadeAnimator = &fadeAnimator.animator();
  loading.loadingBar = &bar;

}

}  // namespace velora
