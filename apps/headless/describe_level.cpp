/*
 * Answers a request for one level's track by replaying a save up to that level and printing a
 * table of what was built. Run reads the level number, silences the log echo, switches to a
 * temporary data folder and hands Print to LevelReplay::ReachLevel as a callback. Print only reads
 * the counters, level and links it is given. Exit codes are 0 on success, 1 when the replay fails
 * and 2 for a bad or absent number.
 */
#include "apps/headless/describe_level.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/storage/storage.hpp"
#include "game/core/var.hpp"
#include "game/world/level_replay.hpp"
#include "game/racing/pawn.hpp"
#include "game/track/track.hpp"
#include "game/world/track_content.hpp"
#include "game/world/track_level.hpp"
#include "game/track/track_piece.hpp"
#include "game/track/track_piece_skin.hpp"

namespace velora {

namespace {
// Dereferences level.track without a check, so the level must already have its track. Environment,
// variation, content set and player may be null and print a placeholder.
void Print(const LevelCounters& counters, const TrackLevel& level, const TrackLinks& links) {
  const Track& track = *level.track;
  std::printf("Overall level %d%s (tutorial level %d%s, basic level %d)\n", counters.overallLevel,
              counters.transitionLevelActive ? " bonus" : "", counters.tutorialLevel,
              counters.allTutorialsFinished ? ", tutorials finished" : "", counters.basicLevel);
  std::printf("Environment %s / %s\n", level.environment ? level.environment->name.c_str() : "-",
              level.variation ? level.variation->Name.c_str() : "-");
  std::printf("Track %s, rhythm \"%s\", content set %s, randomized content level %d\n",
              track.type == Track::TrackType::Bonus ? "Bonus" : "Normal", track.rhythmString.c_str(),
              track.contentSet ? track.contentSet->key.c_str() : "none", links.gameLogic.randomizedContentLevel);
  std::printf("%-4s %-16s %-24s %-8s %-8s %-5s %9s\n", "#", "shape", "content", "geometry", "content", "roof", "start");
  for (size_t i = 0; i < track.allTrackPieces.size(); ++i) {
    const TrackPiece* piece = track.allTrackPieces[i];
    bool roof = false;
    // One active roof lane is enough to mark the piece; a piece without a skin, or with only null
    // or inactive lanes, prints a dash.
    if (piece->trackPieceSkin)
      for (const auto& lane : piece->trackPieceSkin->normalRoofLanes) roof = roof || (lane && lane->gameObject().activeSelf());
    std::printf("%-4zu %-16s %-24s %-8s %-8s %-5s %9.1f%s\n", i, TrackPieceTypes::ShapeName(piece->shape),
                piece->trackPieceContent ? piece->trackPieceContent->gameObject().name.c_str() : "-",
                piece->geometryFlipped ? "mirror" : "-", piece->flipped ? "mirror" : "-", roof ? "roof" : "-",
                piece->startTrackPosition, piece->hiddenOpponent ? "  hidden opponent" : "");
  }
  std::printf("Path length %.1f over %zu nodes\n", track.length, track.pathNodes.size());
  // The starting count is an unsigned difference, so it relies on hiddenOpponents being part of
  // opponents: 7 placed with 2 hidden gives 5 starting.
  std::printf("Player at %.1f; opponents placed: %zu (%zu hidden, %zu starting)\n",
              track.player ? track.player->position.z : 0.0f, links.race.opponents.size(),
              links.race.hiddenOpponents.size(), links.race.opponents.size() - links.race.hiddenOpponents.size());
}
}  // namespace

bool DescribeLevel::Requested(const std::vector<std::string>& arguments) {
  for (const std::string& a : arguments)
    if (a == "--describe-level") return true;
  return false;
}

int DescribeLevel::Run(const std::vector<std::string>& arguments) {
  // Zero is a valid level, so -1 marks "no number seen". It stays -1 when the option is the last
  // argument; when the option is repeated, the last number wins.
  int target = -1;
  for (size_t i = 0; i + 1 < arguments.size(); ++i)
    if (arguments[i] == "--describe-level") target = std::atoi(arguments[i + 1].c_str());
  if (target < 0) {
    std::fprintf(stderr, "--describe-level needs an overall level number (0 or more)\n");
    return 2;
  }
  Log::SetEcho(false);
  // Chosen before the replay starts, so that its saves do not land in the player's own data
  // folder.
  Storage::UseTemporaryDataFolder();
  std::string error;
  if (!LevelReplay::ReachLevel(target, Print, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace velora
