/*
 * Registers the holder of the scenery anchors with The while it is alive, and makes and lists
 * those anchors.
 */
#include "game/world/background_props.hpp"

#include <string>

#include "engine/scene/transform.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "game/core/the.hpp"

namespace velora {

void BackgroundProps::Awake() { The::Register(The::backgroundProps, this); }

void BackgroundProps::OnDestroy() { The::Unregister(The::backgroundProps, this); }

std::vector<Transform*> BackgroundProps::LiveAnchors() const {
  std::vector<Transform*> live;
  const std::vector<Transform*>& children = transform().children();
  for (Transform* anchor : envPropSpawnPoints) {
    if (!anchor) continue;
    // The match must come first: only a pointer found among the current children may be followed
    // to ask isDestroyed.
    for (Transform* child : children)
      if (child == anchor && !anchor->gameObject().isDestroyed()) {
        live.push_back(anchor);
        break;
      }
  }
  return live;
}

void BackgroundProps::CreateAnchors(const std::vector<Vec3>& localPositions) {
  for (size_t i = 0; i < localPositions.size(); ++i) {
    GameObject& anchor = scene().CreateGameObject("Anchor" + std::to_string(i), &transform());
    anchor.transform().SetLocalPosition(localPositions[i]);
    // Appended, so a second call adds to the list while its names start again at "Anchor0".
    envPropSpawnPoints.push_back(&anchor.transform());
  }
}

}  // namespace velora
