/*
 * Runs one visual effect per use from a reusable holder object. The Template form of Initialize
 * takes a kept copy from the pool, or makes a new one, hangs it under the holder and notes it in
 * tempEffect; the settings form copies single particle systems and notes them in systemCopies_.
 * The holder's own GameEffect, added in OnCreate, times the use and asks the pool to take the
 * holder back. OnReturn looks at tempEffect to tell which kind of copy to put away, so OnCreate
 * must come first.
 */
#include "game/util/game_effect_pooled_object.hpp"

#include "engine/core/log.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/template.hpp"
#include "game/util/object_pooling.hpp"

namespace velora {
namespace {

// A kept copy starts over as the template would: its systems from the start, with the
// template's colours, collision planes and materials (a previous use may have changed them).
void Restart(GameObject& copy, const Template& original) {
  // Kept between uses, so a warm pool allocates nothing here.
  static std::vector<ParticleSystem*> systems;
  static std::vector<ParticleSystem*> originals;
  // The lists are shared by all calls and still hold the last call's pointers.
  systems.clear();
  originals.clear();
  copy.GetComponentsInChildren(systems, true);
  original.root().GetComponentsInChildren(originals, true);
  for (size_t i = 0; i < systems.size(); ++i) {
    ParticleSystem& ps = *systems[i];
    // Systems are paired by their place in the two lists; one without a partner keeps its own
    // settings but is still restarted.
    if (i < originals.size()) {
      ps.main.startColor = originals[i]->main.startColor;
      ps.main.startColorRange = originals[i]->main.startColorRange;
      ps.main.startColorMax = originals[i]->main.startColorMax;
      ps.collision = originals[i]->collision;  // the planes of the last use's ground
      ps.material = originals[i]->material;
    }
    ps.Stop(true);
    if (ps.main.playOnAwake) ps.Play();
  }
}

}  // namespace

void GameEffectPooledObject::OnCreate() {
  PooledObject::OnCreate();
  effect = &gameObject().AddComponent<GameEffect>();
  effect->pooledObjectReference = this;
  effect->creationType = GameEffect::CreationType::ObjectPooling;
  effect->garbageCollectType = GameEffect::GarbageCollectType::AfterTime;
}

void GameEffectPooledObject::Initialize(const PooledObjectSettings& settings) {
  // The holder stands at the origin; the systems go where the settings say.
  PooledObjectSettings atOrigin(settings.enabled);
  const Vec3 position = settings.position;
  PooledObject::Initialize(atOrigin);
  const auto* effectSettings = dynamic_cast<const PooledObjectGameEffectSettings*>(&settings);
  if (!effectSettings) {
    Log::Error("Incorrect type of settings in Pooled Game Effect!");
    return;
  }
  effect->lifetime = effectSettings->lifetime;
  effect->useUnscaledTime = effectSettings->useUnscaledTime;
  effect->particleSystems.clear();
  for (const ParticleSystem* original : effectSettings->particleSystemTemplates) {
    if (!original) continue;
    GameObject& copy = scene().Instantiate(original->gameObject(), &transform());
    copy.transform().SetPositionAndRotation(position, effectSettings->rotation);
    copy.SetActive(true);
    systemCopies_.push_back(&copy);
    if (auto* ps = copy.GetComponent<ParticleSystem>()) effect->particleSystems.push_back(ps);
  }
  // A null tempEffect sends OnReturn to the branch that destroys systemCopies_.
  tempEffect = nullptr;
  tempTemplate = Template();
}

void GameEffectPooledObject::Initialize(const Template& original, const Vec3& position, const Quat& rotation) {
  const GameEffect* templateEffect = original.valid() ? original.root().GetComponent<GameEffect>() : nullptr;
  PooledObjectGameEffectSettings settings;
  settings.enabled = true;
  // Without a GameEffect in the template, the holder keeps the lifetime it already has.
  settings.lifetime = templateEffect ? templateEffect->lifetime : effect->lifetime;
  settings.useUnscaledTime = templateEffect ? templateEffect->useUnscaledTime : false;
  PooledObject::Initialize(PooledObjectSettings(true));
  effect->lifetime = settings.lifetime;
  effect->useUnscaledTime = settings.useUnscaledTime;
  effect->started = false;
  effect->time = 0.0f;
  effect->particleSystems.clear();
  tempEffect = nullptr;
  tempTemplate = Template();
  // With no valid template the holder stays empty and still runs out its lifetime.
  if (!original.valid()) return;

  GameObject* copy = ObjectPooling::instance ? ObjectPooling::instance->TakeEffectCopy(original) : nullptr;
  if (copy) {
    copy->transform().SetParent(&transform());
    copy->transform().SetPositionAndRotation(position, rotation);
    copy->SetActive(true);
    Restart(*copy, original);
  } else {
    copy = &scene().Instantiate(original, position, rotation, &transform());
    copy->SetActive(true);
  }
  // The holder's effect alone times the use.
  if (auto* own = copy->GetComponent<GameEffect>()) own->SetEnabled(false);
  // Colour, plane and material calls on the holder's effect reach the copy's systems through this
  // list.
  copy->GetComponentsInChildren(effect->particleSystems, true);
  tempEffect = copy;
  tempTemplate = original;
}

void GameEffectPooledObject::OnReturn() {
  if (tempEffect) {
    // The template is handed over with the copy because TakeEffectCopy asks for copies by
    // template, so both fields are cleared only afterwards.
    if (ObjectPooling::instance && tempTemplate.valid()) ObjectPooling::instance->KeepEffectCopy(tempTemplate, *tempEffect);
    else tempEffect->SetActive(false);
    tempEffect = nullptr;
    tempTemplate = Template();
  } else {
    for (ParticleSystem* ps : effect->particleSystems)
      if (ps) ps->gameObject().SetActive(false);
    // Copies made from particle-system templates serve one use.
    for (GameObject* copy : systemCopies_) scene().Destroy(copy);
    systemCopies_.clear();
  }
  // The kept copy may go to another holder next, so no pointers to its systems may stay here.
  effect->particleSystems.clear();
  if (ObjectPooling::instance) transform().SetParent(ObjectPooling::instance->effectParent);
}

}  // namespace velora
