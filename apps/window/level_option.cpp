#include "level_option.hpp"

#include "game/core/var.hpp"
#include "game/track/content_json.hpp"
#include "game/track/track_content.hpp"

namespace velora {

namespace {
// The progression's questions, answered from the authored registry; nothing of a built level
// is asked, as no level is built on the way.
class FreshSaveLinks final : public VarLinks {
 public:
  int EnvironmentCount() const override { return static_cast<int>(TrackContent::Get().environments.size()); }
  int TutorialLevelCount() const override { return static_cast<int>(TrackContent::Get().tutorialLevels.size()); }
  std::optional<VehicleSkin> FindVehicleSkin(const std::string&) const override { return std::nullopt; }
  void CountLevelCompleted() override {}
  int RandomizedContentLevel() const override { return 0; }
  std::string CurrentRhythmString() const override { return {}; }
  std::vector<std::string> TrackRhythms() const override { return {}; }
  std::vector<std::string> BonusTrackRhythms() const override { return {}; }
  std::optional<Vec3> CameraPosition() const override { return std::nullopt; }
  void ApplySettings(const SettingsSaveData&) override {}
  void DeleteAllPreferences() override {}
};
}  // namespace

bool LevelOption::WriteSave(int overallLevel, std::string& error) {
  if (overallLevel < 0) {
    error = "--level needs an overall level number (0 or more)";
    return false;
  }
  try {
    TrackContent::Get();
  } catch (const ContentError& e) {
    error = e.what();
    return false;
  }
  FreshSaveLinks links;
  Var::SetLinks(&links);
  Var::gameSaveData() = Var::GameSaveData();
  // A bonus level shares its number with the race before it; the race is the one asked for.
  for (int guard = 0; guard < 100000; ++guard) {
    const Var::GameSaveData& data = Var::gameSaveData();
    if (data.levelPack.overallLevel >= overallLevel && !data.transitionLevelActive) break;
    Var::AdvanceLevel();
  }
  const bool saved = Var::gameSaveData().Save();
  Var::SetLinks(nullptr);
  if (!saved) error = "could not write the save for --level";
  return saved;
}

}  // namespace velora
