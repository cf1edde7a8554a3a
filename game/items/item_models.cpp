/*
 * Turns content nodes into templates for the pick-ups, the things they hand over, the crown and
 * the collect bursts. Load reads and checks the fields first, then builds each template in a
 * callback that adds components and child objects. ReadLook and AnimationOf do the reading, Dress
 * and AddGraphics the assembling. The order in Load matters: looks and radii come before the coin
 * and key templates that use them, and the magnet and sword ring before the boxes that carry them.
 */
#include "game/items/item_models.hpp"

#include <string>

#include "engine/anim/animator_component.hpp"
#include "engine/anim/animator_controller_library.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/storage/content_node.hpp"
#include "game/items/item.hpp"
#include "game/items/magnet_power_up.hpp"
#include "game/items/melee_ring.hpp"
#include "game/items/reward_object.hpp"
#include "game/items/weapon.hpp"
#include "game/track/parts_mesh.hpp"
#include "game/track/content_parts.hpp"
#include "game/track/track_layers.hpp"

namespace velora {

namespace {

using ContentParts::AddRenderer;
using ContentParts::Child;

void AddTriggerSphere(GameObject& object, int layer, float radius) {
  object.AddComponent<SphereCollider>(radius).SetTrigger(true);
  object.layer = layer;
}

std::shared_ptr<const AnimatorController> AnimationOf(const ContentNode& node, const AnimatorControllerLibrary& animations,
                                                      std::initializer_list<const char*> triggers) {
  // No "animation" field is allowed and gives no controller, whatever triggers were asked for.
  // Once a name is given it must be found, and each trigger must exist with the type Trigger. The
  // code after a Fail uses what was just found missing, so it relies on Fail not returning.
  if (!node.Has("animation")) return nullptr;
  const std::string name = node.String("animation");
  std::shared_ptr<const AnimatorController> controller = animations.Find(name);
  if (!controller) node.Fail("animation", "names no animation of the animation files: " + name);
  for (const char* trigger : triggers) {
    const AnimatorController::Parameter* p = controller->FindParameter(Animator::StringToHash(trigger));
    if (!p || p->type != AnimatorController::ParameterType::Trigger)
      node.Fail("animation", "names an animation without the trigger \"" + std::string(trigger) + "\": " + name);
  }
  return controller;
}

// A burst of particles played once, from the object along its forward and all around it.
Template BuildBurst(const std::string& name, const ContentNode& node) {
  const int count = node.Int("count");
  if (count < 1) node.Fail("count", "should be at least 1");
  const float lifetime = node.Float("lifetime");
  // The negated comparison also refuses NaN, which a test for "at or below 0" would let through.
  if (!(lifetime > 0.0f)) node.Fail("lifetime", "should be above 0");
  // The callback captures locals by reference, so it must not run after this function has
  // returned.
  return Template::Build(name, [&](GameObject& object) {
    ParticleSystem& burst = object.AddComponent<ParticleSystem>();
    burst.main.loop = false;
    // ItemEffects starts the system itself once the copy has been placed, so a copy should not
    // burst on being made.
    burst.main.playOnAwake = false;
    burst.main.duration = lifetime;
    burst.main.startLifetime = lifetime;
    burst.main.startSpeed = node.Float("speed");
    burst.main.startSize = node.Float("size");
    burst.main.startColor = node.Color("color");
    burst.main.gravityModifier = node.Float("gravity", 0.0f);
    burst.main.simulationSpace = ParticleSystem::SimulationSpace::World;
    // With no steady rate and a single burst at time 0, the cap needs to be no more than the
    // burst: a count of 12 emits 12 particles at once and none later.
    burst.main.maxParticles = count;
    burst.emission.rateOverTime = 0.0f;
    burst.emission.bursts = {ParticleSystem::Burst{0.0f, count}};
    burst.shape.angle = node.Float("coneAngle", 90.0f);
    burst.shape.radius = node.Float("radius", 0.0f);
    burst.colorOverLifetime.enabled = node.Bool("fade", true);
  });
}

}  // namespace

ItemModels::Look ItemModels::ReadLook(const ContentNode& node, const AnimatorControllerLibrary& animations,
                                      float defaultSize) {
  Look look;
  look.mesh = BuildPartsMesh(node);
  look.size = node.Float("size", defaultSize);
  if (!(look.size > 0.0f)) node.Fail("size", "should be above 0");
  // No triggers are demanded here, since this is shared by all pick-ups. Load makes the stricter
  // check for the key and the boxes, so a coin's animation may lack the item triggers.
  look.animation = AnimationOf(node, animations, {});
  return look;
}

// "Graphics" under `parent` with the animator, and under it the model at its size: the clips,
// the code that moves the parent and the model's size each have a transform of their own.
GameObject& ItemModels::AddGraphics(GameObject& parent, const MeshPtr& mesh, float size,
                                    const std::shared_ptr<const AnimatorController>& animation) const {
  GameObject& graphics = Child(parent, "Graphics");
  if (animation) graphics.AddComponent<AnimatorComponent>(animation);
  GameObject& model = Child(graphics, "Model");
  model.transform().SetLocalScale(Vec3(size));
  AddRenderer(model, mesh, material_);
  // The animator's object is returned, not the model, so that a caller can hide animator and model
  // together, as the magnet does.
  return graphics;
}

// The root carries the item and its pick-up volume, so the fly-in's shrinking is its own.
void ItemModels::Dress(GameObject& object, const Look& look, float pickupRadius) const {
  // The size is applied to the Model child and never reaches the root, so the radius is multiplied
  // by it here. With the coin's defaults that is 0.8 * 2.5 = 2 units.
  AddTriggerSphere(object, TrackLayers::PICKUP, pickupRadius * look.size);
  AddGraphics(object, look.mesh, look.size, look.animation);
}

// Reads coinLook_ and coinRadius_, so Load has to fill both before its coin template calls this.
void ItemModels::DressCoin(GameObject& object) const {
  object.AddComponent<Coin>();
  Dress(object, coinLook_, coinRadius_);
}

void ItemModels::DressKey(GameObject& object) const {
  object.AddComponent<KeyPickup>();
  Dress(object, keyLook_, keyRadius_);
}

// Unlike a pick-up, the crown has its renderer and animator on the root, with no Graphics or Model
// child and no scaling. The two reward triggers are required only if the node names an animation.
Template ItemModels::BuildCrown(const ContentNode& crown, const AnimatorControllerLibrary& animations,
                               const MaterialPtr& material) {
  const MeshPtr mesh = BuildPartsMesh(crown);
  const auto animation = AnimationOf(crown, animations, {RewardObject::ENABLE_TRIGGER, RewardObject::DISABLE_TRIGGER});
  return Template::Build(crown.String("name"), [&](GameObject& object) {
    AddRenderer(object, mesh, material);
    if (animation) object.AddComponent<AnimatorComponent>(animation);
    object.AddComponent<RewardObject>();
  });
}

ItemModels ItemModels::Load(const ContentNode& items, const AnimatorControllerLibrary& animations,
                            const MaterialPtr& material) {
  ItemModels m;
  m.material_ = material;

  const ContentNode coinNode = items.Child("coin");
  m.coinLook_ = ReadLook(coinNode, animations, 2.5f);
  m.coinRadius_ = coinNode.Float("pickupRadius", 0.8f);
  m.coin = Template::Build("Coin", [&](GameObject& object) { m.DressCoin(object); });

  const ContentNode keyNode = items.Child("key");
  m.keyLook_ = ReadLook(keyNode, animations, 3.0f);
  m.keyRadius_ = keyNode.Float("pickupRadius", 0.8f);
  // Called for its check alone: ReadLook has already kept the controller, so the result is
  // dropped. A key without an animation passes.
  AnimationOf(keyNode, animations, {Item::COLLECT_TRIGGER, Item::DISAPPEAR_TRIGGER});
  m.key = Template::Build("Key", [&](GameObject& object) { m.DressKey(object); });

  // The magnet held: a pivot that swings toward coins, the model under it, the pull's centre.
  const ContentNode magnetNode = items.Child("magnet");
  const MeshPtr magnetMesh = BuildPartsMesh(magnetNode);
  const auto magnetAnimation = AnimationOf(magnetNode, animations, {MagnetPowerUp::APPEAR_TRIGGER, MagnetPowerUp::DISAPPEAR_TRIGGER});
  const Vec3 centerPoint = magnetNode.Vector3("centerPoint", Vec3(0.0f));
  const float magnetSize = magnetNode.Float("size", 1.0f);
  m.magnetPowerUp = Template::Build("MagnetPowerUp", [&](GameObject& object) {
    object.AddComponent<MagnetPowerUp>();
    // MagnetPowerUp::Awake searches for the names "Pivot", "Graphics" and "CenterPoint", so a
    // rename here has to be made there too. CenterPoint hangs under the pivot and therefore moves
    // and turns with it.
    GameObject& pivot = Child(object, "Pivot");
    m.AddGraphics(pivot, magnetMesh, magnetSize, magnetAnimation).SetActive(false);  // shown by the set-up
    Child(pivot, "CenterPoint").transform().SetLocalPosition(centerPoint);
  });

  // The sword ring: a trigger volume on a body of its own, so that what it touches is told to
  // the ring and not to the vehicle that carries it.
  const ContentNode ringNode = items.Child("meleeRing");
  const ContentNode swordNode = ringNode.Child("sword");
  const MeshPtr swordMesh = BuildPartsMesh(swordNode);
  const auto swordAnimation = AnimationOf(swordNode, animations, {Weapon::APPEAR_TRIGGER});
  const float swordSize = swordNode.Float("size", 1.0f);
  const Template sword = Template::Build("Sword", [&](GameObject& object) {
    object.AddComponent<MeleeWeapon>();
    m.AddGraphics(object, swordMesh, swordSize, swordAnimation);
  });
  const float reach = ringNode.Float("reach");
  // The swords stand exactly RADIUS from the centre, so a reach of 2 is refused and 2.5 passes.
  if (!(reach > MeleeRing::RADIUS)) ringNode.Fail("reach", "should be beyond the ring's radius of 2");
  m.meleeRing = Template::Build("MeleeRing", [&](GameObject& object) {
    object.AddComponent<MeleeRing>().sword = sword;
    Rigidbody& body = object.AddComponent<Rigidbody>();
    // The ring's LateUpdate places it every frame, so the body must not be moved by forces or
    // gravity.
    body.SetKinematic(true);
    body.SetUseGravity(false);
    object.AddComponent<SphereCollider>(reach).SetTrigger(true);
  });

  for (const ContentNode& p : items.Items("powerUps")) {
    const std::string kind = p.String("type");
    const Look look = ReadLook(p, animations, 4.0f);
    AnimationOf(p, animations, {Item::COLLECT_TRIGGER, Item::DISAPPEAR_TRIGGER});
    const float radius = p.Float("pickupRadius", 0.5f);
    // Settled before the build, so that the else branch in the callback can only mean a Weapon
    // box.
    if (kind != "Magnet" && kind != "Weapon") p.Fail("type", "should be Magnet or Weapon");
    // The boxes are given magnetPowerUp and meleeRing, so both must be built by now or the boxes
    // would carry empty templates.
    m.powerUps.push_back(Template::Build(p.String("name"), [&](GameObject& object) {
      if (kind == "Magnet")
        object.AddComponent<Magnet>().magnetPowerUp = m.magnetPowerUp;
      else
        object.AddComponent<WeaponItem>().weaponSystem = m.meleeRing;
      m.Dress(object, look, radius);
    }));
  }
  if (m.powerUps.empty()) items.Fail("powerUps", "should list at least one power-up box");

  m.coinCollect = BuildBurst("CoinCollect", items.Child("coinCollect"));
  // Optional, unlike coinCollect: without the node the member stays a default-constructed
  // Template.
  if (items.Has("coinLowGraphicsCollect"))
    m.coinLowGraphicsCollect = BuildBurst("CoinLowGraphicsCollect", items.Child("coinLowGraphicsCollect"));
  return m;
}

}  // namespace velora
