/*
 * Places a title over the track and adjusts it to the camera each frame. Create() builds the
 * object with its canvas, group and label, Awake() collects the pointers, and LateUpdate() sets
 * the tilt and the opacity.
 */
#include "game/ui/transition_level_title.hpp"

#include <algorithm>

#include "engine/core/math.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/the.hpp"
#include "game/screens/screen_widgets.hpp"
#include "game/screens/ui_theme.hpp"
#include "game/services/orvanta.hpp"
#include "game/track/track.hpp"
#include "game/world/world.hpp"

namespace velora {

// At 20 units or less the result is 0, at 30 it is 0.5, and from 40 on it is 1.
float TransitionLevelTitle::AlphaAt(float distance) {
  return std::clamp((distance - FADE_START_DISTANCE) / (FADE_END_DISTANCE - FADE_START_DISTANCE), 0.0f, 1.0f);
}

void TransitionLevelTitle::Awake() {
  // Pointers that are already set are kept; the rest are looked up on the same object.
  if (!canvas) canvas = gameObject().GetComponent<Canvas>();
  if (!canvasGroup) canvasGroup = gameObject().GetComponent<CanvasGroup>();
  if (!canvasTransform && canvas) canvasTransform = &canvas->transform();
}

void TransitionLevelTitle::LateUpdate() {
  const Camera* camera = Camera::main();
  if (!camera || !canvasTransform) return;
  const Transform& eye = camera->transform();
  // Yaw and roll stay at 0, so the title leans with the camera but does not turn when it looks
  // sideways.
  canvasTransform->SetEulerAngles(Vec3(eye.eulerAngles().x, 0.0f, 0.0f));
  if (canvasGroup) canvasGroup->alpha = AlphaAt(glm::distance(transform().position(), eye.position()));
}

TransitionLevelTitle* TransitionLevelTitle::Create(Scene& scene) {
  const Track* track = The::world ? The::world->track : nullptr;
  if (!track) return nullptr;
  const UiTheme& theme = UiTheme::Get();
  const Track::PathPoint point = track->GetPointAtPosition(TRACK_POSITION);
  GameObject& object = scene.CreateGameObject("TransitionLevelTitle");
  // The height is turned by the track's rotation, so the title is raised along the track's own up
  // direction, also on a slope.
  object.transform().SetPosition(point.position + point.rotation * Vec3(0.0f, HEIGHT, 0.0f));
  RectTransform& rect = object.AddComponent<RectTransform>();
  rect.sizeDelta = Vec2(1400.0f, 300.0f);
  Canvas& canvas = object.AddComponent<Canvas>();
  canvas.renderMode = Canvas::RenderMode::WorldSpace;
  // At this scale the rect of 1400 by 300 measures 42 by 9 units in the world.
  canvas.worldScale = 0.03f;
  object.AddComponent<CanvasGroup>();
  UiText& title = ScreenWidgets::Label(rect, "Title", Orvanta::getLocalizedString("bonusLevel"), theme.type.bigNumber,
                                       TextAnchor::MiddleCenter, ScreenWidgets::Backdrop::World, theme.colors.coins);
  title.wrap = false;
  title.outlineWidth = theme.type.outlineWidth * 1.6f;
  // Added last, because Awake() looks for the canvas and the group on this object and they must
  // already be there.
  return &object.AddComponent<TransitionLevelTitle>();
}

}  // namespace velora
