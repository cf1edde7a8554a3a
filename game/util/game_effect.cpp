/*
 * Times an effect and passes play, stop and colour calls on to its particle systems. Update counts
 * `time` up from OnEnable and calls Kill at the lifetime, which returns, destroys or switches off
 * the object according to creationType. PlayAllParticleSystems and ForcePlayAllParticleSystems
 * also set `started`, which AfterTimeFromStart needs before it counts. Null entries in the list
 * are skipped throughout.
 */
#include "game/util/game_effect.hpp"

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/transform.hpp"
#include "game/util/game_effect_pooled_object.hpp"
#include "game/util/object_pooling.hpp"

namespace velora {

// Leaves out the system list, the pool reference and the running state (`time`, `started`), which
// belong to the original; they take their defaults. copied_ remembers that there were systems to
// find again in Awake.
GameEffect::GameEffect(const GameEffect& other)
    : ComponentOf<GameEffect>(other),
      creationType(other.creationType),
      garbageCollectType(other.garbageCollectType),
      lifetime(other.lifetime),
      useUnscaledTime(other.useUnscaledTime),
      destroyOnEnd(other.destroyOnEnd),
      copied_(!other.particleSystems.empty()) {}

void GameEffect::Awake() {
  if (copied_) gameObject().GetComponentsInChildren(particleSystems, true);
  copied_ = false;
}

void GameEffect::OnEnable() { time = 0.0f; }

void GameEffect::Update() {
  if (garbageCollectType == GarbageCollectType::Manually) return;
  if (garbageCollectType == GarbageCollectType::AfterTimeFromStart && !started) return;
  time += useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  if (time >= lifetime) Kill();
}

void GameEffect::Kill() {
  // Reset at once, so that a further Update does not find the lifetime already reached while the
  // object is still there.
  time = 0.0f;
  switch (creationType) {
    case CreationType::ObjectPooling:
      // Without a pool or a holder the object is only switched off.
      if (ObjectPooling::instance && pooledObjectReference) ObjectPooling::instance->ReturnObject(pooledObjectReference);
      else gameObject().SetActive(false);
      return;
    case CreationType::Manual:
      if (destroyOnEnd) scene().Destroy(&gameObject());
      else gameObject().SetActive(false);
      return;
  }
  Log::Error("GameEffect::Kill: creation type " + std::to_string(static_cast<int>(creationType)) + " is out of range");
}

void GameEffect::PlayAllParticleSystems() {
  for (ParticleSystem* ps : particleSystems)
    if (ps && !ps->isPlaying()) ps->Play();
  started = true;
}

void GameEffect::ForcePlayAllParticleSystems() {
  for (ParticleSystem* ps : particleSystems) {
    if (!ps) continue;
    // Unlike PlayAllParticleSystems, this calls Play on systems that are already playing, and
    // stops paused ones first.
    if (ps->isPaused()) ps->Stop();
    ps->Play();
  }
  started = true;
}

void GameEffect::StopAllParticleSystems() {
  for (ParticleSystem* ps : particleSystems)
    if (ps && ps->isPlaying()) ps->Stop();
}

void GameEffect::PauseAllParticleSystems() {
  for (ParticleSystem* ps : particleSystems)
    if (ps && !ps->isPaused()) ps->Pause();
}

void GameEffect::ClearAllParticleSystems() {
  for (ParticleSystem* ps : particleSystems)
    if (ps) ps->Clear();
}

void GameEffect::SetParticleColor(const Vec4& color) {
  for (ParticleSystem* ps : particleSystems)
    if (ps) {
      ps->main.startColor = color;
      // Otherwise a range set by an earlier call would stay in force.
      ps->main.startColorRange = false;
    }
}

void GameEffect::SetParticleColor(const Vec4& color, int partId) {
  if (partId < 0 || partId >= static_cast<int>(particleSystems.size())) return;
  if (ParticleSystem* ps = particleSystems[static_cast<size_t>(partId)]) {
    ps->main.startColor = color;
    ps->main.startColorRange = false;
  }
}

void GameEffect::SetParticleColor(const Vec4& fromColor, const Vec4& toColor) {
  for (ParticleSystem* ps : particleSystems)
    if (ps) {
      ps->main.startColor = fromColor;
      ps->main.startColorMax = toColor;
      ps->main.startColorRange = true;
    }
}

void GameEffect::SetParticleCollisionPlane(int index, const Transform& plane) {
  if (index < 0 || index >= ParticleSystem::CollisionModule::MAX_PLANES) return;
  for (ParticleSystem* ps : particleSystems)
    if (ps) {
      ps->collision.enabled = true;
      ParticleSystem::CollisionModule::Plane& p = ps->collision.planes[static_cast<size_t>(index)];
      p.set = true;
      p.point = plane.position();
      p.normal = plane.up();
    }
}

void GameEffect::SetParticleMaterial(const MaterialPtr& material) {
  for (ParticleSystem* ps : particleSystems)
    if (ps) ps->material = material;
}

// Counts only the frames in which Update runs, and the count is never reset.
void DestroyAfterTime::Update() {
  counter_ += useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  if (counter_ > time) scene().Destroy(&gameObject());
}

}  // namespace velora
