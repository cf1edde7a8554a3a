#pragma once
// The visible model of a prop in one environment, with what the prop's impacts and smash show:
// an impact effect switched on by a knock, and a destruction effect the model falls apart
// into, released into the world's garbage holder, blown apart and flashed white; and the
// sounds of both (sound groups: the skin's own, else the sound content's "propImpact" and
// "propBreak"). Across all props a break sounds at most once every 0.25 s of game time.
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class AudioGroup;
class DestructionEffect;
class GameObject;

class PropSkin : public ComponentOf<PropSkin> {
 public:
  // Scene data.
  GameObject* impactEffect = nullptr;  // switched on by an impact
  DestructionEffect* breakEffect = nullptr;  // the pieces the model breaks into, off until then
  const AudioGroup* impactSound = nullptr;
  const AudioGroup* breakSound = nullptr;

  static constexpr float BREAK_SOUND_GAP = 0.25f;
  static constexpr const char* DEFAULT_IMPACT_SOUND = "propImpact";
  static constexpr const char* DEFAULT_BREAK_SOUND = "propBreak";

  // Only while the model is on: the impact sound plays at the model and the impact effect
  // switches on.
  void Impact();
  // The break effect leaves the model for the world's garbage holder (so it outlives the
  // switched-off prop), switches on, is blown apart with `force` and its renderers flash white;
  // the break sound plays unless another prop's did within BREAK_SOUND_GAP.
  void Break(const Vec3& force);
};

}  // namespace velora
