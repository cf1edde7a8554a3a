#pragma once
// The visible model of a prop in one environment, with what the prop's impacts and smash show:
// an impact effect switched on by a knock, and a destruction effect the model falls apart
// into, released into the world's garbage holder, blown apart and flashed white. The impact and break sounds
// play through the game's sound groups; until those are in the game, both are silent.
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class DestructionEffect;
class GameObject;

class PropSkin : public ComponentOf<PropSkin> {
 public:
  // Scene data.
  GameObject* impactEffect = nullptr;  // switched on by an impact
  DestructionEffect* breakEffect = nullptr;  // the pieces the model breaks into, off until then

  // Only while the model is on: the impact effect switches on.
  void Impact();
  // The break effect leaves the model for the world's garbage holder (so it outlives the
  // switched-off prop), switches on, is blown apart with `force` and its renderers flash white.
  void Break(const Vec3& force);
};

}  // namespace velora
