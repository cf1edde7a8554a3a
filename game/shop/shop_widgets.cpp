/*
 * Builds the shop's whole widget tree in code and wires it to the components that run it. Screen
 * is the entry point: it makes the back button, the list panel, a button and a scrolled tab for
 * each entry of ShopContent, then starts the tabs. Tile, Title, EmptySlot and GemOffer build
 * single list elements on a shared base and store pointers to their parts in the component they
 * return. The builders mostly create every state of a widget at once and leave it to that
 * component to show the right one.
 */
#include "game/shop/shop_widgets.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_animator.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_model_view.hpp"
#include "engine/ui/ui_scroll_view.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/racing/skins/char_skin.hpp"
#include "game/screens/screen_widgets.hpp"
#include "game/screens/ui_animations.hpp"
#include "game/screens/ui_theme.hpp"
#include "game/services/orvanta.hpp"
#include "game/shop/gem_offer_shop_element.hpp"
#include "game/screens/watch_ad_button.hpp"
#include "game/shop/shop_content.hpp"
#include "game/shop/shop_item.hpp"
#include "game/shop/shop_screen.hpp"
#include "game/shop/shop_tab.hpp"
#include "game/shop/shop_tab_button.hpp"

namespace velora {
namespace {

using W = ScreenWidgets;
// Anchor points are fractions of the parent, x from the left and y from the bottom, so y = 1 is
// the top edge.
const Vec2 TOP_LEFT(0.0f, 1.0f);
const Vec2 TOP_CENTER(0.5f, 1.0f);
const Vec2 CENTER(0.5f, 0.5f);
const Vec2 BOTTOM(0.5f, 0.0f);


// An element of a list: anchored at the list's top centre, placed by its top-left corner.
RectTransform& ListElement(RectTransform& holder, const std::string& name, const Vec2& size) {
  RectTransform& rect = W::Rect(holder, name);
  // With a centre anchor and a left pivot, an element's x is the distance from the list's centre
  // line to its left edge, so tiles in the left half of a row have a negative x.
  rect.anchorMin = rect.anchorMax = TOP_CENTER;
  rect.pivot = TOP_LEFT;
  rect.sizeDelta = size;
  rect.gameObject().AddComponent<CanvasGroup>();
  return rect;
}

template <class T>
T& AddElement(RectTransform& rect) {
  // T has to offer rectTransform and animator, as ShopElement does. Both links are set here so
  // that each kind of list element can be placed and animated the same way.
  T& element = rect.gameObject().AddComponent<T>();
  element.rectTransform = &rect;
  element.animator = &rect.gameObject().AddComponent<UiAnimator>(UiAnimations::Get("ShopElement"));
  return element;
}

// A small button for a tile's foot: label (and icon) in the body size.
UiButton& TileButton(RectTransform& parent, const char* name, W::Style style, const std::string& label,
                     const char* icon, std::function<void()> onClick, UiText** labelOut = nullptr,
                     UiImage** iconOut = nullptr) {
  const UiTheme& theme = UiTheme::Get();
  UiButton& button = W::Button(parent, name, style, "", std::move(onClick));
  RectOf(button).Stretch(6.0f);
  RectTransform& face = W::Face(button);
  // This has to come before the label and icon below are made, because they go under the same face
  // and would be hidden with the stock label.
  for (Transform* child : face.transform().children()) child->gameObject().SetActive(false);  // the stock label
  UiText& text = W::Label(face, "Text", label, theme.type.body, icon ? TextAnchor::MiddleLeft : TextAnchor::MiddleCenter);
  text.wrap = false;
  text.shadowColor = Vec4(Vec3(W::EdgeColor(style)) * 0.6f, 0.8f);
  text.shadowDistance = Vec2(0.0f, -3.0f);
  if (icon) {
    RectTransform& iconRect = W::Pinned(face, "Icon", Vec2(0.0f, 0.5f), Vec2(64.0f, 64.0f), Vec2(14.0f, 0.0f));
    UiImage& image = W::Icon(iconRect, "Image", icon);
    RectOf(text).Stretch();
    // Makes room for the icon. With a centred pivot the text is inset 92 / 2 + 40 = 86 on the left
    // and 46 - 40 = 6 on the right, so it starts 8 past the icon, which ends at 14 + 64 = 78.
    RectOf(text).sizeDelta = Vec2(-92.0f, 0.0f);
    RectOf(text).anchoredPosition = Vec2(40.0f, 0.0f);
    // Written only when there is an icon; otherwise the caller's pointer keeps the value it had.
    if (iconOut) *iconOut = &image;
  }
  if (labelOut) *labelOut = &text;
  return button;
}

ShopTabButton& TabButton(RectTransform& parent, ShopScreen& screen, const ShopContent::Tab& tab, float x) {
  const UiTheme& theme = UiTheme::Get();
  UiImage& edge = W::Rounded(parent, std::string("Tab") + ShopContent::CategoryName(tab.category), theme.colors.textOutline,
                             theme.button.cornerRadius);
  // Pinned by its bottom edge, so the button stands on the parent's line and x moves it sideways
  // from the middle.
  RectOf(edge).Pin(BOTTOM, Vec2(300.0f, 160.0f), Vec2(x, 0.0f));
  UiButton& button = edge.gameObject().AddComponent<UiButton>();
  button.pressedScale = theme.button.pressedScale;
  ShopTabButton& tabButton = edge.gameObject().AddComponent<ShopTabButton>();
  // Category and lock state are set while building because ShopTabButton::Start reads both to
  // choose the icons and to show or hide the badge.
  tabButton.category = tab.category;
  tabButton.locked = tab.locked;
  tabButton.button = &button;
  tabButton.shopScreen = &screen;
  button.onClick = [&tabButton] { tabButton.PressButton(); };
  // Makes one of the two faces that Refresh swaps. The 6 unit inset leaves the edge image visible
  // as an outline, and the face ignores raycasts so that presses reach the button on the edge.
  // Both icons are recorded, since Start sets the sprite on each of them.
  const auto content = [&](const char* name, const Vec4& color, float iconAlpha) {
    UiImage& face = W::Rounded(RectOf(edge), name, color, theme.button.cornerRadius - 4.0f);
    RectOf(face).Stretch(6.0f);
    face.raycastTarget = false;
    UiImage& icon = W::Icon(W::Pinned(RectOf(face), "Icon", CENTER, Vec2(112.0f, 112.0f)), "Image",
                            ShopTabButton::IconOf(tab.category), Vec4(1.0f, 1.0f, 1.0f, iconAlpha));
    tabButton.icons.push_back(&icon);
    return &face.gameObject();
  };
  tabButton.activeContent = content("Active", theme.colors.coins, 1.0f);
  tabButton.inactiveContent = content("Inactive", theme.colors.panelRim, 0.75f);
  // The coming-soon badge of a tab that is not open yet.
  RectTransform& badge = W::Pinned(RectOf(edge), "ComingSoon", Vec2(1.0f, 1.0f), Vec2(170.0f, 64.0f), Vec2(20.0f, 24.0f));
  badge.gameObject().AddComponent<CanvasGroup>();
  // PressButton triggers the pop on this animator. The badge is built for open tabs too, and Start
  // hides it there.
  tabButton.comingSoonAnimator = &badge.gameObject().AddComponent<UiAnimator>(UiAnimations::Get("ShopBadge"));
  UiImage& pill = W::Rounded(badge, "Pill", theme.colors.warning, 32.0f);
  pill.raycastTarget = false;
  UiText& soon = W::Label(RectOf(pill), "Text", Orvanta::getLocalizedString("soon"), theme.type.small);
  soon.wrap = false;
  screen.shopTabButtons.push_back(&tabButton);
  return tabButton;
}

// A tab: a scroll view over the list panel, its list hanging from the top.
ShopTab& Tab(RectTransform& view, ShopScreen& screen, const ShopContent::Tab& tabContent) {
  const ShopContent& content = ShopContent::Get();
  RectTransform& rect = W::Rect(view, std::string(ShopContent::CategoryName(tabContent.category)) + "Tab");
  UiImage& catcher = rect.gameObject().AddComponent<UiImage>();
  catcher.color = Vec4(0.0f);  // takes the drags between the tiles
  ShopTab& tab = rect.gameObject().AddComponent<ShopTab>();
  tab.categoryType = tabContent.category;
  tab.cameraOrientation = tabContent.camera;
  tab.gapOffset = content.gapOffset;
  tab.shopScreen = &screen;
  UiScrollView& scroll = rect.gameObject().AddComponent<UiScrollView>();
  RectTransform& list = W::Rect(rect, "Items");
  list.anchorMin = list.anchorMax = list.pivot = TOP_CENTER;
  // The width holds four tiles and the three gaps between them: tiles of 200 with gaps of 40, for
  // example, give 920. The height starts at 0, and with the pivot at the top any height set later
  // extends the list downwards.
  list.sizeDelta = Vec2(4.0f * content.tile.x + 3.0f * content.gapOffset.x, 0.0f);
  scroll.content = &list;
  tab.scrollRect = &scroll;
  tab.itemHolder = &list;
  screen.shopTabs.push_back(&tab);
  return tab;
}

void EmoteRiders(ShopTab& tab, RectTransform& rect) {
  const UiTheme& theme = UiTheme::Get();
  // This tab has no collections to list; its riders are made here instead.
  tab.generateItems = false;
  W::Label(W::Pinned(rect, "Title", TOP_CENTER, Vec2(900.0f, 110.0f), Vec2(0.0f, -20.0f)), "Text",
           Orvanta::getLocalizedString("emotes"), theme.type.heading);
  RectTransform& space = W::Rect(rect, "MeshSpace");
  space.Stretch();
  space.anchorMax = Vec2(1.0f, 1.0f);
  // Keeps the top 150 units free for the title: the area is 150 shorter than the tab and its
  // centre moves down by half of that, so the bottom edge stays in place.
  space.sizeDelta = Vec2(0.0f, -150.0f);
  space.anchoredPosition = Vec2(0.0f, -75.0f);
  tab.meshSpaceHolder = &space;
  const std::vector<std::string>& names = ShopContent::Get().emoteRiders;
  const float width = 280.0f;
  for (size_t i = 0; i < names.size(); ++i) {
    const CharSkin* rider = CharSkin::GetCharSkin(names[i]);
    // An unknown name is skipped but keeps its place in the row, because x is worked out from the
    // index in the full list.
    if (!rider) continue;
    // Centres the row around 0 in steps of 300. Three names give x = -300, 0 and 300.
    const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(names.size() - 1)) * (width + 20.0f);
    RectTransform& slot = W::Pinned(space, names[i], CENTER, Vec2(width, 560.0f), Vec2(x, 0.0f));
    UiModelView& view = slot.gameObject().AddComponent<UiModelView>();
    view.turnSpeed = 0.0f;
    view.shot.fill = 1.4f;
    // A copy is shown rather than the catalogue's own rider, so activating, turning and moving it
    // leaves the shared object unchanged.
    GameObject& copy = slot.scene().Instantiate(rider->gameObject());
    copy.SetActive(true);
    // The second rider faces 180 degrees and its neighbours differ by 20 each: 200 for the first,
    // 160 for the third.
    copy.transform().SetLocalEulerAngles(Vec3(0.0f, 180.0f - 20.0f * (static_cast<float>(i) - 1.0f), 0.0f));
    view.Adopt(copy);
    copy.transform().SetLocalPosition(Vec3(0.0f, -5000.0f, 0.0f));
    tab.emoteRiders.push_back(&copy);
  }
}

}  // namespace

