/*
 * Converts a racer's path-space position to a world pose and derives its progress from it; both
 * need the node positions set by the track's path building.
 */
#include "game/track/race_entrant.hpp"

#include "engine/core/math.hpp"
#include "engine/scene/game_object.hpp"
#include "game/track/path_node.hpp"
#include "game/track/track.hpp"

namespace velora {

void RaceEntrant::SetPositionOnTrack(const Vec3& newPosition, const Track& track) {
  position = newPosition;
  const Track::PathPoint point = track.GetPointAtPosition(newPosition.z);
  transform().SetPositionAndRotation(point.position + point.rotation * Vec3(newPosition.x, newPosition.y, 0.0f),
                                     point.rotation);
}

void RaceEntrant::RefreshRaceProgress(const Track& track) {
  if (track.pathNodes.empty()) return;
  // With end nodes at 0 and 400, z = 100 gives 0.25.
  raceProgress = math::InverseLerp(track.pathNodes.front()->position, track.pathNodes.back()->position, position.z);
}

void RaceEntrant::SetPawnName(const std::string& newName) {
  // The prefix reads `isOpponent`, so set that first.
  pawnName = newName;
  gameObject().name = (isOpponent ? "Opponent " : "Player ") + newName;
}

}  // namespace velora
