#pragma once
// Builds levels from the authored content in a fresh scene, with the level links set by hand.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/physics/scene_physics.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/template.hpp"
#include "game/world/track_level.hpp"
#include "game/track/track_links.hpp"

namespace velora {

class TrackPiece;
class TrackPieceContent;

struct TrackFixture {
  TrackFixture();
  ~TrackFixture();

  // Counters of a save whose tutorials are done, at `overallLevel`.
  void GeneratedLevel(int overallLevel);
  TrackLevel Build();
  // A content template from an inline description (kept alive for the process).
  static TrackPieceContent* MakeContent(const nlohmann::json& description);

  std::unique_ptr<Engine> engine;
  ScenePhysics physics{*engine};
  TrackLinks links;
  StartUpLists startUp;
};

// The shapes, content names and mirroring of a built track, one line per piece.
std::vector<std::string> Describe(const Track& track);

}  // namespace velora
