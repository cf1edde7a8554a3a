#pragma once
// Receives the "PlayParticles01/02/03" events of a rider's clips and plays the matching
// particle system (a cheer's confetti), when shoudPlay is set.
#include "engine/scene/component.hpp"

namespace velora {

class Animator;
class ParticleSystem;

class AnimEvent : public ComponentOf<AnimEvent> {
 public:
  // The builder's name for the first system under the rider.
  static constexpr const char* PARTICLES_01_NAME = "Particles01";

  Animator* anim = nullptr;
  ParticleSystem* particles01 = nullptr;
  ParticleSystem* particles02 = nullptr;
  ParticleSystem* particles03 = nullptr;
  bool shoudPlay = true;

  AnimEvent() = default;
  AnimEvent(const AnimEvent& other) : ComponentOf<AnimEvent>(other), shoudPlay(other.shoudPlay) {}

  void PlayParticles01();
  void PlayParticles02();
  void PlayParticles03();

 protected:
  void Start() override;
};

}  // namespace velora
