/*
 * Builds the offer's panel under the main menu and wires it to a SkinAttentionButton on the same
 * object. The panel holds the model view and the pouch above two alternative contents at its foot,
 * plus a refusal notice that starts hidden. Build links menu and offer both ways and leaves the
 * panel inactive; from then on SkinAttentionButton fills and toggles the parts through the
 * pointers set here.
 */
#include "game/shop/skin_attention_widgets.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_animator.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_model_view.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/screens/screen_widgets.hpp"
#include "game/screens/ui_animations.hpp"
#include "game/screens/ui_theme.hpp"
#include "game/services/orvanta.hpp"
#include "game/shop/skin_attention_button.hpp"
#include "game/ui/main_menu.hpp"

namespace velora {
namespace {
using W = ScreenWidgets;
}  // namespace

SkinAttentionButton* SkinAttentionWidgets::Build(RectTransform& uiRoot) {
  MainMenu* menu = uiRoot.gameObject().GetComponentInChildren<MainMenu>(true);
  RectTransform* menuRect = menu ? menu->gameObject().GetComponent<RectTransform>() : nullptr;
  // Nothing has been made yet, so leaving here changes nothing in the scene.
  if (!menuRect) return nullptr;
  const UiTheme& theme = UiTheme::Get();
  // Left, under the settings button: a panel with the offered item turning on it, and the way
  // to take it (an ad, or its price) at its foot.
  UiImage& back = W::Rounded(*menuRect, "SkinAttentionButton", theme.colors.textOutline, 44.0f);
  RectTransform& rect = RectOf(back);
  // The offset counts down from the top left corner: a safe area of 50 and an icon button of 120
  // give y = -50 - 120 - 40 = -210.
  rect.Pin(Vec2(0.0f, 1.0f), Vec2(280.0f, 380.0f),
           Vec2(theme.safeArea.side, -theme.safeArea.top - theme.button.iconButtonSize - 40.0f));
  UiButton& button = back.gameObject().AddComponent<UiButton>();
  button.pressedScale = theme.button.pressedScale;
  SkinAttentionButton& offer = back.gameObject().AddComponent<SkinAttentionButton>();
  offer.button = &button;
  offer.mainMenu = menu;
  // Capturing the offer by reference holds because the button and the offer sit on one object.
  button.onClick = [&offer] { offer.ButtonPressed(); };

  UiImage& face = W::Rounded(rect, "Face", theme.colors.panelRim, 38.0f);
  // The inset of 6 leaves the outer shape showing as a rim, and the corner radius drops from 44 to
  // 38 by the same 6.
  RectOf(face).Stretch(6.0f);
  face.raycastTarget = false;
  RectTransform& modelRect = W::Pinned(RectOf(face), "Model", Vec2(0.5f, 1.0f), Vec2(250.0f, 200.0f), Vec2(0.0f, -8.0f));
  UiModelView& view = modelRect.gameObject().AddComponent<UiModelView>();
  view.shot.fill = 1.3f;
  offer.previewImage = &view;
  offer.pouchImage = &W::Icon(W::Pinned(RectOf(face), "Pouch", Vec2(0.5f, 1.0f), Vec2(170.0f, 170.0f), Vec2(0.0f, -24.0f)),
                              "Image", "gem");

  // With an edge height of 12, the 150-high plate gets a face of 138 moved up by 6, so their tops
  // meet and 12 units of edge show below. Both plates take the same place, as SetButtonData shows
  // one or the other.
  const auto foot = [&](const char* name, W::Style style) {
    UiImage& edge = W::Rounded(RectOf(face), name, W::EdgeColor(style), 32.0f);
    RectOf(edge).Pin(Vec2(0.5f, 0.0f), Vec2(244.0f, 150.0f), Vec2(0.0f, 8.0f));
    edge.raycastTarget = false;
    UiImage& top = W::Rounded(RectOf(edge), "Face", W::FaceColor(style), 32.0f);
    RectTransform& topRect = RectOf(top);
    topRect.Stretch();
    topRect.sizeDelta = Vec2(0.0f, -theme.button.edgeHeight);
    topRect.anchoredPosition = Vec2(0.0f, 0.5f * theme.button.edgeHeight);
    top.raycastTarget = false;
    return &topRect;
  };
  RectTransform& ad = *foot("AdContent", W::Style::Rewarded);
  W::Icon(W::Pinned(ad, "Play", Vec2(0.0f, 0.5f), Vec2(64.0f, 64.0f), Vec2(18.0f, 0.0f)), "Image", "play");
  UiText& free = W::Label(W::Pinned(ad, "Text", Vec2(1.0f, 0.5f), Vec2(150.0f, 100.0f), Vec2(-10.0f, 0.0f)), "Text",
                          Orvanta::getLocalizedString("free"), theme.type.body);
  free.wrap = false;
  // foot returned the inner face, so its parent, the whole plate, is what gets toggled; otherwise
  // the edge would stay visible.
  offer.adContent = &ad.transform().parent()->gameObject();
  RectTransform& price = *foot("CurrencyContent", W::Style::Primary);
  offer.currencyIcon = &W::Icon(W::Pinned(price, "Icon", Vec2(0.0f, 0.5f), Vec2(64.0f, 64.0f), Vec2(18.0f, 0.0f)), "Image", "coin");
  offer.currencyText = &W::Label(W::Pinned(price, "Text", Vec2(1.0f, 0.5f), Vec2(150.0f, 100.0f), Vec2(-10.0f, 0.0f)), "Text",
                                 "", theme.type.body);
  offer.currencyText->wrap = false;
  offer.currencyContent = &price.transform().parent()->gameObject();

  RectTransform& notEnough = W::Pinned(rect, "NotEnough", Vec2(0.5f, 0.5f), Vec2(300.0f, 130.0f), Vec2(0.0f, 30.0f));
  // The notice lies over the button, so it must let presses through.
  notEnough.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
  offer.notEnoughAnimator = &notEnough.gameObject().AddComponent<UiAnimator>(UiAnimations::Get("ShopPop"));
  UiImage& pill = W::Rounded(notEnough, "Pill", theme.colors.warning, 36.0f);
  pill.raycastTarget = false;
  offer.notEnoughText = &W::Label(RectOf(pill), "Text", "", theme.type.small);
  notEnough.gameObject().SetActive(false);

  back.gameObject().SetActive(false);  // the main menu shows it when there is an offer
  menu->skinAttentionButton = &offer;
  return &offer;
}

}  // namespace velora
