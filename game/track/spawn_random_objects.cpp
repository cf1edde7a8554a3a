/*
 * Switches off a list of alternatives and turns one random entry back on, at most once per
 * component.
 */
#include "game/track/spawn_random_objects.hpp"

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"

namespace velora {

void SpawnRandomObjects::Choose() {
  if (chosen) return;
  // Set before the work, so an empty list is reported only once.
  chosen = true;
  if (objects.empty())
    for (Transform* child : transform().children()) objects.push_back(&child->gameObject());
  if (objects.empty()) {
    Log::Error("SpawnRandomObjects on " + gameObject().name + " has no objects to choose from");
    return;
  }
  for (GameObject* object : objects)
    if (object) object->SetActive(false);
  const int count = static_cast<int>(objects.size());
  for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
    // An empty entry costs a draw; if each attempt hits one, everything stays off.
    if (GameObject* chosen = objects[static_cast<size_t>(Random::Global().Range(0, count))]) {
      chosen->SetActive(true);
      return;
    }
  }
}

}  // namespace velora
