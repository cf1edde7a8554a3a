/*
 * Builds, from content values, the effects and the place label that hang under a racer's object.
 * BuildEffects makes one child object per emitter plus one for the trail, stores pointers to their
 * components in a PawnEffects, and links that with the pawn in both directions. The Pawn component
 * therefore has to be on the object before BuildEffects runs. BuildPlaceLabel creates a
 * world-space canvas with two empty texts and leaves it switched off, for other code to fill and
 * show.
 */
#include "game/racing/racer_model.hpp"

#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/shader_globals.hpp"
#include "engine/render/trail_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/transform.hpp"
#include "engine/storage/content_node.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/racing/pawn.hpp"
#include "game/racing/pawn_effects.hpp"
#include "game/racing/pawn_skeleton.hpp"
#include "game/racing/skins/char_skin.hpp"
#include "game/racing/skins/pawn_skin.hpp"

namespace velora {
namespace {

// The parent is given at creation, so the position set afterwards is relative to it.
GameObject& Child(GameObject& parent, const std::string& name, const Vec3& localPosition = Vec3(0.0f)) {
  GameObject& child = parent.scene().CreateGameObject(name, &parent.transform());
  child.transform().SetLocalPosition(localPosition);
  return child;
}

void AddRenderer(GameObject& object, const MeshPtr& mesh, const MaterialPtr& material) {
  MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh = mesh;
  renderer.sharedMaterial = material;
}

// One emitter as content describes it; it waits to be played.
ParticleSystem& AddParticles(GameObject& parent, const char* name, const ContentNode& n) {
  GameObject& object = Child(parent, name);
  object.transform().SetLocalPosition(n.Vector3("at", Vec3(0.0f)));
  object.transform().SetLocalRotation(math::Euler(n.Vector3("rotation", Vec3(0.0f))));
  ParticleSystem& ps = object.AddComponent<ParticleSystem>();
  ps.main.playOnAwake = false;
  ps.main.loop = n.Bool("loop", false);
  ps.main.duration = n.Float("duration", 1.0f);
  ps.main.startLifetime = n.Float("lifetime");
  ps.main.startSpeed = n.Float("speed");
  ps.main.startSize = n.Float("size");
  ps.main.startColor = n.Color("color");
  ps.main.gravityModifier = n.Float("gravity", 0.0f);
  // By default particles live in world space and stay behind where they were emitted as the racer
  // moves on; "local" makes them travel with the emitter.
  ps.main.simulationSpace = n.Bool("local", false) ? ParticleSystem::SimulationSpace::Local : ParticleSystem::SimulationSpace::World;
  ps.main.maxParticles = n.Int("maxParticles", 60);
  ps.emission.rateOverTime = n.Float("rate", 0.0f);
  // A burst fires at time 0 of the emitter's cycle. With "burst" 20 and no "rate", the 20
  // particles come at once and nothing flows in between, since the rate defaults to 0.
  if (n.Has("burst")) ps.emission.bursts.push_back({0.0f, n.Int("burst")});
  ps.shape.angle = n.Float("coneAngle", 25.0f);
  ps.shape.radius = n.Float("radius", 0.0f);
  ps.colorOverLifetime.enabled = true;
  // The default end colour has zero alpha, so particles fade out unless content names another end
  // colour.
  ps.colorOverLifetime.end = n.Color("endColor", Vec4(1.0f, 1.0f, 1.0f, 0.0f));
  if (n.Bool("soft", false)) ps.renderer.shape = ParticleSystem::RendererModule::Shape::SoftDisc;
  // One key does two jobs: its presence turns particle trails on, and its value is their lifetime.
  if (n.Has("streak")) {
    ps.trails.enabled = true;
    ps.trails.lifetime = n.Float("streak");
  }
  // Each emitter gets a material of its own because the additive flag differs between them; with a
  // shared one, the last emitter built would decide the blending for all.
  auto material = std::make_shared<Material>(name, "Particle");
  material->renderQueue = 3000;
  material->SetFloat(ShaderGlobals::ADDITIVE, n.Bool("additive", false) ? 1.0f : 0.0f);
  material->SetFloat(ShaderGlobals::CULL, 0.0f);
  ps.material = material;
  return ps;
}

}  // namespace

void RacerModel::BuildEffects(GameObject& pawn, const ContentNode& node, bool player) {
  GameObject& object = Child(pawn, "Effects");
  PawnEffects& effects = object.AddComponent<PawnEffects>();
  const ContentNode trailNode = node.Child("trail");
  GameObject& trailObject = Child(object, PawnEffects::TRAIL_NAME);
  TrailRenderer& trail = trailObject.AddComponent<TrailRenderer>();
  trail.time = trailNode.Float("length");
  trail.startWidth = trailNode.Float("startWidth");
  // Without an "endWidth" the trail tapers to a point.
  trail.endWidth = trailNode.Float("endWidth", 0.0f);
  trail.minVertexDistance = trailNode.Float("minVertexDistance", 0.5f);
  trail.startColor = trailNode.Color("startColor");
  trail.endColor = trailNode.Color("endColor");
  // The pointers refer to components that belong to the child objects, so they are valid only as
  // long as those objects live.
  effects.trailRenderer = &trail;
  effects.skidEffect = &AddParticles(object, PawnEffects::SKID_NAME, node.Child("skid"));
  // The list holds the same emitter as skidEffect, so it has to be filled after that pointer is
  // set.
  effects.skidParticles = {effects.skidEffect};
  effects.landing = &AddParticles(object, PawnEffects::LANDING_NAME, node.Child("landing"));
  effects.waterParticles = &AddParticles(object, PawnEffects::WATER_NAME, node.Child("water"));
  effects.collisionSparks = &AddParticles(object, PawnEffects::SPARKS_NAME, node.Child("sparks"));
  // An opponent gets neither of these emitters, and the two pointers stay as PawnEffects
  // initialized them. Code that uses them has to allow for that.
  if (player) {
    effects.speedParticles = &AddParticles(object, PawnEffects::SPEED_NAME, node.Child("speedLines"));
    effects.boosterRound = &AddParticles(object, PawnEffects::BOOSTER_NAME, node.Child("booster"));
  }
  // Copies the trail's colours as the normal look, so it has to come after both were read from
  // content; earlier it would record the renderer's own initial colours.
  effects.defaultGradient = {trail.startColor, trail.endColor};
  // On an object without a Pawn the effects are still built, but neither side is linked to the
  // other.
  if (Pawn* owner = pawn.GetComponent<Pawn>()) {
    owner->effects = &effects;
    effects.owner = owner;
  }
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
  // The label is hidden twice, by zero alpha here and by the inactive object at the end. Showing
  // it takes both: activating the object and raising the alpha.
  group.alpha = 0.0f;
  group.interactable = false;
  // A label floating over the track must not catch pointer input meant for the game.
  group.blocksRaycasts = false;

  // The place above, the name below it, both with a shadow that keeps them readable on any
  // ground.
  const float nameShare = label.Float("nameShare", 0.35f);
  const Vec4 shadow = label.Color("shadowColor", Vec4(0.0f, 0.0f, 0.0f, 0.6f));
  const float shadowDistance = label.Float("shadowDistance", 6.0f);
  UiText& place = UiFactory::CreateText(rect, PLACE_TEXT_NAME, "", label.Float("placeFontSize"), TextAnchor::LowerCenter);
  // Both texts meet at nameShare of the label's height. At 0.35 the place fills the upper 65
  // percent and the name the lower 35, so a larger share gives the name more room at the place's
  // expense.
  place.gameObject().GetComponent<RectTransform>()->anchorMin = Vec2(0.0f, nameShare);
  UiText& name = UiFactory::CreateText(rect, NAME_TEXT_NAME, "", label.Float("nameFontSize"), TextAnchor::LowerCenter);
  name.gameObject().GetComponent<RectTransform>()->anchorMax = Vec2(1.0f, nameShare);
  for (UiText* text : {&place, &name}) {
    text->wrap = false;
    text->shadowColor = shadow;
    // The negative y drops the shadow below the text, by the same distance as it is shifted
    // sideways.
    text->shadowDistance = Vec2(shadowDistance, -shadowDistance);
  }
  object.SetActive(false);
}

}  // namespace velora
