#pragma once
// Builders for the widgets every screen is made of, in the game's one look (UiTheme): navy
// rounded panels with a rim, chunky buttons with a darker bottom edge that press in, round
// icon buttons, labels in the type scale (outlined where they stand over the 3D view), icons
// from the atlas, and progress bars. Sizes are reference-canvas units (1080x1920).
//
//   RectTransform& screen = ScreenWidgets::CreateScreen<OptionsScreen>(uiRoot, "OptionsScreen").rect;
//   UiImage& panel = ScreenWidgets::Panel(screen, "Panel");
//   ScreenWidgets::Button(panelRect, "Back", ScreenWidgets::Style::Secondary, "Back", [] { ... });
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_layout.hpp"
#include "engine/ui/ui_animator.hpp"

namespace velora {

class UiButton;
class UiImage;
class UiText;
class WatchAdButton;

// The layout rect of a UI object, or of the object a component sits on.
inline RectTransform& RectOf(GameObject& object) { return *object.GetComponent<RectTransform>(); }
inline RectTransform& RectOf(Component& component) { return RectOf(component.gameObject()); }

// Switches a widget on or off; one the layout left out (null) is left alone.
inline void Show(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}
template <class T>
inline void Show(T* component, bool shown) {
  if (component) component->gameObject().SetActive(shown);
}
// Fires an animator trigger; nothing for a widget without an animator.
inline void Trigger(UiAnimator* animator, int trigger) {
  if (animator) animator->animator().SetTrigger(trigger);
}

class ScreenWidgets {
 public:
  enum class Style { Primary, Secondary, Rewarded, Warning, Disabled };
  // Panels sit on the UI; labels over the 3D view need an outline to read.
  enum class Backdrop { Panel, World };

  // A full-canvas screen object named `name` under the UI root, with a CanvasGroup, the
  // "Screen" open/close animator and the screen component T (added last, so that its links to
  // the group and the animator are found). Call before MenuScreen::SetupMenuScreens.
  template <class T>
  static T& CreateScreen(RectTransform& uiRoot, const std::string& name) {
    RectTransform& rect = Rect(uiRoot, name);
    AddScreenParts(rect);
    return rect.gameObject().AddComponent<T>();
  }
  static void AddScreenParts(RectTransform& screen);

  // A child stretched over `parent` until placed otherwise.
  static RectTransform& Rect(RectTransform& parent, const std::string& name);
  // A child rect pinned to `anchor` of its parent (pivot the same) with that size and offset.
  static RectTransform& Pinned(RectTransform& parent, const std::string& name, const Vec2& anchor, const Vec2& size,
                               const Vec2& offset = Vec2(0.0f));

  // A navy rounded panel with its lighter rim (the rim is the returned image; the fill is its child).
  static UiImage& Panel(RectTransform& parent, const std::string& name);
  // A rounded rectangle of one colour (`radius` canvas units; a pill when half the height).
  static UiImage& Rounded(RectTransform& parent, const std::string& name, const Vec4& color, float radius);
  // A pressable button: the rounded face over its darker edge, its label centred on the face
  // (button size). At least the theme's minimum touch size; place it with its RectTransform.
  static UiButton& Button(RectTransform& parent, const std::string& name, Style style, const std::string& label,
                          std::function<void()> onClick);
  // A Button whose label is the localized text of `key` (kept up to date with the language)
  // and whose press gives the UI's click feedback before `onClick`.
  static UiButton& LocalizedButton(RectTransform& parent, const std::string& name, Style style, const std::string& key,
                                   std::function<void()> onClick);
  // The button of a rewarded-ad offer: the rewarded look with the play triangle left, a
  // WatchAdButton for `adKey` that takes presses only while an ad can be had there. Its label
  // and icons sit in its content holder (Content), which gives way to a pulsing ad badge while
  // it waits for an ad.
  static WatchAdButton& AdButton(RectTransform& parent, const std::string& name, const std::string& label,
                                 const std::string& adKey, std::function<void()> onClick);
  static RectTransform& Content(WatchAdButton& button);
  // A round button with an icon and no label.
  static UiButton& IconButton(RectTransform& parent, const std::string& name, Style style, std::string_view icon,
                              std::function<void()> onClick);
  // The face a button's label and icons go on (the child that moves when pressed).
  static RectTransform& Face(UiButton& button);
  static UiText& Label(RectTransform& parent, const std::string& name, const std::string& text, float size,
                       TextAnchor alignment = TextAnchor::MiddleCenter, Backdrop backdrop = Backdrop::Panel,
                       const Vec4& color = Vec4(1.0f));
  // An icon from the atlas at its own colours (tinted by `color`).
  static UiImage& Icon(RectTransform& parent, const std::string& name, std::string_view icon,
                       const Vec4& color = Vec4(1.0f));
  // A rounded bar: the back and the fill (returned; set its fillAmount).
  static UiImage& Bar(RectTransform& parent, const std::string& name, const Vec4& back, const Vec4& fill);

  static Vec4 FaceColor(Style style);
  static Vec4 EdgeColor(Style style);
};

}  // namespace velora
