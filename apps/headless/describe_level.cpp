#include "apps/headless/describe_level.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/storage/storage.hpp"
#include "game/core/var.hpp"
#include "game/track/content_json.hpp"
#include "game/racing/pawn.hpp"
#include "game/track/track.hpp"
#include "game/track/track_content.hpp"
#include "game/track/track_level.hpp"
#include "game/track/track_piece.hpp"
#include "game/track/track_piece_skin.hpp"

namespace velora {

namespace {
// The progression as a fresh save sees it: the authored registry's counts, the level just
// built for the rotation and the rhythm bags.
class ProgressionLinks final : public VarLinks {
 public:
  int EnvironmentCount() const override { return static_cast<int>(TrackContent::Get().environments.size()); }
  int TutorialLevelCount() const override { return static_cast<int>(TrackContent::Get().tutorialLevels.size()); }
  std::optional<VehicleSkin> FindVehicleSkin(const std::string&) const override { return std::nullopt; }
  void CountLevelCompleted() override {}
  int RandomizedContentLevel() const override { return randomizedContentLevel; }
  std::string CurrentRhythmString() const override { return rhythm; }
  std::vector<std::string> TrackRhythms() const override { return {}; }
  std::vector<std::string> BonusTrackRhythms() const override { return {}; }
  std::optional<Vec3> CameraPosition() const override { return std::nullopt; }
  void ApplySettings(const SettingsSaveData&) override {}
  void DeleteAllPreferences() override {}

  int randomizedContentLevel = 0;
  std::string rhythm;
};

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
    if (piece->trackPieceSkin)
      for (const auto& lane : piece->trackPieceSkin->normalRoofLanes) roof = roof || (lane && lane->gameObject().activeSelf());
    std::printf("%-4zu %-16s %-24s %-8s %-8s %-5s %9.1f%s\n", i, TrackPieceTypes::ShapeName(piece->shape),
                piece->trackPieceContent ? piece->trackPieceContent->gameObject().name.c_str() : "-",
                piece->geometryFlipped ? "mirror" : "-", piece->flipped ? "mirror" : "-", roof ? "roof" : "-",
                piece->startTrackPosition, piece->hiddenOpponent ? "  hidden opponent" : "");
  }
  std::printf("Path length %.1f over %zu nodes\n", track.length, track.pathNodes.size());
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
  int target = -1;
  for (size_t i = 0; i + 1 < arguments.size(); ++i)
    if (arguments[i] == "--describe-level") target = std::atoi(arguments[i + 1].c_str());
  if (target < 0) {
    std::fprintf(stderr, "--describe-level needs an overall level number (0 or more)\n");
    return 2;
  }
  Log::SetEcho(false);
  Storage::UseTemporaryDataFolder();
  ProgressionLinks progression;
  Var::SetLinks(&progression);
  try {
    TrackContent::Get();
  } catch (const ContentError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  // Every level from a fresh save is built and won, so that the saved rotation and the counters
  // reach level N as they would in play.
  for (int guard = 0; guard < 100000; ++guard) {
    const LevelCounters counters = CountersFromSave();
    auto engine = std::make_unique<Engine>();
    TrackLinks links;
    links.counters = counters;
    links.savedRandomizedContentSets = &Var::gameSaveData().randomizedContentSets;
    links.saveGame = [] { Var::gameSaveData().Save(); };
    const TrackLevel level = BuildTrackLevel(engine->scene(), links);
    if (counters.overallLevel >= target && !counters.transitionLevelActive) {
      Print(counters, level, links);
      Var::SetLinks(nullptr);
      return 0;
    }
    progression.randomizedContentLevel = links.gameLogic.randomizedContentLevel;
    progression.rhythm = level.track->rhythmString;
    Var::AdvanceLevel();
  }
  Var::SetLinks(nullptr);
  return 1;
}

}  // namespace velora
