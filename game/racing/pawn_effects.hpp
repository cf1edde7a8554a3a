#pragma once
// The sounds, particles and speed trail of one pawn. The motion and collision code tells it
// what happened; how that looks and sounds is the presentation's. Until the presentation is
// built every operation here does nothing, and nothing in a physics step depends on it.
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class PawnEffects : public ComponentOf<PawnEffects> {
 public:
  // The resource registry's sound entries the pawn plays.
  enum class Sound {
    RampTakeOff, EnterWater, EnterWaterHard, LeaveWater, VehicleLandHard, CarFlip,
    PawnFall, GrabObject, VehicleKilled, VehicleCollision,
  };

  void HideTrailAtStart() {}
  void TrailFadeIn(float /*fadeTime*/) {}
  void TrailFadeOutDelayed(float /*delay*/, float /*fadeTime*/) {}
  void PlayCollisionSound(Sound /*sound*/, const Vec3& /*position*/) {}
  // A sound that follows the pawn, audible between the two distances.
  void PlayAttachedSound(Sound /*sound*/, float /*minDistance*/, float /*maxDistance*/) {}
  void PlayEngineSound() {}
  void PlayLandingFeedback(const Vec3& /*point*/, const Quat& /*rotation*/) {}
  void StopSkidParticles() {}
  void StopSpeedParticles() {}
  void ToggleSkidEffect(bool /*toggle*/) {}
  void StartWaterLoop() {}
  void StopWaterLoop() {}
  void PlayExplosion(const Vec3& /*position*/, const Quat& /*rotation*/) {}
};

}  // namespace velora
