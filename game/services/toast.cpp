/*
 * Builds a short notice on a canvas of its own and lets it run down. Show stores the lifetime in
 * remaining_; Update lowers it, derives the canvas group's alpha from it and destroys the object
 * once none is left.
 */
#include "game/services/toast.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"

namespace velora {

Toast& Toast::Show(Scene& scene, const std::string& text, float seconds) {
  Canvas& canvas = UiFactory::CreateCanvas(scene, "Toast", SORTING_ORDER);
  scene.DontDestroyOnLoad(canvas.gameObject());
  Toast& toast = canvas.gameObject().AddComponent<Toast>();
  toast.group_ = &canvas.gameObject().AddComponent<CanvasGroup>();
  toast.group_->blocksRaycasts = false;
  toast.remaining_ = seconds;
  RectTransform& root = *canvas.gameObject().GetComponent<RectTransform>();
  UiImage& pill = UiFactory::CreateImage(root, "Pill", Vec4(0.1f, 0.1f, 0.12f, 0.88f));
  RectTransform& p = *pill.gameObject().GetComponent<RectTransform>();
  p.Pin(Vec2(0.5f, 1.0f), Vec2(900, 130), Vec2(0, -220));
  UiFactory::CreateText(p, "Text", text, 46.0f).gameObject().GetComponent<RectTransform>()->Stretch(12.0f);
  return toast;
}

void Toast::Update() {
  remaining_ -= Time::unscaledDeltaTime();
  // Opaque until the last FADE_SECONDS, then linear: 0.2 s left gives 0.2 / 0.4 = 0.5. The clamp
  // holds longer times at 1 and an overshoot below zero at 0.
  if (group_) group_->alpha = std::clamp(remaining_ / FADE_SECONDS, 0.0f, 1.0f);
  if (remaining_ <= 0.0f) scene().Destroy(&gameObject());
}

}  // namespace velora
