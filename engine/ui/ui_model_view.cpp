/*
 * Keeps a model's objects on the UI layer and turns it each frame; Populate only reserves a slot
 * in the draw list, and ShotFor supplies the angle when that slot is drawn.
 */
#include "engine/ui/ui_model_view.hpp"

#include <cmath>

#include "engine/core/time.hpp"
#include "engine/render/render_layers.hpp"
#include "engine/scene/game_object.hpp"

namespace velora {
namespace {
void SetLayer(Transform& t, int layer) {
  t.gameObject().layer = layer;
  for (Transform* child : t.children()) SetLayer(*child, layer);
}
}  // namespace

void UiModelView::Adopt(GameObject& model) {
  model.transform().SetParent(&transform(), false);
  SetLayer(model.transform(), RenderLayers::UI);
}

void UiModelView::ApplyLayer() {
  for (Transform* child : transform().children()) SetLayer(*child, RenderLayers::UI);
}

ModelShot UiModelView::ShotFor(float alpha) const {
  ModelShot s = shot;
  s.turn = turnAngle;
  s.alpha = alpha;
  return s;
}

void UiModelView::Update() {
  // The wrap keeps the angle bounded: 350 plus a 20 degree step gives 10. A negative speed stays
  // negative, above -360.
  turnAngle = std::fmod(turnAngle + turnSpeed * Time::unscaledDeltaTime(), 360.0f);
  ApplyLayer();
}

void UiModelView::Populate(UiDrawList& out, const UiRect& rect, const Vec4& color, const UiRect& clip) const {
  out.AddModel(*this, rect, color.w, clip);
}

}  // namespace velora
