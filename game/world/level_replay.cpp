#include "game/world/level_replay.hpp"

#include <memory>

#include "engine/physics/scene_physics.hpp"
#include "engine/scene/engine.hpp"
#include "engine/storage/content_node.hpp"
#include "game/core/var.hpp"
#include "game/track/track.hpp"
#include "game/world/track_content.hpp"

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

// Levels are short lists; a target this far away is a typing slip, not a wish to wait.
constexpr int LEVEL_GUARD = 100000;
}  // namespace

bool LevelReplay::ReachLevel(int target, const Reached& reached, std::string& error) {
  try {
    TrackContent::Get();
  } catch (const ContentError& e) {
    error = e.what();
    return false;
  }
  ProgressionLinks progression;
  Var::SetLinks(&progression);
  for (int guard = 0; guard < LEVEL_GUARD; ++guard) {
    const LevelCounters counters = CountersFromSave();
    auto engine = std::make_unique<Engine>();
    ScenePhysics physics(*engine);  // the level's colliders join it, as in play
    TrackLinks links;
    links.counters = counters;
    links.savedRandomizedContentSets = &Var::gameSaveData().randomizedContentSets;
    links.saveGame = [] { Var::gameSaveData().Save(); };
    const TrackLevel level = BuildTrackLevel(engine->scene(), links);
    if (counters.overallLevel >= target && !counters.transitionLevelActive) {
      if (reached) reached(counters, level, links);
      Var::SetLinks(nullptr);
      return true;
    }
    progression.randomizedContentLevel = links.gameLogic.randomizedContentLevel;
    progression.rhythm = level.track->rhythmString;
    Var::AdvanceLevel();
  }
  Var::SetLinks(nullptr);
  error = "overall level " + std::to_string(target) + " is not reached";
  return false;
}

}  // namespace velora
