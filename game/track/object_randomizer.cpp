/*
 * Switches a list of objects off and a random few back on, once, at the moment randomizeOn names.
 * With Manually, neither Awake nor Start matches, so a caller must run Randomize() itself.
 */
#include "game/track/object_randomizer.hpp"

#include "engine/core/random.hpp"
#include "engine/scene/game_object.hpp"

namespace velora {

void ObjectRandomizer::Awake() {
  // A list filled beforehand is kept; the children are just the fallback.
  if (objects.empty())
    for (Transform* child : transform().children()) objects.push_back(&child->gameObject());
  Randomize(RandomizeOnType::Awake);
}

void ObjectRandomizer::Randomize() {
  if (randomized) return;
  randomized = true;
  for (GameObject* object : objects)
    if (object) object->SetActive(false);
  // The list is consumed so that every pick is a different object.
  for (int i = 0; i < activeObjectCount && !objects.empty(); ++i) {
    const int pick = Random::Global().Range(0, static_cast<int>(objects.size()));
    // A null entry still uses up a pick, so fewer objects than activeObjectCount may come on.
    if (GameObject* chosen = objects[static_cast<size_t>(pick)]) chosen->SetActive(true);
    objects.erase(objects.begin() + pick);
  }
}

void ObjectRandomizer::Randomize(RandomizeOnType randOn) {
  if (randOn == randomizeOn) Randomize();
}

}  // namespace velora