// Everything except the selection rim hangs under the background image, which also takes the click
// on the tile. The buy, ad, locked and owned parts overlap in the foot, so ShopItem has to show
// only those that fit the item's state. The pointers stored here are how it reaches them.
ShopItem& ShopWidgets::Tile(RectTransform& holder, const std::string& name) {
  const UiTheme& theme = UiTheme::Get();
  const ShopContent& content = ShopContent::Get();
  RectTransform& rect = ListElement(holder, name, content.tile);
  ShopItem& tile = AddElement<ShopItem>(rect);
  // The strip left under the model for buttons and prices: a tile 400 high with a model height of
  // 280 leaves 120.
  const float foot = content.tile.y - content.modelHeight;

  // Selected: a yellow rim around the tile; normal: none.
  UiImage& selectedRim = W::Rounded(rect, "Selected", ShopTab::BackgroundColors()[3], 36.0f);
  // The negative inset makes the rim 8 units larger than the tile on each side. It is created
  // before the background so that it lies behind it and only this border shows.
  RectOf(selectedRim).Stretch(-8.0f);
  selectedRim.raycastTarget = false;
  tile.selectedGraphics = &selectedRim.gameObject();
  tile.selectedBackgroundImage = &selectedRim;
  tile.selectedGraphics->SetActive(false);

  UiImage& background = W::Rounded(rect, "Background", ShopTab::BackgroundColors()[2], 32.0f);
  tile.normalBackgroundImage = &background;
  UiButton& click = background.gameObject().AddComponent<UiButton>();
  click.onClick = [&tile] { tile.Click(); };
  // No shrinking on press: the background is the parent of the model and the foot buttons, so
  // scaling it would move them all.
  click.pressedScale = 1.0f;
  tile.contents = &background.gameObject();
  RectTransform& contents = RectOf(background);

  RectTransform& modelRect = W::Rect(contents, "Model");
  modelRect.anchorMin = Vec2(0.0f, 1.0f);
  modelRect.anchorMax = Vec2(1.0f, 1.0f);
  modelRect.pivot = TOP_CENTER;
  modelRect.sizeDelta = Vec2(-12.0f, content.modelHeight - 12.0f);
  // The view starts 8 below the top and is modelHeight - 12 high, so it ends 4 units above the
  // foot.
  modelRect.anchoredPosition = Vec2(0.0f, -8.0f);
  UiModelView& view = modelRect.gameObject().AddComponent<UiModelView>();
  view.turnSpeed = content.itemTurnSpeed;
  view.shot.fill = 1.3f;
  tile.previewImage = &view;

  // Worn: a star badge in the corner.
  UiImage& star = W::Icon(W::Pinned(contents, "Equipped", TOP_LEFT, Vec2(64.0f, 64.0f), Vec2(6.0f, -6.0f)), "Image", "star");
  // Icon returns the inner image, so the pinned "Equipped" rect above it is stored; switching that
  // turns the whole badge on or off.
  tile.equippedGraphics = &star.gameObject().transform().parent()->gameObject();
  tile.unequippedGraphics = nullptr;

  RectTransform& footRect = W::Rect(contents, "Foot");
  footRect.anchorMin = Vec2(0.0f, 0.0f);
  footRect.anchorMax = Vec2(1.0f, 0.0f);
  footRect.pivot = BOTTOM;
  footRect.sizeDelta = Vec2(0.0f, foot);
  tile.priceGraphics = &footRect.gameObject();
  footRect.gameObject().SetActive(true);

  PriceUI buyPrice;
  // TileButton fills in the label and icon pointers before it returns, so buyPrice is complete
  // when it is copied into the list. The list's order is buy, ad, lock.
  tile.buyButton = &TileButton(footRect, "BuyButton", W::Style::Primary, "", "coin", [&tile] { tile.BuyButton(); },
                               &buyPrice.price, &buyPrice.icon);
  tile.prices.push_back(buyPrice);
  PriceUI adPrice;
  // Only the label is handed out here, as the play icon is fixed; the coin icon of the buy button
  // is passed on so that it can follow the item's currency.
  tile.unlockForAdButton = &TileButton(footRect, "UnlockForAdButton", W::Style::Rewarded, "", "play",
                                       [&tile] { tile.UnlockForAdButton(); }, &adPrice.price);
  tile.prices.push_back(adPrice);

  // A locked item: its condition on a grey strip, a lock over the model.
  RectTransform& lockRect = W::Rect(contents, "Progress");
  UiImage& strip = W::Rounded(W::Pinned(lockRect, "Strip", BOTTOM, Vec2(content.tile.x - 12.0f, foot - 12.0f), Vec2(0.0f, 6.0f)),
                              "Back", theme.colors.disabled, 30.0f);
  // The strip is 12 lower in height than the foot and raised by 6, which leaves a margin of 6
  // above and below it.
  strip.raycastTarget = false;
  PriceUI lockPrice;
  lockPrice.price = &W::Label(RectOf(strip), "Text", "", theme.type.small);
  lockPrice.price->lineSpacing = 0.9f;
  UiImage& lock = W::Icon(W::Pinned(lockRect, "Lock", Vec2(1.0f, 1.0f), Vec2(72.0f, 72.0f), Vec2(-6.0f, -6.0f)), "Image", "lock");
  tile.prices.push_back(lockPrice);
  (void)lock;
  tile.progressGraphics = &lockRect.gameObject();

  // The owned buttons get a foot of their own in the same place as the price foot, so hiding
  // priceGraphics does not take Equip and Play with it.
  RectTransform& ownedFoot = W::Rect(contents, "OwnedFoot");
  ownedFoot.anchorMin = Vec2(0.0f, 0.0f);
  ownedFoot.anchorMax = Vec2(1.0f, 0.0f);
  ownedFoot.pivot = BOTTOM;
  ownedFoot.sizeDelta = Vec2(0.0f, foot);
  tile.equipButton = &TileButton(ownedFoot, "EquipButton", W::Style::Secondary, Orvanta::getLocalizedString("equip"), nullptr,
                                 [&tile] { tile.EquipButton(); });
  tile.playButton = &TileButton(ownedFoot, "PlayButton", W::Style::Primary, Orvanta::getLocalizedString("play"), "play",
                                [&tile] { tile.PlayButton(); });

  // "Not enough coins" pops over the model when a price is refused.
  RectTransform& notEnough = W::Pinned(contents, "NotEnough", CENTER, Vec2(content.tile.x + 10.0f, 130.0f), Vec2(0.0f, foot * 0.5f));
  // The message lies over the tile, and without this it would catch taps meant for what is under
  // it. Its offset of half the foot centres it on the model area: with a height of 400 and a foot
  // of 120, that is 260 from the bottom.
  notEnough.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
  tile.notEnoughCoinsAnimator = &notEnough.gameObject().AddComponent<UiAnimator>(UiAnimations::Get("ShopPop"));
  UiImage& pill = W::Rounded(notEnough, "Pill", theme.colors.warning, 36.0f);
  pill.raycastTarget = false;
  tile.notEnoughCoinsText = &W::Label(RectOf(pill), "Text", "", theme.type.small);
  tile.notEnoughCoinsText->lineSpacing = 0.9f;
  // Starts inactive, so it has to be activated before its animation can be seen.
  notEnough.gameObject().SetActive(false);
  return tile;
}

