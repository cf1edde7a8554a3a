#pragma once
// Shows one object of a list of alternatives, chosen when the component is created: a content
// that lays out one of several arrangements. The list must not be empty.
#include "engine/scene/component.hpp"
#include "engine/scene/scene_ref.hpp"

namespace velora {

class GameObject;

class SpawnRandomObjects : public ComponentOf<SpawnRandomObjects> {
 public:
  static constexpr int ATTEMPTS = 10;  // draws that may land on a missing entry before giving up

  // Copies of a template start empty and take the component's own children.
  SceneRefList<GameObject> objects;
  bool chosen = false;

  // Once: every object off, then one of them on. A track piece calls it as it places its
  // content (a piece is made switched off, and the level's draws come from the level's seed
  // then); otherwise it runs when the component wakes.
  void Choose();

 protected:
  void Awake() override { Choose(); }
};

}  // namespace velora
