/*
 * Ties a skin instance to its lane objects by name, and lets a template put off building its
 * geometry until it is asked for. The same name tables serve Bind and the static name getters, so
 * code that creates the objects can use the very strings the lookup searches for. PrepareTemplate
 * has to run on the template itself, before copies are made.
 */
#include "game/track/track_piece_skin.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_search.hpp"

namespace velora {

namespace {
constexpr const char* FLOOR[] = {"FloorLane0", "FloorLane1", "FloorLane2", "FloorLane3", "FloorLane4"};
constexpr const char* SPEED_FLOOR[] = {"SpeedFloorLane0", "SpeedFloorLane1", "SpeedFloorLane2", "SpeedFloorLane3",
                                       "SpeedFloorLane4"};
constexpr const char* ROOF[] = {"RoofLane0", "RoofLane1", "RoofLane2", "RoofLane3", "RoofLane4"};
constexpr const char* SPEED_ROOF[] = {"SpeedRoofLane0", "SpeedRoofLane1", "SpeedRoofLane2", "SpeedRoofLane3",
                                      "SpeedRoofLane4"};
}  // namespace

// The index is not checked here or in the three getters below: it must be 0 to 4.
const char* TrackPieceSkin::FloorLaneName(int lane) { return FLOOR[lane]; }
const char* TrackPieceSkin::SpeedFloorLaneName(int lane) { return SPEED_FLOOR[lane]; }
const char* TrackPieceSkin::RoofLaneName(int lane) { return ROOF[lane]; }
const char* TrackPieceSkin::SpeedRoofLaneName(int lane) { return SPEED_ROOF[lane]; }

void TrackPieceSkin::PrepareTemplate() const {
  if (!preparation_.run) return;
  // Once: the run fills this template, and a second call finds nothing to do.
  const std::function<void()> run = std::move(preparation_.run);
  // A moved-from std::function may still hold something, so it is cleared by hand. Doing so before
  // the call makes a nested PrepareTemplate return at once.
  preparation_.run = nullptr;
  run();
}

void TrackPieceSkin::Bind() {
  const Transform& root = transform();
  geometryHolder = FindInTree(root, "Geometry");
  environmentHolder = FindInTree(root, "Environment");
  for (int i = 0; i < LANE_COUNT; ++i) {
    normalFloorLanes[i] = FindInTree(root, FLOOR[i]);
    speedBoostFloorLanes[i] = FindInTree(root, SPEED_FLOOR[i]);
    normalRoofLanes[i] = FindInTree(root, ROOF[i]);
    speedBoostRoofLanes[i] = FindInTree(root, SPEED_ROOF[i]);
  }
}

}  // namespace velora
