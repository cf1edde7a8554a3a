/*
 * Builds the objects of the game's widgets in code, with sizes and colours mostly from UiTheme,
 * and returns the component or rect that callers go on to place and adjust. Rect creates the child
 * object under the other builders; Rounded adds the sliced image that panels, bars and buttons are
 * made of, and MakeButton assembles the edge, face and button component shared by the three button
 * kinds. Labels and icons go on the child that Face finds by its name. The builders keep no state
 * of their own, so what they make lives in the scene.
 */
#include "game/screens/screen_widgets.hpp"

#include <algorithm>

#include "engine/scene/scene.hpp"
#include "engine/ui/ui_atlas.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/screens/game_ui_links.hpp"
#include "game/screens/localized_label.hpp"
#include "game/screens/watch_ad_button.hpp"
#include "game/screens/ui_animations.hpp"
#include "game/screens/ui_theme.hpp"

namespace velora {

void ScreenWidgets::AddScreenParts(RectTransform& screen) {
  GameObject& object = screen.gameObject();
  // Each part is added only when missing, so a group or animator already on the object is kept.
  if (!object.GetComponent<CanvasGroup>()) object.AddComponent<CanvasGroup>();
  if (!object.GetComponent<UiAnimator>()) object.AddComponent<UiAnimator>(UiAnimations::Get("Screen"));
}

RectTransform& ScreenWidgets::Rect(RectTransform& parent, const std::string& name) {
  GameObject& object = parent.scene().CreateGameObject(name, &parent.transform());
  return object.AddComponent<RectTransform>().Stretch();
}

RectTransform& ScreenWidgets::Pinned(RectTransform& parent, const std::string& name, const Vec2& anchor,
                                     const Vec2& size, const Vec2& offset) {
  return Rect(parent, name).Pin(anchor, size, offset);
}

UiImage& ScreenWidgets::Rounded(RectTransform& parent, const std::string& name, const Vec4& color, float radius) {
  UiImage& image = Rect(parent, name).gameObject().AddComponent<UiImage>();
  image.sprite = UiAtlas::Shared().RoundedRect(radius);
  // Slicing keeps the corners at their radius when the rect is resized; a plain stretch would
  // distort them.
  image.type = UiImage::Type::Sliced;
  image.color = color;
  return image;
}

UiImage& ScreenWidgets::Panel(RectTransform& parent, const std::string& name) {
  const UiTheme& theme = UiTheme::Get();
  UiImage& rim = Rounded(parent, name, theme.colors.panelRim, theme.panel.cornerRadius);
  // The rim takes its alpha from the panel's, so the panel reads as one piece over the view.
  rim.color.w = theme.colors.panel.w;
  // The fill's radius shrinks by the rim width so that both curves share a centre and the rim
  // stays even round the corners: a corner of 40 with a rim of 6 gives 34. A rim wider than the
  // corner gives square fill corners, not a negative radius.
  UiImage& fill = Rounded(*rim.gameObject().GetComponent<RectTransform>(), "Fill", theme.colors.panel,
                          std::max(0.0f, theme.panel.cornerRadius - theme.panel.rimWidth));
  fill.gameObject().GetComponent<RectTransform>()->Stretch(theme.panel.rimWidth);
  // The fill lies over the whole middle of the rim image, so it is opaque to keep the rim's colour
  // from showing through.
  fill.color.w = 1.0f;
  fill.raycastTarget = false;
  return rim;
}

Vec4 ScreenWidgets::FaceColor(Style style) {
  const UiTheme::Colors& c = UiTheme::Get().colors;
  switch (style) {
    case Style::Primary: return c.primary;
    case Style::Secondary: return c.secondary;
    case Style::Rewarded: return c.rewarded;
    case Style::Warning: return c.warning;
    case Style::Disabled: return c.disabled;
  }
  // Reached only by a value outside the enum, which then gets the primary look.
  return c.primary;
}

Vec4 ScreenWidgets::EdgeColor(Style style) {
  const UiTheme::Colors& c = UiTheme::Get().colors;
  switch (style) {
    case Style::Primary: return c.primaryEdge;
    case Style::Secondary: return c.secondaryEdge;
    case Style::Rewarded: return c.rewardedEdge;
    // Warning and Disabled derive their edge by darkening the face colour to 72%, so a channel of
    // 0.5 becomes 0.36. Warning's edge is made opaque, while Disabled keeps the alpha of its face.
    case Style::Warning: return Vec4(Vec3(c.warning) * 0.72f, 1.0f);
    case Style::Disabled: return Vec4(Vec3(c.disabled) * 0.72f, c.disabled.w);
  }
  return c.primaryEdge;
}

namespace {

// The edge is the button's own image; the face sits on it, raised by the edge height.
// `prepare` runs before the button is first switched on.
template <class B = UiButton>
B& MakeButton(RectTransform& parent, const std::string& name, ScreenWidgets::Style style, float radius,
              std::function<void()> onClick, const std::function<void(B&)>& prepare = {}) {
  const UiTheme& theme = UiTheme::Get();
  UiImage& edge = ScreenWidgets::Rounded(parent, name, ScreenWidgets::EdgeColor(style), radius);
  RectTransform& rect = *edge.gameObject().GetComponent<RectTransform>();
  // The minimum applies only as the button is built; a sizeDelta set later replaces it, as
  // IconButton does.
  rect.sizeDelta = Vec2(std::max(rect.sizeDelta.x, theme.button.minWidth), std::max(rect.sizeDelta.y, theme.button.minHeight));
  UiImage& face = ScreenWidgets::Rounded(rect, "Face", ScreenWidgets::FaceColor(style), radius);
  RectTransform& faceRect = *face.gameObject().GetComponent<RectTransform>();
  faceRect.anchorMin = Vec2(0.0f, 0.0f);
  faceRect.anchorMax = Vec2(1.0f, 1.0f);
  // The face is shorter than the button by the edge height and moved up by half of it, which
  // leaves the strip uncovered at the bottom only. With a height of 120 and an edge of 16, the
  // face is 104 high, shifted by 8, and spans 16 to 120.
  faceRect.sizeDelta = Vec2(0.0f, -theme.button.edgeHeight);
  faceRect.anchoredPosition = Vec2(0.0f, theme.button.edgeHeight * 0.5f);
  // Presses go to the edge image, whose object carries the button component.
  face.raycastTarget = false;
  // The object is off while the button is added and filled in, so code that runs when it is
  // switched on already sees the click handler, the colours and whatever `prepare` sets.
  edge.gameObject().SetActive(false);
  B& button = edge.gameObject().AddComponent<B>();
  button.onClick = std::move(onClick);
  button.pressedScale = theme.button.pressedScale;
  button.releaseSeconds = theme.button.releaseSeconds;
  // A pressedDarken of 0.12 gives 0.88 in red, green and blue, with alpha left at 1.
  const float darken = 1.0f - theme.button.pressedDarken;
  button.pressedColor = Vec4(darken, darken, darken, 1.0f);
  button.disabledColor = Vec4(0.6f, 0.6f, 0.65f, 0.7f);
  if (prepare) prepare(button);
  edge.gameObject().SetActive(true);
  return button;
}

}  // namespace

UiButton& ScreenWidgets::Button(RectTransform& parent, const std::string& name, Style style, const std::string& label,
                                std::function<void()> onClick) {
  const UiTheme& theme = UiTheme::Get();
  UiButton& button = MakeButton(parent, name, style, theme.button.cornerRadius, std::move(onClick));
  RectTransform& face = Face(button);
  UiText& text = Label(face, "Label", label, theme.type.button);
  text.wrap = false;
  // The shadow is the edge colour at 60%, so it follows the button's style. For Warning, whose
  // edge is already 72% of the face, that makes about 43% of the face colour.
  text.shadowColor = Vec4(Vec3(EdgeColor(style)) * 0.6f, 0.8f);
  text.shadowDistance = Vec2(0.0f, -4.0f);
  return button;
}

UiButton& ScreenWidgets::LocalizedButton(RectTransform& parent, const std::string& name, Style style,
                                         const std::string& key, std::function<void()> onClick) {
  // `onClick` must hold a function: the wrapper calls it without a check, and an empty
  // std::function throws. The links are looked up at each press, so a UI root set after the button
  // was built still gets the click.
  UiButton& button = Button(parent, name, style, "", [onClick = std::move(onClick)] {
    GameUILinks::Current().ClickFeedback();
    onClick();
  });
  // Button has put one UiText under the face, and this lookup depends on finding it there.
  LocalizedLabel::Attach(*Face(button).gameObject().GetComponentInChildren<UiText>(), key);
  return button;
}

UiButton& ScreenWidgets::IconButton(RectTransform& parent, const std::string& name, Style style, std::string_view icon,
                                    std::function<void()> onClick) {
  const UiTheme& theme = UiTheme::Get();
  const float size = theme.button.iconButtonSize;
  // A radius of half the size makes the square image a circle, so the two must change together.
  UiButton& button = MakeButton(parent, name, style, size * 0.5f, std::move(onClick));
  button.gameObject().GetComponent<RectTransform>()->sizeDelta = Vec2(size, size);
  RectTransform& face = Face(button);
  UiImage& image = Icon(face, "Icon", icon);
  // The inset is 16% of the size on each side: at size 100 that is 16, leaving the icon 68 wide.
  image.gameObject().GetComponent<RectTransform>()->Stretch(size * 0.16f);
  return button;
}

// The lambda may capture adKey by reference because MakeButton calls `prepare` before it returns
// and does not store it.
WatchAdButton& ScreenWidgets::AdButton(RectTransform& parent, const std::string& name, const std::string& label,
                                      const std::string& adKey, std::function<void()> onClick) {
  const UiTheme& theme = UiTheme::Get();
  // Its place is set before it is first switched on, so its first check asks for that place.
  WatchAdButton& button = MakeButton<WatchAdButton>(parent, name, Style::Rewarded, theme.button.cornerRadius,
                                                    std::move(onClick), [&adKey](WatchAdButton& b) { b.adKey = adKey; });
  RectTransform& face = Face(button);
  RectTransform& content = Rect(face, "Content");
  // Both holders are linked only after MakeButton has switched the button on, so code run at that
  // first switch-on sees them at their defaults.
  button.contentHolder = &content.gameObject();
  UiText& text = Label(content, "Label", label, theme.type.button);
  text.wrap = false;
  text.shadowColor = Vec4(Vec3(EdgeColor(Style::Rewarded)) * 0.6f, 0.8f);
  text.shadowDistance = Vec2(0.0f, -4.0f);
  // Pinned by its left middle, the icon covers 44 to 128 units from the content's left side.
  Icon(content, "PlayIcon", "play").gameObject().GetComponent<RectTransform>()->Pin(Vec2(0.0f, 0.5f), Vec2(84.0f),
                                                                                   Vec2(44.0f, 0.0f));
  // The badge is a sibling of Content, not its child, so hiding the content holder leaves it
  // visible.
  RectTransform& loading = Pinned(face, "Loading", Vec2(0.5f), Vec2(110.0f));
  Icon(loading, "Badge", "ad").gameObject().GetComponent<RectTransform>()->Stretch();
  loading.gameObject().AddComponent<CanvasGroup>();
  loading.gameObject().AddComponent<UiAnimator>(UiAnimations::Get("AdLoading"));
  button.loadingHolder = &loading.gameObject();
  loading.gameObject().SetActive(false);
  return button;
}

RectTransform& ScreenWidgets::Content(WatchAdButton& button) {
  return button.contentHolder ? RectOf(*button.contentHolder) : Face(button);
}

RectTransform& ScreenWidgets::Face(UiButton& button) {
  // Searches direct children only, by the name MakeButton gives the face; renaming it there would
  // send labels and icons to the button's own rect, which does not leave the bottom edge free.
  for (Transform* child : button.transform().children())
    if (child->gameObject().name == "Face") return *child->gameObject().GetComponent<RectTransform>();
  return *button.gameObject().GetComponent<RectTransform>();
}

UiText& ScreenWidgets::Label(RectTransform& parent, const std::string& name, const std::string& text, float size,
                             TextAnchor alignment, Backdrop backdrop, const Vec4& color) {
  const UiTheme& theme = UiTheme::Get();
  UiText& label = Rect(parent, name).gameObject().AddComponent<UiText>();
  label.text = text;
  // A size below the theme's `small` is raised to it, so no label starts out smaller than that.
  label.fontSize = std::max(size, theme.type.small);
  label.alignment = alignment;
  label.color = color;
  if (backdrop == Backdrop::World) {
    label.outlineColor = theme.colors.textOutline;
    label.outlineWidth = theme.type.outlineWidth;
    label.shadowColor = theme.colors.textShadow;
    // The theme's distance is negated so that a positive value drops the shadow below the text.
    label.shadowDistance = Vec2(0.0f, -theme.type.shadowDistance);
  }
  return label;
}

UiImage& ScreenWidgets::Icon(RectTransform& parent, const std::string& name, std::string_view icon, const Vec4& color) {
  UiImage& image = Rect(parent, name).gameObject().AddComponent<UiImage>();
  image.sprite = UiAtlas::Shared().Icon(icon);
  image.color = color;
  image.raycastTarget = false;
  // Without its picture an icon draws nothing rather than a blank box.
  if (!image.sprite.texture) image.SetEnabled(false);
  return image;
}

UiImage& ScreenWidgets::Bar(RectTransform& parent, const std::string& name, const Vec4& back, const Vec4& fill) {
  // The radius of 1000 is meant to exceed half the height of a bar, for fully round ends.
  UiImage& backImage = Rounded(parent, name, back, 1000.0f);
  RectTransform& rect = *backImage.gameObject().GetComponent<RectTransform>();
  backImage.raycastTarget = false;
  UiImage& fillImage = Rounded(rect, "Fill", fill, 1000.0f);
  // The fill is inset by 8 on every side, so a back 40 high holds a fill 24 high. The fill is what
  // callers get; to place the whole bar they need its parent's rect.
  fillImage.gameObject().GetComponent<RectTransform>()->Stretch(8.0f);
  fillImage.raycastTarget = false;
  return fillImage;
}

}  // namespace velora
