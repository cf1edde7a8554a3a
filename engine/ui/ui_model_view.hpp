#pragma once
// A 3D model inside the UI: the objects under this widget's object are drawn into its rect,
// lit and turning, in the UI's own drawing order (over the panels drawn before it, under the
// widgets drawn after it) and fading with the canvas groups above it. Its objects are moved to
// the UI layer, so the world's cameras leave them out.
//
//   UiModelView& view = object.AddComponent<UiModelView>();   // object has a RectTransform
//   view.Adopt(modelCopy);                                     // parent it, UI layer
//
// Where the model stands in the world does not matter: the view frames the bounds of whatever
// renderers lie under it (ModelShot). Without a UI system with a model renderer
// (UiSystem::SetModelRenderer) nothing is drawn; the draw list still holds its place.
#include "engine/render/model_shot.hpp"
#include "engine/ui/ui_graphic.hpp"

namespace velora {

class GameObject;

class UiModelView : public ComponentOf<UiModelView, UiGraphic> {
 public:
  UiModelView() { raycastTarget = false; }  // a press goes to the tile or button beneath

  ModelShot shot;          // framing and light; its turn and alpha are the view's own
  float turnSpeed = 40.0f;  // degrees a second of real time; 0 holds still
  float turnAngle = 0.0f;   // the model's turn now, degrees

  // Makes `model` a child of this widget's object (keeping its local placement) on the UI layer.
  void Adopt(GameObject& model);
  // Puts every object under this one on the UI layer (done each frame for late additions).
  void ApplyLayer();
  // The shot as the renderer takes it: this view's turn and `alpha`.
  ModelShot ShotFor(float alpha) const;

  void Update() override;
  void Populate(UiDrawList& out, const UiRect& rect, const Vec4& color, const UiRect& clip) const override;
};

}  // namespace velora
