/*
 * Assembles parts of a racer's look from content values: a world-space label with two texts, and a
 * crown template. Objects are created as children through the parent's scene, then given their
 * components, and sizes, colours and fonts come from the content node. The pieces are found later
 * by the object names the header declares.
 */
#include "game/track/racer_model.hpp"

#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/track/content_json.hpp"
#include "game/track/track_content.hpp"

namespace velora {
namespace {

GameObject& Child(GameObject& parent, const std::string& name, const Vec3& localPosition = Vec3(0.0f)) {
  GameObject& child = parent.scene().CreateGameObject(name, &parent.transform());
  child.transform().localPosition = localPosition;
  return child;
}

void AddRenderer(GameObject& object, const MeshPtr& mesh, const MaterialPtr& material) {
  MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh = mesh;
  renderer.sharedMaterial = material;
}

}  // namespace

void RacerModel::BuildPlaceLabel(GameObject& graphics, const ContentNode& label) {
  GameObject& object = Child(graphics, PLACE_LABEL_NAME);
  RectTransform& rect = object.AddComponent<RectTransform>();
  rect.sizeDelta = Vec2(label.Float("width"), label.Float("height"));
  rect.pivot = Vec2(0.5f, 0.0f);  // the label stands on the point it is placed at
  Canvas& canvas = object.AddComponent<Canvas>();
  canvas.renderMode = Canvas::RenderMode::WorldSpace;
  canvas.worldScale = label.Float("worldScale");
  canvas.maxWorldScaleFactor = label.Float("maxScreenScale", 0.0f);
  // Fully transparent and deaf to input. As the object is also switched off at the end, showing
  // the label takes both activating it and raising this alpha.
  CanvasGroup& group = object.AddComponent<CanvasGroup>();
  group.alpha = 0.0f;
  group.interactable = false;
  group.blocksRaycasts = false;

  // The place above, the name below it, both with a shadow that keeps them readable on any
  // ground.
  const float nameShare = label.Float("nameShare", 0.35f);
  const Vec4 shadow = label.Color("shadowColor", Vec4(0.0f, 0.0f, 0.0f, 0.6f));
  const float shadowDistance = label.Float("shadowDistance", 6.0f);
  UiText& place = UiFactory::CreateText(rect, PLACE_TEXT_NAME, "", label.Float("placeFontSize"), TextAnchor::LowerCenter);
  // Both texts meet at `nameShare` of the label's height: with 0.35 the name ends at 35 percent
  // and the place begins there, so they don't overlap.
  place.gameObject().GetComponent<RectTransform>()->anchorMin = Vec2(0.0f, nameShare);
  UiText& name = UiFactory::CreateText(rect, NAME_TEXT_NAME, "", label.Float("nameFontSize"), TextAnchor::LowerCenter);
  name.gameObject().GetComponent<RectTransform>()->anchorMax = Vec2(1.0f, nameShare);
  for (UiText* text : {&place, &name}) {
    text->wrap = false;
    text->shadowColor = shadow;
    // A distance of 6 shifts the shadow 6 right and 6 down.
    text->shadowDistance = Vec2(shadowDistance, -shadowDistance);
  }
  // Switched off only after the children and components are in place.
  object.SetActive(false);
}

Template RacerModel::BuildCrown(const ContentNode& crown, const MaterialPtr& material) {
  // Made once, ahead of the template's build function, which just attaches it.
  const MeshPtr mesh = TrackContent::BuildPartsMesh(crown);
  return Template::Build(crown.String("name"), [&](GameObject& object) { AddRenderer(object, mesh, material); });
}

}  // namespace velora