ShopElement& ShopWidgets::Title(RectTransform& holder, const std::string& name, const std::string& text) {
  const UiTheme& theme = UiTheme::Get();
  const ShopContent& content = ShopContent::Get();
  const float width = 4.0f * content.tile.x + 3.0f * content.gapOffset.x;
  RectTransform& rect = ListElement(holder, name, Vec2(width, content.titleHeight));
  // Replaces the left pivot from ListElement: a title spans the full list width, so x = 0 centres
  // it.
  rect.pivot = TOP_CENTER;
  ShopElement& title = AddElement<ShopElement>(rect);
  title.titleText = &W::Label(rect, "Text", text, theme.type.heading);
  title.titleText->color = theme.colors.coins;
  return title;
}

ShopElement& ShopWidgets::EmptySlot(RectTransform& holder) {
  const ShopContent& content = ShopContent::Get();
  RectTransform& rect = ListElement(holder, "EmptySlot", content.emptySlot);
  ShopElement& slot = AddElement<ShopElement>(rect);
  UiImage& back = W::Rounded(rect, "Background", ShopTab::BackgroundColors()[1], 32.0f);
  back.color.w = 0.5f;
  // With raycasts off, a drag that starts on an empty slot reaches the tab's transparent catcher
  // and still scrolls the list.
  back.raycastTarget = false;
  return slot;
}

