/*
 * Prepares a fresh engine and hand-set level links, builds a level from them and turns the result
 * into comparable text. The configuration is process-wide, so it is reset both before and after
 * each fixture.
 */
#include "support/track_fixture.hpp"

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/storage/content_node.hpp"
#include "game/services/orvanta.hpp"
#include "game/track/track.hpp"
#include "game/world/track_content.hpp"
#include "game/track/track_piece.hpp"

namespace velora {

TrackFixture::TrackFixture() : engine(std::make_unique<Engine>()) {
  Time::Reset();
  Log::SetEcho(false);
  Log::Clear();
  Orvanta::gameConfig() = OrvantaGameConfig{};
  // The links hold a pointer to the fixture's own lists, so a test may edit startUp at any time
  // before Build.
  links.startUp = &startUp;
}

TrackFixture::~TrackFixture() { Orvanta::gameConfig() = OrvantaGameConfig{}; }

void TrackFixture::GeneratedLevel(int overallLevel) {
  links.counters = LevelCounters{};
  links.counters.overallLevel = overallLevel;
  links.counters.allTutorialsFinished = true;
  links.counters.tutorialLevel = 4;
}

TrackLevel TrackFixture::Build() { return BuildTrackLevel(engine->scene(), links); }

TrackPieceContent* TrackFixture::MakeContent(const nlohmann::json& description) {
  // Both stores are static because the returned component belongs to a stored template. Each
  // description sits behind a unique_ptr, so its address holds when the vector grows.
  static std::vector<std::unique_ptr<nlohmann::json>> keep;
  static std::vector<Template> templates;
  keep.push_back(std::make_unique<nlohmann::json>(description));
  templates.push_back(TrackContent::Get().contentBuilder().Build(ContentNode("test", *keep.back())));
  return templates.back().root().GetComponent<TrackPieceContent>();
}

std::vector<std::string> Describe(const Track& track) {
  std::vector<std::string> lines;
  for (const TrackPiece* piece : track.allTrackPieces) {
    std::string line = TrackPieceTypes::ShapeName(piece->shape);
    // A piece without content gets " -" in place of a name, then " G" and " F" follow if set.
    line += piece->trackPieceContent ? " " + piece->trackPieceContent->gameObject().name : " -";
    line += piece->geometryFlipped ? " G" : "";
    line += piece->flipped ? " F" : "";
    lines.push_back(line);
  }
  return lines;
}

}  // namespace velora
