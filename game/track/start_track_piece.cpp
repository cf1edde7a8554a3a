/*
 * Extends the piece's binding with the player's start node, falling back to the first path node
 * when no "StartNode" carries one.
 */
#include "game/track/start_track_piece.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_search.hpp"
#include "game/track/path_node.hpp"

namespace velora {

void StartTrackPiece::Bind() {
  TrackPiece::Bind();
  Transform* node = FindInTree(transform(), "StartNode");
  startPathNode = node ? node->gameObject().GetComponent<PathNode>() : nullptr;
  if (!startPathNode && !pathNodes.empty()) startPathNode = pathNodes.front();
}

}  // namespace velora