// Builds both faces of the offer, the gem reward and the "coming soon" notice, on top of each
// other in the same background. GemOfferShopElement gets a pointer to each and has to keep just
// one showing. The reward's title and amount start empty and are for it to fill in.
GemOfferShopElement& ShopWidgets::GemOffer(RectTransform& holder) {
  const UiTheme& theme = UiTheme::Get();
  const ShopContent& content = ShopContent::Get();
  const float width = 4.0f * content.tile.x + 3.0f * content.gapOffset.x;
  RectTransform& rect = ListElement(holder, "GemOffer", Vec2(width, ShopOfferRules::Height(ShopOfferRules::ShopOfferType::Gems)));
  rect.pivot = TOP_CENTER;
  GemOfferShopElement& offer = AddElement<GemOfferShopElement>(rect);
  UiImage& back = W::Rounded(rect, "Background", ShopTab::BackgroundColors()[2], 40.0f);
  back.raycastTarget = false;
  RectTransform& backRect = RectOf(back);

  RectTransform& currency = W::Rect(backRect, "Currency");
  offer.currencyContent = &currency.gameObject();
  offer.currencyTitleText = &W::Label(W::Pinned(currency, "Title", TOP_CENTER, Vec2(width - 60.0f, 110.0f), Vec2(0.0f, -24.0f)),
                                      "Text", "", theme.type.heading);
  offer.currencyTitleText->color = theme.colors.coins;
  RectTransform& chest = W::Pinned(currency, "Chest", Vec2(0.0f, 0.5f), Vec2(200.0f, 200.0f), Vec2(60.0f, -10.0f));
  offer.gemChestTransform = &chest;
  offer.currencyChestIcon = &W::Icon(chest, "Image", "gem");
  RectTransform& value = W::Pinned(currency, "Value", CENTER, Vec2(420.0f, 120.0f), Vec2(90.0f, 30.0f));
  offer.currencyIcon = &W::Icon(W::Pinned(value, "Icon", Vec2(0.0f, 0.5f), Vec2(88.0f, 88.0f)), "Image", "gem");
  // The text starts 12 past the 88 wide icon, and 100 + 320 fills the 420 of the value row.
  offer.currencyValueText = &W::Label(W::Pinned(value, "Text", Vec2(0.0f, 0.5f), Vec2(320.0f, 120.0f), Vec2(100.0f, 0.0f)),
                                      "Text", "", theme.type.heading, TextAnchor::MiddleLeft);
  offer.currencyValueText->wrap = false;
  WatchAdButton& watch = W::AdButton(currency, "WatchAdButton", Orvanta::getLocalizedString("free"),
                                     GemOfferShopElement::AD_PLACE, [&offer] { offer.GetGemsButton(); });
  RectOf(watch).Pin(BOTTOM, Vec2(420.0f, 160.0f), Vec2(0.0f, 22.0f));
  offer.watchAdButton = &watch;

  RectTransform& soon = W::Rect(backRect, "ComingSoon");
  offer.comingSoonContent = &soon.gameObject();
  W::Icon(W::Pinned(soon, "Star", CENTER, Vec2(200.0f, 200.0f), Vec2(0.0f, 60.0f)), "Image", "star");
  UiText& soonTitle = W::Label(W::Pinned(soon, "Title", TOP_CENTER, Vec2(width - 60.0f, 110.0f), Vec2(0.0f, -24.0f)), "Text",
                               Orvanta::getLocalizedString("comingSoon"), theme.type.heading);
  soonTitle.color = theme.colors.coins;
  W::Label(W::Pinned(soon, "Text", BOTTOM, Vec2(width - 80.0f, 120.0f), Vec2(0.0f, 40.0f)), "Text",
           Orvanta::getLocalizedString("newOffersSoon"), theme.type.body);
  return offer;
}

