#pragma once
// The visible model of a prop in one environment, with what the prop's impacts and smash show:
// an impact effect switched on by a knock, and a break effect the model falls apart into,
// released into the world's garbage holder and flashed white. The impact and break sounds
// play through the game's sound groups; until those are in the game, both are silent.
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class GameObject;

class PropSkin : public ComponentOf<PropSkin> {
 public:
  // Scene data.
  GameObject* impactEffect = nullptr;  // switched on by an impact
  GameObject* breakEffect = nullptr;   // the pieces the model breaks into, switched off until then

  // Only while the model is on: the impact effect switches on.
  void Impact();
  // The break effect leaves the model for the world's garbage holder (so it outlives the
  // switched-off prop), switches on and its renderers flash white. `force` is for the
  // destruction effect's pieces, which fly apart once that effect is in the game.
  void Break(const Vec3& force);
};

}  // namespace velora
