#pragma once
// Switches on a random few of a list of alternative objects (decoration variants, content
// variations). The picks are drawn from the game's generator, so a level rebuilt from the same
// seed shows the same variants.
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/scene_ref.hpp"

namespace velora {

class GameObject;

class ObjectRandomizer : public ComponentOf<ObjectRandomizer> {
 public:
  enum class RandomizeOnType { Awake = 0, Start = 1, Manually = 2 };

  RandomizeOnType randomizeOn = RandomizeOnType::Awake;
  // Copies of a template start empty and take the randomizer's own children when they wake.
  SceneRefList<GameObject> objects;
  int activeObjectCount = 1;
  bool randomized = false;

  // Runs once per randomizer: every object off, then up to activeObjectCount distinct picks on.
  void Randomize();
  // Randomize() when `randOn` is this randomizer's moment.
  void Randomize(RandomizeOnType randOn);

 protected:
  void Awake() override;
  void Start() override { Randomize(RandomizeOnType::Start); }
};

}  // namespace velora