ShopScreen& ShopWidgets::Screen(RectTransform& uiRoot) {
  const UiTheme& theme = UiTheme::Get();
  const ShopContent& content = ShopContent::Get();
  ShopScreen& screen = W::CreateScreen<ShopScreen>(uiRoot, ShopScreen::NAME);
  RectTransform& rect = RectOf(screen);

  const float icon = theme.button.iconButtonSize;
  UiButton& back = W::IconButton(rect, "BackButton", W::Style::Secondary, "back", [&screen] { screen.BackButton(); });
  RectOf(back).Pin(TOP_LEFT, Vec2(icon, icon), Vec2(theme.safeArea.side, -theme.safeArea.top));
  screen.backButton = &back;

  // The list panel fills the lower part above the banner; the try-on shows above it.
  UiImage& panel = W::Panel(rect, "Panel");
  RectTransform& panelRect = RectOf(panel);
  panelRect.anchorMin = Vec2(0.0f, 0.0f);
  panelRect.anchorMax = Vec2(1.0f, PANEL_TOP);
  panelRect.pivot = BOTTOM;
  // The panel loses 20 on each side and the bottom safe area in height, then moves up by that same
  // amount, so its top stays at PANEL_TOP. On a screen 1920 high with PANEL_TOP 0.6 and a safe
  // area of 150, it would run from 150 to 1152.
  panelRect.sizeDelta = Vec2(-2.0f * 20.0f, -theme.safeArea.bottom);
  panelRect.anchoredPosition = Vec2(0.0f, theme.safeArea.bottom);
  RectTransform& view = W::Rect(panelRect, "ItemView");
  view.Stretch(18.0f);
  screen.itemViewRect = &view;

  RectTransform& tabs = W::Rect(rect, "TabButtons");
  tabs.anchorMin = Vec2(0.0f, PANEL_TOP);
  tabs.anchorMax = Vec2(1.0f, PANEL_TOP);
  tabs.sizeDelta = Vec2(0.0f, 0.0f);
  tabs.anchoredPosition = Vec2(0.0f, 24.0f);
  // Riders first: the shop opens on them.
  const float step = 324.0f;
  // The step is the button width of 300 plus a gap of 24. Starting one step to the left puts three
  // tabs at -324, 0 and 324, centred on the screen.
  float x = -step;
  for (const ShopContent::Tab& tab : content.tabs) {
    TabButton(tabs, screen, tab, x);
    x += step;
  }
  // Walks the same list in the same order as the buttons, so a tab and its button have the same
  // index in shopTabs and shopTabButtons.
  for (const ShopContent::Tab& tabContent : content.tabs) {
    ShopTab& tab = Tab(view, screen, tabContent);
    RectTransform& tabRect = RectOf(tab);
    if (tabContent.category == ShopContent::CategoryType::Emote) {
      EmoteRiders(tab, tabRect);
    } else if (tabContent.category == ShopContent::CategoryType::CharSkin) {
      // The offer takes the top of the list; the collections follow below its tallest face.
      GemOfferShopElement& offer = GemOffer(*tab.itemHolder);
      offer.topY = -content.gapOffset.y;
      offer.rectTransform->anchoredPosition = Vec2(0.0f, offer.topY);
      screen.gemOffers.push_back(&offer);
      // Added before any collection is generated, so the offer comes first in the tab's creation
      // order.
      tab.generatedElements.push_back(&offer);
      // The offset is where the collections begin, with one gap above the offer and one below it:
      // a gap of 20 and a height of 400 give -440.
      tab.offset = Vec2(0.0f, -(content.gapOffset.y + ShopOfferRules::Height(ShopOfferRules::ShopOfferType::ComingSoon) +
                               content.gapOffset.y));
    }
  }
  // Has to stay last: by now the screen's tabs, buttons and offers are registered, and the rider
  // tab's offset and the emote tab's generateItems flag are set.
  screen.InitializeTabs();
  return screen;
}

}  // namespace velora
