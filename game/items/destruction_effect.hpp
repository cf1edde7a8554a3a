#pragma once
// What a smashed prop leaves behind: its pieces fly apart from their common centre, tumble for
// a moment, then fade out together and the effect ends.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/material.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_ref.hpp"

namespace velora {

class MeshRenderer;
class Rigidbody;

class DestructionEffect : public ComponentOf<DestructionEffect> {
 public:
  static constexpr float TUMBLE_TIME = 0.8f;  // seconds before the fade starts
  static constexpr float FADE_RATE = 1.6f;    // of the whole fade per second (about 0.63 s)

  // The pieces and their renderers; bound to this object's tree when left empty.
  SceneRefList<Rigidbody> bodies;
  SceneRefList<MeshRenderer> renderers;

  // Sends the pieces flying with `force` plus a burst away from their centre, and starts the
  // fade. Called once the effect stands in the world, switched on.
  void BlowUp(const Vec3& force);
  // The effect is over: the object goes (back to the effect pool once there is one).
  void Kill();

  const MaterialPtr& fadeMaterial() const { return fade_; }

 protected:
  void Awake() override;

 private:
  Sequence FadeSequence();
  MaterialPtr fade_;
};

}  // namespace velora
