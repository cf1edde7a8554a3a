#pragma once
// The save data's view of the game: the start-up lists, the state machine and the resource
// registry of the running scene, its skins and camera. What does not exist yet (the track's
// rhythm, the settings' targets) answers "nothing there".
#include "game/core/var_links.hpp"

namespace velora {

class GameVarLinks final : public VarLinks {
 public:
  // The running scene's registry when there is one, else the authored content it is filled from.
  int EnvironmentCount() const override;
  // The start-up tutorial levels when there are any, else the registry's own.
  int TutorialLevelCount() const override;
  // The registry's vehicle skins (the authored ones before a level is loaded).
  std::optional<VehicleSkin> FindVehicleSkin(const std::string& objectName) const override;
  void CountLevelCompleted() override;
  int RandomizedContentLevel() const override;
  std::string CurrentRhythmString() const override { return {}; }
  std::vector<std::string> TrackRhythms() const override;
  std::vector<std::string> BonusTrackRhythms() const override;
  // The main camera's: effects and sounds farther from it are skipped.
  std::optional<Vec3> CameraPosition() const override;
  // The sound and music switches.
  void ApplySettings(const SettingsSaveData& settings) override;
  void DeleteAllPreferences() override {}
};

}  // namespace velora
