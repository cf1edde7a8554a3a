#include "game/track/track_piece_content.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_search.hpp"
#include "game/items/prop.hpp"
#include "game/items/surface.hpp"

namespace velora {

void TrackPieceContent::Bind() {
  Transform* group = FindInTree(transform(), "KeySpawners");
  keySpawners = group ? &group->gameObject() : nullptr;
  obstacles = gameObject().GetComponentsInChildren<Obstacle>(true);
  obstacleAnimators = gameObject().GetComponentsInChildren<ObstacleAnimator>(true);
  props = gameObject().GetComponentsInChildren<Prop>(true);
}

const std::string& TrackPieceContent::name() const { return gameObject().name; }

}  // namespace velora
