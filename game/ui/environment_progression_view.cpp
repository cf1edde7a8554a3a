/*
 * Follows the environment progress data every frame: it shows or hides its child objects to match
 * and builds the marker row once, when the data is first visible and set up. The markers and title
 * are a snapshot from that moment.
 */
#include "game/ui/environment_progression_view.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/screens/screen_widgets.hpp"
#include "game/screens/ui_theme.hpp"
#include "game/world/environment_progression_hud_ui.hpp"

namespace velora {

void EnvironmentProgressionView::Update() {
  if (!data) return;
  const bool shown = data->visible();
  // The children are switched, not this object, which has to stay active to keep receiving Update.
  for (Transform* child : transform().children())
    if (child->gameObject().activeSelf() != shown) child->gameObject().SetActive(shown);
  // Building adds a child, so it waits until the loop over the children is done.
  if (shown && !built_ && data->hasBeenSetup) Build();
}

void EnvironmentProgressionView::Build() {
  built_ = true;
  const UiTheme& theme = UiTheme::Get();
  RectTransform& rect = *gameObject().GetComponent<RectTransform>();
  // The row has no width, so each marker's anchoredX counts from its centre.
  RectTransform& markers = ScreenWidgets::Pinned(rect, "Markers", Vec2(0.5f, 0.0f), Vec2(0.0f, MARKER_SIZE));
  for (size_t i = 0; i < data->envProgressionLevels.size(); ++i) {
    const EnvironmentProgressionLevel& level = data->envProgressionLevels[i];
    // A stage counts as reached when its colour equals its complete colour.
    const bool reached = level.color == level.completeColor;
    const Vec4 color = reached ? theme.colors.coins : Vec4(1.0f, 1.0f, 1.0f, 0.85f);
    UiImage& rim = ScreenWidgets::Rounded(markers, "Marker" + std::to_string(i), theme.colors.textOutline,
                                          MARKER_SIZE * 0.5f);
    rim.gameObject().GetComponent<RectTransform>()->Pin(Vec2(0.5f), Vec2(MARKER_SIZE), Vec2(level.anchoredX, 0.0f));
    rim.raycastTarget = false;
    RectTransform& rimRect = *rim.gameObject().GetComponent<RectTransform>();
    if (level.finalLevel) {
      ScreenWidgets::Icon(rimRect, "Star", "star", reached ? Vec4(1.0f) : Vec4(1.0f, 1.0f, 1.0f, 0.6f))
          .gameObject().GetComponent<RectTransform>()->Stretch(4.0f);
    } else {
      // Inset by 8 on each side, the dot is 64 - 16 = 48 wide; its corner radius of 24 makes it a
      // circle inside the rim.
      UiImage& dot = ScreenWidgets::Rounded(rimRect, "Dot", color, MARKER_SIZE * 0.5f - 8.0f);
      dot.gameObject().GetComponent<RectTransform>()->Stretch(8.0f);
      dot.raycastTarget = false;
    }
  }
  if (title) title->text = data->levelText;
}

}  // namespace velora
