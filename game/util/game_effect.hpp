#pragma once
// A visual effect that drives a list of particle systems and removes itself after its
// lifetime: a pooled one goes back to the pool, a manual one is destroyed (`destroyOnEnd`) or
// switched off.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/material.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class GameEffectPooledObject;
class ParticleSystem;
class Transform;

class GameEffect : public ComponentOf<GameEffect> {
 public:
  enum class CreationType { Manual = 0, ObjectPooling = 1 };
  enum class GarbageCollectType { AfterTime = 0, Manually = 1, AfterTimeFromStart = 2 };

  struct GameEffectSettings {
    float lifetime = 1.0f;
    bool useUnscaledTime = false;
    std::vector<const ParticleSystem*> particleSystemTemplates;
  };

  CreationType creationType = CreationType::Manual;
  GarbageCollectType garbageCollectType = GarbageCollectType::AfterTime;
  float lifetime = 1.0f;
  bool useUnscaledTime = false;
  GameEffectPooledObject* pooledObjectReference = nullptr;
  float time = 0.0f;
  bool started = false;
  bool destroyOnEnd = false;
  std::vector<ParticleSystem*> particleSystems;

  // A copy drives the copy's own systems: the list is found again under the new object.
  GameEffect() = default;
  GameEffect(const GameEffect& other);

  virtual void Kill();
  virtual void PlayAllParticleSystems();
  virtual void ForcePlayAllParticleSystems();
  virtual void StopAllParticleSystems();
  virtual void PauseAllParticleSystems();
  virtual void ClearAllParticleSystems();
  void SetParticleColor(const Vec4& color);
  void SetParticleColor(const Vec4& color, int partId);
  // The start colour of every system as a range: each particle starts between the two.
  void SetParticleColor(const Vec4& fromColor, const Vec4& toColor);
  void SetParticleMaterial(const MaterialPtr& material);
  // Collision plane `index` (below ParticleSystem::CollisionModule::MAX_PLANES) of every system:
  // the plane through the transform's position facing its up, as it stands now. The plane is
  // not followed afterwards: an effect outlives many of the objects it lands on.
  void SetParticleCollisionPlane(int index, const Transform& plane);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  bool copied_ = false;  // made by cloning: collect the systems under the copy at Awake
};

// Destroys its object once `time` seconds (game time, or real time with useUnscaledTime)
// have passed.
class DestroyAfterTime : public ComponentOf<DestroyAfterTime> {
 public:
  float time = 1.0f;
  bool useUnscaledTime = false;

 protected:
  void Update() override;

 private:
  float counter_ = 0.0f;
};

}  // namespace velora
