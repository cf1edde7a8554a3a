#include "game/track/racer_model.hpp"

#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/racing/pawn_skeleton.hpp"
#include "game/shop/char_skin.hpp"
#include "game/shop/pawn_skin.hpp"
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

PawnSkin::FlipAxis AxisOf(const ContentNode& node, const char* key) {
  const std::string name = node.String(key, "X");
  if (name == "X") return PawnSkin::FlipAxis::X;
  if (name == "Y") return PawnSkin::FlipAxis::Y;
  if (name != "Z") node.Fail(key, "should be X, Y or Z");
  return PawnSkin::FlipAxis::Z;
}

// The rider sits on its seat: its parts and bones are given in the seat's space, its origin
// where it sits. Its body is kinematic and its collider off until it falls off as a ragdoll.
void BuildRider(GameObject& seat, const ContentNode& rider, const MaterialPtr& material) {
  GameObject& object = Child(seat, rider.String("name"));
  object.AddComponent<CharSkin>();
  Rigidbody& body = object.AddComponent<Rigidbody>();
  body.SetKinematic(true);
  body.SetUseGravity(false);
  const float radius = rider.Float("colliderRadius");
  const float height = rider.Float("colliderHeight");
  CapsuleCollider& collider = object.AddComponent<CapsuleCollider>(radius, height);
  collider.SetCenter(Vec3(0.0f, 0.5f * height, 0.0f));
  collider.SetEnabled(false);
  object.AddComponent<PawnSkeleton>();
  AddRenderer(object, TrackContent::BuildPartsMesh(rider), material);
  const ContentNode bones = rider.Child("bones");
  for (const char* bone : {"head", "headCenter", "chest", "belly", "handL", "handR"})
    if (bones.Has(bone)) Child(object, bone, bones.Vector3(bone));
  // The grab holds what it carries between the hands.
  if (!bones.Has("handL") || !bones.Has("handR")) bones.Fail("handL", "a rider needs both hands, handL and handR");
}

}  // namespace

void RacerModel::BuildVehicle(GameObject& pawn, GameObject& graphics, const ContentNode& racer,
                              const MaterialPtr& material) {
  const ContentNode vehicle = racer.Child("vehicle");
  GameObject& skinObject = Child(graphics, vehicle.String("name"));
  PawnSkin& skin = skinObject.AddComponent<PawnSkin>();
  skin.allowFlipping = vehicle.Bool("allowFlipping", true);
  skin.normalFlipAxis = AxisOf(vehicle, "normalFlipAxis");
  skin.sideRampFlipAxis = AxisOf(vehicle, "sideRampFlipAxis");
  skin.headInfoPoint = vehicle.Bool("headInfoPoint", false);
  skin.infoPointOffset = vehicle.Vector3("infoPointOffset", Vec3(0.0f, 1.5f, 0.0f));

  // Parts and the seat are given in the vehicle's own space; the pivots hold them so that a
  // flip turns the whole model, rider included, about the flip pivot.
  const Vec3 center = vehicle.Vector3("centerPivot");
  const Vec3 flip = vehicle.Vector3("flipPivot", center);
  GameObject& centerPivot = Child(skinObject, PawnSkin::CENTER_PIVOT_NAME, center);
  GameObject& flipPivot = Child(centerPivot, PawnSkin::FLIP_PIVOT_NAME, flip - center);
  AddRenderer(Child(flipPivot, "Body", -flip), TrackContent::BuildPartsMesh(vehicle), material);
  if (racer.Has("rider")) {
    const ContentNode rider = racer.Child("rider");
    BuildRider(Child(flipPivot, "Seat", rider.Vector3("seat") - flip), rider, material);
  }
  // Where the crown and the label hang until the first graphics update places it.
  Child(pawn, INFO_POINT_NAME, skin.infoPointOffset);
}

void RacerModel::BuildPlaceLabel(GameObject& graphics, const ContentNode& label) {
  GameObject& object = Child(graphics, PLACE_LABEL_NAME);
  RectTransform& rect = object.AddComponent<RectTransform>();
  rect.sizeDelta = Vec2(label.Float("width"), label.Float("height"));
  rect.pivot = Vec2(0.5f, 0.0f);  // the label stands on the point it is placed at
  Canvas& canvas = object.AddComponent<Canvas>();
  canvas.renderMode = Canvas::RenderMode::WorldSpace;
  canvas.worldScale = label.Float("worldScale");
  canvas.maxWorldScaleFactor = label.Float("maxScreenScale", 0.0f);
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
  place.gameObject().GetComponent<RectTransform>()->anchorMin = Vec2(0.0f, nameShare);
  UiText& name = UiFactory::CreateText(rect, NAME_TEXT_NAME, "", label.Float("nameFontSize"), TextAnchor::LowerCenter);
  name.gameObject().GetComponent<RectTransform>()->anchorMax = Vec2(1.0f, nameShare);
  for (UiText* text : {&place, &name}) {
    text->wrap = false;
    text->shadowColor = shadow;
    text->shadowDistance = Vec2(shadowDistance, -shadowDistance);
  }
  object.SetActive(false);
}

Template RacerModel::BuildCrown(const ContentNode& crown, const MaterialPtr& material) {
  const MeshPtr mesh = TrackContent::BuildPartsMesh(crown);
  return Template::Build(crown.String("name"), [&](GameObject& object) { AddRenderer(object, mesh, material); });
}

}  // namespace velora
