/*
 * Fills a content instance's references by searching its own object tree, so that each instance
 * points at its own parts.
 */
#include "game/track/track_piece_content.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_search.hpp"
#include "game/track/obstacle_animator.hpp"
#include "game/track/prop_view.hpp"
#include "game/track/surface.hpp"

namespace velora {

void TrackPieceContent::Bind() {
  Transform* group = FindInTree(transform(), "KeySpawners");
  // The group is optional: a content without it ends up with a null keySpawners.
  keySpawners = group ? &group->gameObject() : nullptr;
  obstacles = gameObject().GetComponentsInChildren<Obstacle>(true);
  obstacleAnimators = gameObject().GetComponentsInChildren<ObstacleAnimator>(true);
  props = gameObject().GetComponentsInChildren<PropView>(true);
}

const std::string& TrackPieceContent::name() const { return gameObject().name; }

}  // namespace velora
